/*
 * Polls the engine's reachability each frame and, on a change, saves or restores the time scale
 * and shows or hides the pop-up. The pop-up's own active state tells whether a drop has already
 * been handled, so no separate flag is kept. One tracker does this for the run; a later one finds
 * it through RunInstance in Awake and forwards its verdict.
 */
#include "launch/no_internet.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "launch/run_instance.h"

namespace launch {

std::string_view ToString(InternetStatus status) noexcept {
  switch (status) {
    case InternetStatus::None:
      return "None";
    case InternetStatus::Pending:
      return "Pending";
    case InternetStatus::InternetNotAvailable:
      return "InternetNotAvailable";
    case InternetStatus::InternetAvailable:
      return "InternetAvailable";
  }
  // Reached for a value outside the four enumerators, which a cast can produce.
  return "";
}

void NoInternetPopup::Enable() { gameObject()->SetActive(true); }

void NoInternetPopup::Disable() { gameObject()->SetActive(false); }

bool NoInternetPopup::IsEnable() const { return gameObject()->activeInHierarchy(); }

void NoInternetPopup::ToggleTryReconnect() {
  if (engine::GameObject* content = tryReconnectContent.get()) content->SetActive(true);
  if (engine::GameObject* content = reconnectContent.get()) content->SetActive(false);
}

void NoInternetPopup::ToggleReconnect() {
  if (engine::GameObject* content = tryReconnectContent.get()) content->SetActive(false);
  if (engine::GameObject* content = reconnectContent.get()) content->SetActive(true);
}

void NoInternetTracking::Awake() {
  engine::WeakRef<NoInternetTracking>& live = RunInstance<NoInternetTracking>("launch.NoInternetTracking");
  if (live && live.get() != this) {
    watching_ = live;
    return;
  }
  // The first tracker registers here, as does a new one once the earlier reference is empty.
  live = this;
  // The pop-up lives under the tracker's own root, so keeping the root keeps both.
  DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
}

InternetStatus NoInternetTracking::internetStatus() const {
  if (const NoInternetTracking* watcher = watching_.get()) return watcher->internetStatus();
  return _internetStatus;
}

void NoInternetTracking::Update() {
  if (watching_) return;
  const bool linked = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  _internetStatus = linked ? InternetStatus::InternetAvailable : InternetStatus::InternetNotAvailable;
  NoInternetPopup* popup = _noInternetPopup.get();
  // The verdict is already stored by now, so it is kept up to date even without a pop-up; the time
  // scale is then left alone.
  if (!popup) return;
  if (linked && popup->IsEnable()) {
    // Whatever the game had set before the drop (a slow-motion offer, a paused menu) comes back.
    engine::Time::set_timeScale(scaleBeforeDrop_);
    popup->Disable();
  } else if (!linked && !popup->IsEnable()) {
    // Saved before the stop: 0.3 is kept, then the scale becomes 0. Read after the stop, the saved
    // value would be 0 and time would stay stopped when the link returns.
    scaleBeforeDrop_ = engine::Time::timeScale();
    engine::Time::set_timeScale(0.f);
    popup->Enable();
  }
}

}  // namespace launch
