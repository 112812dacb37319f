/*
 * Turns pointer, mouse and key input into camera rotations and positions, frame by frame. For the
 * drag pivot, the button records where pointer and pivot stand at the press; each Update then
 * derives a goal rotation from the travel since that moment and eases toward it. The two
 * development cameras instead add mouse travel to running angles and rebuild their rotation from
 * them. Their Start must run before the first mouse read, as it stores the position from which
 * travel is measured.
 */
#include "game/state/camera_rigs.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace game {

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;

// The mouse axes: the pointer's travel since the last read, in the engine's axis units (0.1 per pixel).
constexpr float kMouseAxisPerPixel = 0.1f;

// Moves last up to the present position, so the same travel is not counted twice; 10 pixels to the
// right give 1.
engine::Vector2 MouseAxes(engine::Vector2& last) {
  const auto now = static_cast<engine::Vector2>(Input::mousePosition());
  const engine::Vector2 axes = (now - last) * kMouseAxisPerPixel;
  last = now;
  return axes;
}

// The key axes, without smoothing: -1, 0 or 1.
float KeyAxis(KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
  // Opposite keys cancel to 0, and holding both keys of one direction still counts as 1.
  return (Input::GetKey(plus) || Input::GetKey(plusAlt) ? 1.f : 0.f) -
         (Input::GetKey(minus) || Input::GetKey(minusAlt) ? 1.f : 0.f);
}

// The pointer's world position through the camera (on its near plane); the origin without a camera.
Vector3 PointerWorld(const engine::Camera* camera) {
  if (!camera) return Vector3::zero();
  const Vector3 screen = Input::mousePosition();
  return camera->ScreenToWorldPoint({screen.x, screen.y, 0.f});
}

// An unset reference counts as inactive, so a pivot with neither object stays still.
bool ActiveInScene(const engine::WeakRef<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

// Spherical interpolation of positions: the direction turns and the length blends.
Vector3 SlerpPositions(Vector3 from, Vector3 to, float t) {
  t = engine::Mathf::Clamp01(t);
  const float fromLength = from.magnitude(), toLength = to.magnitude();
  // A vector this short has no usable direction, and dividing by its length would blow up, so the
  // positions are blended in a straight line.
  if (fromLength < 1e-6f || toLength < 1e-6f) return Vector3::Lerp(from, to, t);
  const Vector3 a = from / fromLength, b = to / toLength;
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
  const float cosine = engine::Mathf::Clamp(Vector3::Dot(a, b), -1.f, 1.f);
  const float angle = std::acos(cosine);
  Vector3 direction;
  // For nearly equal directions the sine below is close to zero and cannot be divided by. At 90
  // degrees apart and t = 0.5, the other branch weighs both directions by about 0.707.
  if (angle < 1e-5f) {
    direction = Vector3::Lerp(a, b, t).normalized();
  } else {
    const float s = std::sin(angle);
    direction = a * (std::sin((1.f - t) * angle) / s) + b * (std::sin(t * angle) / s);
  }
  return direction * engine::Mathf::Lerp(fromLength, toLength, t);
}

}  // namespace

void CameraRotateAroundObject::TakeStartedPivot() {
  const Vector3 euler = transform()->eulerAngles();
  xStartedPivot = euler.x;
  yStartedPivot = euler.y;
}

// Angles between 50 and 357 are out of range, and 150 decides which edge is used: 60 goes to 49.9,
// 300 to 357.1. Both stops lie just inside the range, so the next check leaves them alone.
void CameraRotateAroundObject::LimitPitch() {
  const Vector3 euler = transform()->eulerAngles();
  if (!(euler.x > 50.f && euler.x < 357.f)) return;
  if (euler.x > 150.f) {
    xStop_ = 357.1f;
  } else if (euler.x < 150.f) {
    xStop_ = 49.9f;
  }
  transform()->set_rotation(Quaternion::Euler(xStop_, euler.y, euler.z));
  // Without this the pointer would first have to travel back over its whole overshoot before the
  // pitch moved again.
  yStarted = yCurrent;  // the vertical drag starts afresh from here
  xStartedPivot = transform()->eulerAngles().x;
}

void CameraRotateAroundObject::Update() {
  if (reset || (!ActiveInScene(b) && !ActiveInScene(bi))) return;
  // After release the last pointer position stays in use, so the goal holds and the pivot goes on
  // easing toward it.
  if (touched) {
    const Vector3 pointer = PointerWorld(uICamera.get());
    xCurrent = pointer.x;
    yCurrent = pointer.y;
  }
  LimitPitch();
  xDifference = yCurrent - yStarted;
  yDifference = xCurrent - xStarted;
  // From a start of 0, a pointer 2 units down gives a pitch of 60, and one 5 units to the right a
  // yaw of 250.
  rotateTo.x = xStartedPivot - 30.f * xDifference;
  rotateTo.y = yStartedPivot + 50.f * yDifference;
  // Covers a tenth of the remaining turn per frame, whatever the frame's length.
  transform()->set_rotation(Quaternion::Slerp(transform()->rotation(), Quaternion::Euler(rotateTo), 0.1f));
  // The easing step itself can cross the limit: from 49 toward 60 it reaches 50.1, which is
  // brought back to 49.9 in the same frame.
  LimitPitch();
}

