#pragma once
// Test support for the garage camera: the rig as the garage scene lays it out (pivot, camera, drag
// surface and the camera controller with a small position table), built in code.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/garage/camera_control.h"
#include "game/garage/camera_orbit.h"
#include "testsupport/engine_fixture.h"

namespace game::testing {

inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
  if (engine::Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The camera rig: drag surface, pivot with its camera, and (by MakeControl) the controller.
struct CameraRig {
  using Position = CameraControl::CameraPosition;

  CameraRig() {
    engine::GameObject* surfaceObject = engine::GameObject::Create("DragScreen");
    surface = surfaceObject->AddComponent<DragScreen>();
    surface->img = surfaceObject->AddComponent<engine::Image>();

    engine::GameObject* pivotObject = engine::GameObject::Create("Pivot");
    pivotObject->SetActive(false);
    orbit = pivotObject->AddComponent<CameraRotateAround>();
    orbit->dragScreen = surface;
    camera = engine::GameObject::Create("MainCamera", pivotObject->transform())->AddComponent<engine::Camera>();
  }

  // The controller wakes with the table given.
  void MakeControl(std::vector<Position> positions, std::vector<CameraControl::CustomizePosition> customize = {}) {
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->SetActive(false);
    control = rig->AddComponent<CameraControl>();
    control->cam = camera;
    control->rotateAroundPivot = orbit;
    control->dragScreenArea = surface;
    control->cameraPositions = std::move(positions);
    control->customizePositions = std::move(customize);
    rig->SetActive(true);
    orbit->gameObject()->SetActive(true);
  }

  static Position Entry(EPositionType type, CameraControl::Float3 position, CameraControl::Float3 rotation,
                        bool isRotation) {
    Position p;
    p.PositionType = type;
    p.Position = position;
    p.Rotation = rotation;
    p.IsRotation = isRotation;
    return p;
  }

  engine::Vector3 cameraAt() const { return camera->transform()->localPosition(); }
  engine::Vector3 pivotAngles() const { return orbit->transform()->eulerAngles(); }

  DragScreen* surface = nullptr;
  CameraRotateAround* orbit = nullptr;
  engine::Camera* camera = nullptr;
  CameraControl* control = nullptr;
};

// The rig on a screen of odd size, so the pointer's centre is taken in whole pixels.
class GarageCameraTest : public testsupport::EngineTest, public CameraRig {
 protected:
  GarageCameraTest() : CameraRig() {}
  void SetUp() override { engine::Screen::Configure(1081, 721, 320.f); }
};

}  // namespace game::testing
