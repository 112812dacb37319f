#pragma once
// The garage camera: named positions (home, garage, free view, car reveal) with per-car overrides,
// a position per customisation option, and the switch to the free view on the first drag.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/json/json_fields.h"

namespace engine {
class Camera;
struct PointerEventData;
}  // namespace engine

namespace game {

class CameraRotateAround;
class DragScreen;

// The named camera positions; the numbers are stored in scene data.
enum class EPositionType : std::int32_t { Home = 0, Garage = 1, Drag = 2, Unlock = 3 };

// Moves the one garage camera; every operation is static and acts on the instance created last.
class CameraControl : public engine::MonoBehaviour {
 public:
  using Float3 = std::array<float, 3>;

  // A car's own camera position for a named position.
  struct CameraPositionByCar {
    std::string CarId;
    Float3 Position{};
    // The choices for CarId: every catalogue car id, in catalogue order.
    static std::vector<std::string> GetAllCarOption();
    TARN_JSON_FIELDS(CarId, Position)
  };

  // One entry of a named position: the camera's local position and the pivot's Euler angles.
  struct CameraPosition {
    EPositionType PositionType = EPositionType::Home;
    Float3 Position{};
    Float3 Rotation{};
    bool IsRotation = false;
    std::vector<CameraPositionByCar> CameraPositionByCars;
    bool IsCarPosition = false;
    TARN_JSON_FIELDS(PositionType, Position, Rotation, IsRotation, CameraPositionByCars, IsCarPosition)
  };

  // The camera for one customisation option type.
  struct CustomizePosition {
    int OptionType = 0;
    Float3 Position{};
    Float3 Rotation{};
    TARN_JSON_FIELDS(OptionType, Position, Rotation)
  };

  // The garage controller's object; the camera does not use it.
  engine::WeakRef<engine::GameObject> homeGarage;
  engine::WeakRef<engine::Camera> cam;
  engine::WeakRef<CameraRotateAround> rotateAroundPivot;
  std::vector<CustomizePosition> customizePositions;
  std::vector<CameraPosition> cameraPositions;
  engine::WeakRef<DragScreen> dragScreenArea;

  // Every move takes 1 s of real time.
  static constexpr float kMoveSeconds = 1.f;

  // Animated move to a named position; ends customisation mode.
  static void SetPositionCamera(int positionType);
  static void SetPositionCamera(EPositionType positionType) { SetPositionCamera(static_cast<int>(positionType)); }
  // Immediate placement at a named position.
  static void ForcePositionCamera(int positionType);
  static void ForcePositionCamera(EPositionType positionType) { ForcePositionCamera(static_cast<int>(positionType)); }
  // Animated move to the current named position as it is for that car.
  static void SetPositionCameraByCar(std::string_view carId);
  // Animated move to the position of a customisation option type; starts customisation mode.
  static void SetCustomizeCamera(int optionType);
  // Shows or hides the drag surface.
  static void ToggleDrag(bool enable);
  // The car's override of the position; the origin when the car has none.
  static engine::Vector3 GetPositionByCar(const CameraPosition& position, std::string_view carId);

  // The instance, or nullptr.
  static CameraControl* Instance();
  int currentPositionType() const { return _currentPositionType; }
  bool isCustomize() const { return _isCustomize; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BeginDragCamera(const engine::PointerEventData& data);
  void MoveCamera(engine::Vector3 localPosition);
  void RotatePivot(const Float3& euler);

  bool _isCustomize = false;
  int _currentPositionType = 0;
};

}  // namespace game
