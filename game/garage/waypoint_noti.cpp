/*
 * Swaps a notice and a world marker in turn on a single coroutine. Start makes the notice from its
 * template and calls PlayNoti, which shows it and launches Cycle. ShowNotice and the middle of
 * Cycle are the two halves of the swap, so whatever one switches the other must switch back, and
 * showing_ tells which half is on.
 */
#include "game/garage/waypoint_noti.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/render/camera.h"
#include "engine/ui/waypoint_marker.h"
#include "game/state/the_manager.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace game {

using Kestrum::TweenAnimation::TweenAnimation;
using Kestrum::TweenAnimation::TweenAnimationBase;

void WaypointNoti::Start() {
  engine::WaypointMarker* marker = _waypointIndicator.get();
  const engine::Prefab* prefab = engine::Prefab::Find(_notiTemplate);
  if (!marker || !prefab) {
    engine::Debug::LogWarning([&] { return "[WaypointNoti] No marker or no notice template \"" + _notiTemplate + "\""; });
    return;
  }
  // The drive camera is built with the car, after the scene: a marker the scene gave no camera sees
  // through it.
  if (!marker->camera) marker->camera = TheManager::mainGamePlayCam.get();
  engine::GameObject* copy = engine::Instantiate(prefab, marker->transform()->parent());
  if (!copy) return;
  notice_ = copy;
  copy->transform()->set_localPosition({_position.x, _position.y, 0.f});
  // Drawn on top of the marker's other children.
  copy->transform()->SetAsLastSibling();
  if (auto* animation = copy->GetComponentInChildren<TweenAnimationBase>()) {
    _tweenAnimationGroup = animation;
    _hideAnimation = animation->gameObject()->GetComponent<TweenAnimation>();
  }
  PlayNoti();
}

void WaypointNoti::SetMarkerDisplay(bool shown) {
  if (engine::WaypointMarker* marker = _waypointIndicator.get()) {
    marker->showSprite = shown;
    marker->showObject = shown;
    marker->showText = shown;
  }
}

void WaypointNoti::ShowNotice() {
  SetMarkerDisplay(false);
  showing_ = true;
  if (TweenAnimationBase* group = _tweenAnimationGroup.get()) group->Show();
  if (TweenAnimation* hide = _hideAnimation.get()) hide->Show();
}

void WaypointNoti::PlayNoti() {
  ShowNotice();
  // Ends an earlier cycle first; otherwise a second call would leave two loops switching the
  // marker at different times.
  StopWait();
  // On an inactive or disabled object the notice is shown but no wait starts, so it stays up until
  // PlayNoti is called again.
  if (gameObject()->activeInHierarchy() && enabled()) _routine = StartCoroutine(Cycle());
}

engine::Routine WaypointNoti::Cycle() {
  for (;;) {
    // With waits of 3 and 10 seconds the notice starts at 0, 13 and 26.
    co_await engine::WaitForSeconds{_duration};
    if (TweenAnimation* hide = _hideAnimation.get()) hide->Hide();
    SetMarkerDisplay(true);
    showing_ = false;
    co_await engine::WaitForSeconds{_replayDuration};
    ShowNotice();
  }
}

void WaypointNoti::StopWait() {
  if (_routine) StopCoroutine(_routine);
  _routine = {};
}

void WaypointNoti::OnDisable() { StopWait(); }
void WaypointNoti::OnDestroy() { StopWait(); }

}  // namespace game
