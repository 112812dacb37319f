/*
 * Moves the garage camera between configured positions by animating two things separately: the
 * camera's local position and the rotation of the pivot. The static calls look up the current
 * instance and do nothing without one, then scan the configured entries for the requested type.
 * The current position type and the customise flag are the shared state: they decide where a car
 * change leads and whether a drag switches to the free view. Awake has to run first, as it
 * registers the instance and connects the drag surface.
 */
#include "game/garage/camera_control.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"
#include "framework/common/tween_helper.h"
#include "game/garage/camera_orbit.h"
#include "game/save/game_stats.h"
#include "game/state/the_manager.h"
#include "game/ui/screens/ui_base.h"

namespace game {
namespace {

// The reset hook is registered once, on the first call, through the initialiser of a static. It
// empties the reference when the engine resets its statics, so no instance carries over.
engine::WeakRef<CameraControl>& TheInstance() {
  static engine::WeakRef<CameraControl> instance;
  static const bool registered = (engine::Statics::OnReset("game.camera_control", [] { instance.reset(); }), true);
  (void)registered;
  return instance;
}

engine::Vector3 ToVector(const CameraControl::Float3& v) { return {v[0], v[1], v[2]}; }

}  // namespace

// Gives an empty list while there is no GameStats instance.
std::vector<std::string> CameraControl::CameraPositionByCar::GetAllCarOption() {
  std::vector<std::string> ids;
  if (const GameStats* stats = GameStats::Ins())
    for (const auto& car : stats->ListCarProperties) ids.push_back(car.carID);
  return ids;
}

CameraControl* CameraControl::Instance() { return TheInstance().get(); }

void CameraControl::Awake() {
  TheInstance() = this;
  if (DragScreen* surface = dragScreenArea.get()) {
    // The callback holds a weak reference because the surface can outlive this controller; a drag
    // after that does nothing.
    surface->Event_OnBeginDrag = [self = engine::WeakRef<CameraControl>(this)](const engine::PointerEventData& data) {
      if (CameraControl* control = self.get()) control->BeginDragCamera(data);
    };
  }
  if (engine::Camera* camera = cam.get()) TheManager::cameraPosition = camera->transform();
}

void CameraControl::OnDestroy() {
  // Only the registered instance clears the reference, so destroying an older controller leaves a
  // newer one in place.
  if (TheInstance().get() == this) TheInstance().reset();
}

void CameraControl::SetPositionCamera(int positionType) {
  CameraControl* self = Instance();
  if (!self) return;
  // The type is stored even when no entry matches, in which case nothing moves.
  self->_currentPositionType = positionType;
  self->_isCustomize = false;
  for (const CameraPosition& entry : self->cameraPositions) {
    if (static_cast<int>(entry.PositionType) != positionType) continue;
    // An entry without IsRotation leaves the pivot and its orbit flag as they are, which lets a
    // drag into the free view keep orbiting.
    if (entry.IsRotation) self->RotatePivot(entry.Rotation);
    self->MoveCamera(entry.IsCarPosition ? GetPositionByCar(entry, TheManager::currentCarID())
                                         : ToVector(entry.Position));
  }
}

// Sets the transforms directly, with no tween, and takes the entry's own position even when it has
// per-car overrides.
void CameraControl::ForcePositionCamera(int positionType) {
  CameraControl* self = Instance();
  if (!self) return;
  self->_currentPositionType = positionType;
  CameraRotateAround* pivot = self->rotateAroundPivot.get();
  engine::Camera* camera = self->cam.get();
  for (const CameraPosition& entry : self->cameraPositions) {
    if (static_cast<int>(entry.PositionType) != positionType) continue;
    if (pivot) pivot->transform()->set_eulerAngles(ToVector(entry.Rotation));
    if (entry.IsRotation && camera) camera->transform()->set_localPosition(ToVector(entry.Position));
  }
}

// Moves the camera only: the pivot, the position type and the customise flag stay unchanged. The
// car id comes from the caller, not from TheManager.
void CameraControl::SetPositionCameraByCar(std::string_view carId) {
  CameraControl* self = Instance();
  if (!self) return;
  for (const CameraPosition& entry : self->cameraPositions) {
    if (static_cast<int>(entry.PositionType) != self->_currentPositionType) continue;
    self->MoveCamera(entry.IsCarPosition ? GetPositionByCar(entry, carId) : ToVector(entry.Position));
  }
}

// The named position type is kept, so a later SetPositionCameraByCar still refers to the last
// named position.
void CameraControl::SetCustomizeCamera(int optionType) {
  CameraControl* self = Instance();
  if (!self) return;
  self->_isCustomize = true;
  for (const CustomizePosition& entry : self->customizePositions) {
    if (entry.OptionType != optionType) continue;
    self->RotatePivot(entry.Rotation);
    self->MoveCamera(ToVector(entry.Position));
  }
}

void CameraControl::ToggleDrag(bool enable) {
  CameraControl* self = Instance();
  if (!self) return;
  if (CameraRotateAround* pivot = self->rotateAroundPivot.get()) pivot->ToggleRayCast(enable);
}

engine::Vector3 CameraControl::GetPositionByCar(const CameraPosition& position, std::string_view carId) {
  // The first match wins, so a second entry for the same car has no effect.
  for (const CameraPositionByCar& byCar : position.CameraPositionByCars)
    if (byCar.CarId == carId) return ToVector(byCar.Position);
  return engine::Vector3::zero();
}

void CameraControl::BeginDragCamera(const engine::PointerEventData& /*data*/) {
  // Orbiting is switched on before the early return, so drags also turn the pivot in the free view
  // and during customisation.
  if (CameraRotateAround* pivot = rotateAroundPivot.get()) pivot->enableRotate = true;
  if (_currentPositionType == static_cast<int>(EPositionType::Drag) || _isCustomize) return;
  // The position type changes before the popup opens. The switch therefore holds even if opening
  // throws, and the next drag returns early above.
  SetPositionCamera(EPositionType::Drag);
  // A drag must not take the scene down when the car view is missing from it.
  try {
    UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::VIEW_CAR);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  }
}

void CameraControl::MoveCamera(engine::Vector3 localPosition) {
  engine::Camera* camera = cam.get();
  if (!camera) return;
  // Runs on real time, so the camera still arrives while the game's time scale is 0.
  tarn::TweenHelper::TweenMoveTime(camera->transform(), localPosition, kMoveSeconds, true, true)
      .SetEase(engine::Ease::InOutCubic);
}

void CameraControl::RotatePivot(const Float3& euler) {
  CameraRotateAround* pivot = rotateAroundPivot.get();
  if (!pivot) return;
  // The orbit has to stop first, or its LateUpdate could steer the pivot against the turn. The
  // next drag start switches it on again.
  pivot->enableRotate = false;
  pivot->RotateTo(euler[0], euler[1], euler[2]);
}

}  // namespace game
