/*
 * Keeps cameras, minimap objects, world markers and HUD pieces in step with the car and the
 * driving camera. Most behaviours look their source up each frame and do nothing while it is
 * absent, so they need no fixed start order with the car. The two overlay markers store their
 * authored pose in Awake and rebuild from it every Update, so their offsets never add up.
 * CarReplay stands apart: it samples the car's pose on a timer and moves the car when tapped.
 */
#include "game/drive/hud_helpers.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "engine/text/rounding.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/drive/car_collision.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/events/game_event_manager.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

constexpr const char* kColorProperty = "_Color";

engine::Transform* CarTransform() {
  engine::GameObject* car = TheManager::carObject();
  return car ? car->transform() : nullptr;
}

// Colours the loaded material asset itself, so whatever draws with that asset changes too. An
// empty or unknown name does nothing.
void SetMaterialColor(const std::string& material, engine::Color color) {
  if (material.empty()) return;
  if (engine::Material* shared = engine::Resources::Load<engine::Material>(material)) shared->SetColor(kColorProperty, color);
}

// How far above its resting place a world marker floats for a car that far away.
float Rise(float distance) { return 12.5f * (distance / 100.f); }

}  // namespace

void MiniMapObjectFollow::Update() {
  engine::Transform* car = CarTransform();
  if (!car) return;
  engine::Transform* t = transform();
  if (IsPosition) {
    const engine::Vector3 at = car->position();
    // Only x and z come from the car; the object keeps its own height above the map.
    t->set_position({at.x, t->position().y, at.z});
  }
  if (IsRotation) {
    const engine::Vector3 heading = car->eulerAngles();
    // Pitch stays the object's own, while yaw and roll are both taken from the car.
    t->set_rotation(engine::Quaternion::Euler(t->eulerAngles().x, heading.y, heading.z));
  }
}

void MinimapRotator::Update() {
  engine::Transform* car = CarTransform();
  if (!car) return;
  const engine::Vector3 own = transform()->eulerAngles();
  // The car's yaw goes into the roll slot: a car turned to 90 degrees rolls the needle to 90
  // degrees.
  transform()->set_rotation(engine::Quaternion::Euler(own.x, own.y, car->eulerAngles().y));
}

void MirrorCam::Awake() { camera = GetComponent<engine::Camera>(); }
void MirrorCam::OnEnable() { SetMaterialColor(RearViewMaterial, RearViewOnColor); }

void MirrorCam::OnDisable() {
  SetMaterialColor(RearViewMaterial, RearViewOffColor);
  // The mirror keeps its last picture rather than the one before it.
  if (engine::Camera* own = camera.get(); own && own->isActiveAndEnabled()) own->Render();
}

void MirrorCam::Update() {
  if (engine::Transform* target = mirrorTarget.get())
    transform()->SetPositionAndRotation(target->position(), target->rotation());
}

void GpsCam::Awake() {
  camera = GetComponent<engine::Camera>();
  // An authored transform wins; without one the camera's own object is moved.
  if (!transformToMove) transformToMove = transform();
}
void GpsCam::OnEnable() { SetMaterialColor(MiniMapMaterial, MiniMapOnColor); }
void GpsCam::OnDisable() { SetMaterialColor(MiniMapMaterial, MiniMapOffColor); }

void GpsCam::Update() {
  engine::Transform* target = mapTarget.get();
  engine::Transform* moved = transformToMove.get();
  if (target && moved) moved->SetPositionAndRotation(target->position(), target->rotation());
}

void NavArrow::LateUpdate() {
  engine::Transform* car = carTransform.get();
  // The arrow is placed before it is aimed, so LookAt works from this frame's position. With no
  // target it still follows the car and keeps its last direction.
  if (car) transform()->set_position(car->position() + above);
  if (engine::Transform* aim = target.get()) transform()->LookAt(aim->position());
}

void CheckPointOverLay::Awake() {
  _cachePosition = transform()->localPosition();
  _cacheScale = transform()->localScale();
  if (engine::SpriteRenderer* line = _line.get()) {
    _cacheLineScale = line->transform()->localScale();
    _cacheTextureScale = line->material()->mainTextureScale();
  }
}

void CheckPointOverLay::Update() {
  engine::Transform* car = CarTransform();
  if (!car) return;
  const float d = engine::Vector3::Distance(transform()->position(), car->position());
  const float b = d / 100.f;
  // Growth is added to the authored scale, not multiplied. At 200 m b is 2, so each axis gains 2
  // and the marker rises by 25.
  transform()->set_localScale(_cacheScale + engine::Vector3(b, b, b));
  transform()->set_localPosition(_cachePosition + engine::Vector3(0.f, Rise(d), 0.f));
  if (engine::SpriteRenderer* line = _line.get()) {
    // The beam grows 18 times faster in length than in width. An authored 1 by 10 beam at 200 m
    // becomes 3 by 46.
    const engine::Vector3 beam{_cacheLineScale.x + b, _cacheLineScale.y + 18.f * b, 0.f};
    line->transform()->set_localScale(beam);
    // The texture repeats follow the added length over the width, so the pattern is not simply
    // stretched: with an authored repeat of 1, that beam gets (36 + 1) / 3, about 12.3. A zero
    // width keeps the authored repeat and avoids the division.
    const float repeat = beam.x != 0.f ? (18.f * b + _cacheTextureScale.y) / beam.x : _cacheTextureScale.y;
    line->material()->set_mainTextureScale({_cacheTextureScale.x, repeat});
  }
  if (engine::Text* label = _distanceTxt.get()) {
    const int metres = engine::text::SaturateToInt(d);
    // Comparing the label as well makes a replaced label get its text at once. It also forces the
    // first write when the car starts at 0 m, which equals the initial shownMetres_.
    if (label != shownOn_ || metres != shownMetres_) {
      label->set_text(engine::text::Format("{0}m", metres));
      shownMetres_ = metres;
      shownOn_ = label;
    }
  }
}

