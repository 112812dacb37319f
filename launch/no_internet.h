#pragma once
// The connectivity guard: while the device has no network link, game time stands still behind a
// blocking pop-up.

#include <cstdint>
#include <string_view>

#include "engine/core/mono_behaviour.h"

namespace launch {

// The guard's last verdict.
enum class InternetStatus : std::int32_t { None = 0, Pending = 1, InternetNotAvailable = 2, InternetAvailable = 3 };

std::string_view ToString(InternetStatus status) noexcept;

// The blocking pop-up shown while there is no link, with its two contents (one shown at a time).
class NoInternetPopup : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> tryReconnectContent;
  engine::WeakRef<engine::GameObject> reconnectContent;

  void Enable();
  void Disable();
  bool IsEnable() const;
  // For the pop-up's own controls.
  void ToggleTryReconnect();
  void ToggleReconnect();
};

// Watches the engine's reachability every frame for the whole run (it is kept across scene loads with
// its pop-up). A drop stops game time and shows the pop-up; the return restores the time scale the game
// had just before the drop and hides the pop-up. One made when the splash loads again watches nothing:
// it answers with the first one's verdict and goes with its scene.
class NoInternetTracking : public engine::MonoBehaviour {
 public:
  engine::WeakRef<NoInternetPopup> _noInternetPopup;

  InternetStatus internetStatus() const;
  // The time scale in force when the link dropped, put back when it returns.
  float scaleBeforeDrop() const { return scaleBeforeDrop_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  InternetStatus _internetStatus = InternetStatus::None;
  float scaleBeforeDrop_ = 1.f;
  engine::WeakRef<NoInternetTracking> watching_;  // the run's watcher, when this one is a later copy
};

}  // namespace launch
