#pragma once
// The persistent host object "DDOL": created on demand, kept across scenes, and the source of app
// pause, resume, back-to-the-game, quit and per-frame events for any listener.

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"

namespace tarn {

enum class AppState : std::int32_t { OpenApp = 0, PauseApp = 1, ResumeApp = 2 };

class DDOL : public engine::MonoBehaviour {
 public:
  // The host, created when none is registered.
  static DDOL* Instance();
  // Creates and registers the host "DDOL" when none is registered (or it was destroyed).
  static void Setup();
  // Does nothing; calling it through Instance() makes the host exist.
  void Preload() const {}

  AppState state() const { return state_; }

  // The first resume of a run that was never paused.
  engine::Event<> OnBackToTheGame;
  engine::Event<> OnAppPause;
  engine::Event<> OnAppResume;
  engine::Event<> OnAppQuit;
  engine::Event<> OnEveryFrame;
  // After the pause or resume handler, with the pause flag.
  engine::Event<bool> OnAppPauseChanged;

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

 private:
  AppState state_ = AppState::OpenApp;
};

}  // namespace tarn
