#pragma once
// Small timed routines that run a callback later: after a delay, at a fixed period, at the end of the
// frame or after some frames. The caller starts each on a behaviour of its own and may stop it there.

#include <functional>

#include "engine/core/routine.h"

namespace tarn {

// Builders only: every routine does nothing until started. An empty callback makes a routine that only
// waits. Waits in seconds run on scaled game time (stopping while the time scale is 0), or on real time
// when isUsingUnscaleTime is set; each period is a new wait measured from the end of the last call.
class DelayCallMaster {
 public:
  // Waits time seconds once (0 still waits for a later step), then runs OnComplete.
  static engine::Routine WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime = false);
  // Calls action with 0 at once, then 1, 2, ... after each period, without end.
  static engine::Routine RepeatCall(float timeRate, std::function<void(int)> action, bool isUsingUnscaleTime = false);
  // Runs action at once, then after every period, without end.
  static engine::Routine RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime = false);
  // Calls action with 0 at once, then 1, 2, ... up to callTimes - 1 after each period; ends one period
  // after the last call, or at once without a call when callTimes is 0 or less.
  static engine::Routine RepeatCall(float timeRate, int callTimes, std::function<void(int)> action,
                                    bool isUsingUnscaleTime = false);
  // Runs action at the end of the current frame.
  static engine::Routine WaitForEndOfFrame(std::function<void()> action);
  // Waits frame frames, one per step, then runs action (on its first step for 0 or less).
  static engine::Routine WaitForFrame(std::function<void()> action, int frame);
};

}  // namespace tarn