void EventInfoOverLay::Awake() {
  _cachePosition = transform()->localPosition();
  _cacheScale = transform()->localScale();
}

void EventInfoOverLay::Update() {
  engine::Transform* car = CarTransform();
  if (!car) return;
  const float d = engine::Vector3::Distance(transform()->position(), car->position());
  // Only the height changes here: at 40 m the sign sits 5 units above its authored local position.
  transform()->set_localPosition(_cachePosition + engine::Vector3(0.f, Rise(d), 0.f));
}

void FollowFieldOfView::Update() {
  engine::Camera* source = _follow.get();
  engine::Camera* follower = _camera.get();
  if (source && follower) follower->fieldOfView = source->fieldOfView;
}

void CanvasVehicleCamera::Start() {
  _canvas = GetComponent<engine::Canvas>();
  VehicleCamera* rig = TheManager::vehicle_camera();
  // Taken once at start; a later change of the rig's camera is not followed.
  if (engine::Canvas* canvas = _canvas.get(); canvas && rig) canvas->worldCamera = rig->cam;
}

void TeleportToCar::Start() {
  VehicleController* car = TheManager::vehicle_controller.get();
  if (!car) return;
  // As a child of the car the object moves along without an Update of its own; the zeroed local
  // pose below puts it at the car's origin.
  transform()->SetParent(car->transform(), false);
  transform()->set_localPosition(engine::Vector3::zero());
  transform()->set_localRotation(engine::Quaternion::identity());
}

void SliderDecreaseValueOverTime::Update() {
  engine::Image* image = slider.get();
  // With time at 4, a frame of 0.02 s takes 0.005 off the fill. A zero or negative time leaves the
  // image alone and avoids the division.
  if (image && time > 0.f) image->set_fillAmount(image->fillAmount() - engine::Time::deltaTime() / time);
}

void AlphaFaderClose::Awake() {
  widget = GetComponent<engine::Graphic>();
  value = 0.f;
}

void AlphaFaderClose::Update() {
  // With a duration of 2, a frame of 0.1 s adds 0.05, capped at 1. A zero or negative duration
  // makes the widget opaque on the first update.
  value = duration > 0.f ? std::min(1.f, value + engine::Time::deltaTime() / duration) : 1.f;
  if (engine::Graphic* graphic = widget.get()) {
    engine::Color color = graphic->color();
    color.a = value;
    graphic->set_color(color);
  }
}

void DistanceDisableObject::Update() {
  engine::GameObject* shown = objectToDisable.get();
  engine::Camera* camera = TheManager::mainGamePlayCam.get();
  if (!shown || !camera) return;
  // Distance is measured from this object, not from the one being shown. The two must differ: an
  // object that switched itself off would get no more updates to switch it back on.
  const bool near = engine::Vector3::Distance(camera->transform()->position(), transform()->position()) < distance;
  if (shown->activeSelf() != near) shown->SetActive(near);
}

void CarPushCollision::Start() { rb = GetComponent<engine::Rigidbody>(); }

void propcollision::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* prop = collision.gameObject;
  // The body is added on the first hit; the check keeps later hits from adding another.
  if (prop && prop->CompareTag("prop") && !prop->GetComponent<engine::Rigidbody>()) prop->AddComponent<engine::Rigidbody>();
}

void CarReplay::Awake() {
  if (engine::Transform* start = _carStartPosition.get()) _replayPosition = start->position();
}

// Takes one sample per _durationSaveReplay seconds, and stores it only if the car is grounded and
// its speed is at least 50 at that moment.
void CarReplay::Update() {
  _time += engine::Time::deltaTime();
  if (_time < _durationSaveReplay) return;
  VehicleController* car = TheManager::vehicle_controller.get();
  CarCollision* collision = TheManager::carCollision.get();
  if (car && collision && car->speed >= 50.f && collision->grounded) {
    _replayPosition = car->transform()->position();
    _replayRotation = car->transform()->rotation();
  }
  // The timer restarts even when the sample was rejected. With the default of 5, a car too slow at
  // 5 s keeps its older stored pose until about 10 s at the earliest.
  _time = 0.f;
}

void CarReplay::OnPointerClick(const engine::PointerEventData& /*data*/) { ReplayCar(); }

void CarReplay::ReplayCar() {
  // The action captures nothing and looks the car and menu up when it runs, so it holds no
  // pointers from the time of the tap.
  MenuController::ShowInterstitialThen("fa7_gmb", [] {
    VehicleController* car = TheManager::vehicle_controller.get();
    MenuController* menu = MenuController::Ins();
    if (!car || !menu) return;
    engine::Transform* t = car->transform();
    // Works from the car's current pose, not the stored replay pose. Up is the world's and forward
    // the car's own, so a level car at height 1 ends at height 3.
    const engine::Vector3 lifted = t->position() + engine::Vector3::up() * 2.f + t->forward() * 2.f;
    GameEventManager::TeleportCar(lifted, t->rotation());
    if (CarCollision* collision = TheManager::carCollision.get()) collision->touched = false;
    GameEventManager::FreeCarConstraints();
    menu->UpdateCamera();
  });
}

}  // namespace game