// Start and current position are set together, so the first frame sees no travel. The pivot's own
// angles are taken anew as well; otherwise it would swing back to where the previous drag began.
void CameraRotateButton::OnMouseDownEvent() {
  isDragging = true;
  CameraRotateAroundObject* target = pivot.get();
  if (!target) return;
  target->touched = true;
  const Vector3 pointer = PointerWorld(uICamera.get());
  target->xStarted = target->xCurrent = pointer.x;
  target->yStarted = target->yCurrent = pointer.y;
  target->TakeStartedPivot();
  target->reset = false;
}

void CameraRotateButton::OnMouseUpEvent() {
  isDragging = false;
  if (CameraRotateAroundObject* target = pivot.get()) target->touched = false;
}

// The mouse is read from where it stands when the camera starts.
void Camera_Flyby::Start() {
  engine::Cursor::set_lockState(engine::CursorLockMode::Locked);
  lastMouse_ = static_cast<engine::Vector2>(Input::mousePosition());
}

void Camera_Flyby::Update() {
  const float dt = engine::Time::deltaTime();
  const engine::Vector2 mouse = MouseAxes(lastMouse_);
  // At 400 and a frame of 0.02 s, 10 pixels turn the view by 8 degrees.
  rotationX += mouse.x * cameraSensitivity * dt;
  rotationY += mouse.y * cameraSensitivity * dt;
  rotationY = engine::Mathf::Clamp(rotationY, -90.f, 90.f);
  // Pitch is applied inside the yaw, which keeps the horizon level however far the view has
  // turned.
  transform()->set_localRotation(Quaternion::AngleAxis(rotationX, Vector3::up()) *
                                 Quaternion::AngleAxis(rotationY, Vector3::left()));

  float speed = normalMoveSpeed;
  if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) {
    speed = normalMoveSpeed * fastMoveFactor;
  } else if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) {
    speed = normalMoveSpeed * slowMoveFactor;
  }
  const float vertical = KeyAxis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
  const float horizontal = KeyAxis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
  engine::Transform* t = transform();
  // The forward and sideways steps add up, so holding both moves the camera about 1.41 times as
  // far.
  t->set_position(t->position() + t->forward() * (speed * vertical * dt));
  t->set_position(t->position() + t->right() * (speed * horizontal * dt));
  if (Input::GetKey(KeyCode::E)) t->set_position(t->position() + t->up() * (climbSpeed * dt));
  if (Input::GetKey(KeyCode::Q)) t->set_position(t->position() - t->up() * (climbSpeed * dt));
}

float CFMMouseOrbit::ClampAngle(float angle, float min, float max) {
  // One wrap at most: 720 becomes 360, not 0, and is then clamped.
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return engine::Mathf::Clamp(angle, min, max);
}

void CFMMouseOrbit::Start() {
  // The orbit owns the turn: nothing else may rotate the body.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->freezeRotation = true;
  // The names cross over: x holds the yaw and y the pitch.
  const Vector3 euler = transform()->eulerAngles();
  x = euler.y;
  y = euler.x;
  lastMouse_ = static_cast<engine::Vector2>(Input::mousePosition());
}

void CFMMouseOrbit::LateUpdate() {
  // Read before the target check, so travel made without a target is used up and causes no jump
  // once there is one.
  const engine::Vector2 mouse = MouseAxes(lastMouse_);
  engine::Transform* followed = target.get();
  if (!followed) return;
  x += mouse.x * xSpeed * 0.02f;
  y -= mouse.y * ySpeed * 0.02f;
  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  const Quaternion goalRotation = Quaternion::Euler(y, x, 0.f);
  // The distance turns with the orbit, while targetOffset is added along the world axes.
  const Vector3 goalPosition = goalRotation * Vector3(0.f, 0.f, -distance) + followed->position() + targetOffset;
  // A frame of half a second or more gives a step of at least 1, which puts the position right on
  // its goal.
  const float step = 2.f * engine::Time::deltaTime();
  transform()->set_rotation(Quaternion::Slerp(transform()->rotation(), goalRotation, step));
  transform()->set_position(SlerpPositions(transform()->position(), goalPosition, step));
}

}  // namespace game
