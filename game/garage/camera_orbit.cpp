/*
 * Turns pointer drags into a smoothed rotation of the garage camera's pivot. The drag surface
 * stores the latest pointer position; on a press the pivot records that position and its own
 * angles, and each LateUpdate then turns it towards those angles plus the distance dragged.
 * Scripted turns use the same pivot, so RotateTo normally closes the surface for input while it
 * runs, which also pauses the orbit.
 */
#include "game/garage/camera_orbit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/graphic.h"
#include "framework/common/tween_helper.h"

namespace game {

namespace {

constexpr float kRotateSeconds = 1.f;
// Pointer units to degrees: a drag of one unit (500 px) turns the yaw 50 degrees and the pitch 30.
constexpr float kYawPerUnit = 50.f;
constexpr float kPitchPerUnit = 30.f;
// Multiplied by the frame time to give the share of the remaining turn made in one frame: about
// 0.12 at 60 frames per second. Frames longer than 1/7 s reach the target at once.
constexpr float kFollowRate = 7.f;
// Pitch limits in degrees.
constexpr float kLowestPitch = 1.f;
constexpr float kHighestPitch = 50.f;
// The stops lie just inside the limits of 1 and 50, so a pitch placed on one does not count as out
// of range again.
constexpr float kLowStop = 1.1f;
constexpr float kHighStop = 49.9f;
constexpr float kWrapStop = 357.1f;
constexpr float kWrapLimit = 357.f;
constexpr float kWrapSplit = 150.f;

// The normalised linear interpolation of two rotations, along the shorter way.
engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  // A quaternion and its negative are the same rotation. Flipping b when the dot product is
  // negative avoids going the long way round.
  const float sign = engine::Quaternion::Dot(a, b) < 0.f ? -1.f : 1.f;
  engine::Quaternion q(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                       a.w + (sign * b.w - a.w) * t);
  const float n = std::sqrt(engine::Quaternion::Dot(q, q));
  // For unit inputs the flip keeps the length at about 0.7 or more, so this guards the division
  // against degenerate quaternions only.
  if (n < 1e-6f) return b;
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

bool DragScreen::EnableRaycastTarget() const {
  const engine::Image* image = img.get();
  return image && image->raycastTarget();
}

void DragScreen::set_EnableRaycastTarget(bool enable) {
  if (engine::Image* image = img.get()) image->set_raycastTarget(enable);
}

// The halves use integer division, so a width of 1921 gives 960. On a 1920 x 1080 screen the pixel
// 1460, 540 becomes 1, 0.
engine::Vector2 DragScreen::ToPointerUnits(engine::Vector2 screenPosition) {
  const auto halfWidth = static_cast<float>(engine::Screen::width() / 2);
  const auto halfHeight = static_cast<float>(engine::Screen::height() / 2);
  return {(screenPosition.x - halfWidth) / 500.f, (screenPosition.y - halfHeight) / 500.f};
}

// Presses and drags reach the surface only while it takes input; a release always does, so a press
// is never left held.
void DragScreen::OnPointerDown(const engine::PointerEventData& data) {
  if (!EnableRaycastTarget()) return;
  touching = true;
  // The pointer must be stored before the callback runs, because the orbit reads it there as the
  // start of the drag.
  currentPointer = ToPointerUnits(data.position);
  if (Event_OnPointerDown) Event_OnPointerDown(data);
}

void DragScreen::OnPointerUp(const engine::PointerEventData& data) {
  touching = false;
  if (Event_OnPointerUp) Event_OnPointerUp(data);
}

void DragScreen::OnBeginDrag(const engine::PointerEventData& data) {
  if (EnableRaycastTarget() && Event_OnBeginDrag) Event_OnBeginDrag(data);
}

void DragScreen::OnDrag(const engine::PointerEventData& data) {
  // Without input the last pointer position is kept.
  if (EnableRaycastTarget()) currentPointer = ToPointerUnits(data.position);
}

engine::Vector2 CameraRotateAround::CurrentPitchYaw() const {
  const engine::Vector3 e = transform()->eulerAngles();
  return {e.x, e.y};
}

void CameraRotateAround::Start() {
  if (DragScreen* surface = dragScreen.get()) {
    surface->Event_OnPointerDown =
        [self = engine::WeakRef<CameraRotateAround>(this)](const engine::PointerEventData& data) {
          if (CameraRotateAround* orbit = self.get()) orbit->OnPointerDown(data);
        };
  }
  startEulerAngle = CurrentPitchYaw();
}

void CameraRotateAround::OnPointerDown(const engine::PointerEventData& /*data*/) {
  // Angles and pointer are recorded together: the later rotation is this pose plus the movement
  // since this point.
  startEulerAngle = CurrentPitchYaw();
  if (const DragScreen* surface = dragScreen.get()) startedPos = surface->currentPointer;
}

void CameraRotateAround::LateUpdate() {
  const DragScreen* surface = dragScreen.get();
  // The input flag is off during a RotateTo that blocks the surface, so the orbit does not work
  // against that tween.
  if (!enableRotate || !surface || !surface->EnableRaycastTarget()) return;
  engine::Transform* pivot = transform();
  // After a release currentPos keeps its last value, so the pivot goes on easing towards where the
  // drag ended.
  if (surface->touching) currentPos = surface->currentPointer;

  // Euler angles come in [0, 360), so a pitch just above the horizon reads as nearly 360.
  const engine::Vector3 e = pivot->eulerAngles();
  const float a = e.x;
  if (a < kLowestPitch || a > kHighestPitch) {
    xStop = a > kHighestPitch ? kHighStop : kLowStop;
    const engine::Vector3 now = pivot->eulerAngles();
    pivot->set_eulerAngles({xStop, now.y, now.z});
    // Takes the current pitch and pointer height as a new base. The vertical difference becomes 0
    // for this frame, and travel already spent past the limit no longer counts.
    startEulerAngle.x = a;
    startedPos.y = currentPos.y;
  }

  difference = currentPos - startedPos;
  // Dragging 100 px up is 0.2 units and lowers the target pitch by 6 degrees; 100 px to the right
  // raises the target yaw by 10.
  rotateTo.x = -difference.y * kPitchPerUnit + startEulerAngle.x;
  rotateTo.y = difference.x * kYawPerUnit + startEulerAngle.y;
  pivot->set_rotation(
      Nlerp(pivot->rotation(), engine::Quaternion::Euler(rotateTo), kFollowRate * engine::Time::deltaTime()));

  if (a > kHighestPitch && a < kWrapLimit) {
    if (a > kWrapSplit) {
      xStop = kWrapStop;
    } else if (a < kWrapSplit) {
      xStop = kHighStop;
    }
    pivot->set_eulerAngles({xStop, e.y, e.z});
    startEulerAngle.x = a;
    startedPos.y = currentPos.y;
  }
}

void CameraRotateAround::RotateTo(float x, float y, float z, std::function<void()> onComplete, bool ignoreRaycast) {
  // Ends a turn still in progress, so two tweens do not drive the same pivot.
  engine::Tweens::Kill(transform());
  DragScreen* surface = dragScreen.get();
  if (!ignoreRaycast && surface) surface->set_EnableRaycastTarget(false);
  tarn::TweenHelper::TweenRotate(transform(), {x, y, z}, kRotateSeconds, engine::RotateMode::Fast, true, false)
      .SetEase(engine::Ease::InOutCubic)
      .OnComplete([surfaceRef = engine::WeakRef<DragScreen>(surface), ignoreRaycast, done = std::move(onComplete)] {
        if (!ignoreRaycast)
          if (DragScreen* s = surfaceRef.get()) s->set_EnableRaycastTarget(true);
        if (done) done();
      });
}

void CameraRotateAround::ResetCam(std::function<void()> onComplete) {
  // Passing false keeps the surface closed during the turn back.
  RotateTo(0.f, 0.f, 0.f, std::move(onComplete), false);
}

void CameraRotateAround::ResetCamInstance() { transform()->set_localEulerAngles(engine::Vector3::zero()); }

// Acts on the whole object and leaves the raycast flag alone, so showing the surface does not
// reopen input that a running turn has closed.
void CameraRotateAround::ToggleRayCast(bool enable) {
  if (DragScreen* surface = dragScreen.get()) surface->gameObject()->SetActive(enable);
}

}  // namespace game
