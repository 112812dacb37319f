#pragma once
// A recurring notice beside a world marker of the drive scene: for a while the notice plays and the
// marker's own sprite, object and text are off, then the marker shows again until the next notice.

#include <string>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class WaypointMarker;
}

namespace game {

// The notice the drive scene's markers show.
inline constexpr const char* kWaypointNoticeTemplate = "Misc/WaypointNotice";

namespace Kestrum::TweenAnimation {
class TweenAnimation;
class TweenAnimationBase;
}  // namespace Kestrum::TweenAnimation

// Shows the notice template for _duration seconds, then the marker for _replayDuration seconds, and
// again, in scaled time, while it is active; a disabled notice stays where it was.
class WaypointNoti : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::WaypointMarker> _waypointIndicator;
  std::string _notiTemplate;  // template name
  engine::Vector2 _position;
  float _duration = 3.f;
  float _replayDuration = 10.f;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _tweenAnimationGroup;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimation> _hideAnimation;

  // Shows the notice now and starts the wait for its end.
  void PlayNoti();

  engine::GameObject* notice() const { return notice_.get(); }
  bool showing() const { return showing_; }

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The end wait and the replay wait, over and over.
  engine::Routine Cycle();
  void ShowNotice();
  void SetMarkerDisplay(bool shown);
  void StopWait();
  engine::Coroutine _routine;
  engine::WeakRef<engine::GameObject> notice_;
  bool showing_ = false;
};

}  // namespace game
