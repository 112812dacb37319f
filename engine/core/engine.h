#pragma once
// The frame loop: boots the app, steps frames on a virtual or real clock, pauses, quits and resets.

#include <functional>
#include <string_view>

#include "engine/core/delegate.h"

namespace engine {

// Points in a frame where outside code (the app runner, the simulated SDKs) may hook in.
enum class FramePhase {
  Begin,        // after the clocks advance, before any behaviour runs
  FixedStep,    // after each fixed step's FixedUpdate (the physics step)
  BeforeUpdate, // after the main-thread queue drains, before Update
  End,          // after the frame's end-of-frame routines
};

class Engine {
 public:
  // Virtual clock (default): each frame advances every clock by frameSeconds. Real clock: frames are
  // paced to frameSeconds of wall time and clocks read the machine's steady clock.
  static void UseRealtimeClock(bool realtime);
  static bool realtimeClock();
  static void SetFrameSeconds(double seconds);
  static double frameSeconds();

  // Runs before the first scene loads, in registration order.
  static void AddStartupHook(std::function<void()> hook);
  // Runs the start-up hooks, then loads the first scene at once (when named).
  static void Boot(std::string_view firstScene = {});
  static bool booted();

  static void Step();
  static void RunFrames(int frames);
  // Steps frames until seconds of real time have passed (virtual or not) or the app quit.
  static void RunFor(double seconds);
  // Steps until the condition holds, at most maxSeconds of real time; answers whether it held.
  static bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

  // The app going to the background (true) and coming back (false); behaviours get
  // OnApplicationPause. No frames run while paused; PassPausedTime moves real time on meanwhile.
  static void SetPaused(bool paused);
  static bool paused();
  static void PassPausedTime(double seconds);

  // Ends the app at the end of the current frame: OnApplicationQuit, then every object is destroyed.
  static void RequestQuit();
  static bool quitRequested();
  static bool hasQuit();
  // Ends the app at once (between frames).
  static void QuitNow();

  [[nodiscard]] static Subscription AddFrameHook(FramePhase phase, std::function<void()> hook);

  // True on the thread that runs the frame loop.
  static bool IsMainThread();

  // Destroys every object and clears all engine state; the test fixture and the runner call it.
  static void Reset();
};

// Work handed to the frame loop from any thread; drained once per frame before Update.
class MainThread {
 public:
  static void Post(std::function<void()> work);
  static std::size_t pending();
};

}  // namespace engine
