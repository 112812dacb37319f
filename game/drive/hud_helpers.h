#pragma once
// Small behaviours of the drive scene: HUD elements, minimap, mirror and GPS cameras and world markers
// kept in step with the car, a few props, and the recovery button that lifts a stuck car.

#include <string>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Canvas;
class Graphic;
class Image;
class Material;
class Rigidbody;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

// A minimap object that follows the car over the ground, and optionally its heading.
class MiniMapObjectFollow : public engine::MonoBehaviour {
 public:
  bool IsPosition = true;
  bool IsRotation = false;

 protected:
  void Update() override;
};

// A minimap needle: keeps its own pitch and yaw and rolls with the car's heading.
class MinimapRotator : public engine::MonoBehaviour {
 protected:
  void Update() override;
};

// The rear-view mirror's camera: follows its target and lights the mirror while it runs.
class MirrorCam : public engine::MonoBehaviour {
 public:
  // The material asset's name; looked up at each use, as the asset cache may be renewed.
  std::string RearViewMaterial;
  engine::Color RearViewOffColor{0.f, 0.f, 0.f, 1.f};
  engine::Color RearViewOnColor{0.5f, 0.5f, 0.5f, 1.f};
  engine::WeakRef<engine::Camera> camera;
  engine::WeakRef<engine::Transform> mirrorTarget;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

// The GPS map's camera: moves its transform to the map target and lights the map while it runs.
class GpsCam : public engine::MonoBehaviour {
 public:
  std::string MiniMapMaterial;  // the material asset's name
  engine::Color MiniMapOffColor{0.f, 0.f, 0.f, 1.f};
  engine::Color MiniMapOnColor{0.5f, 0.5f, 0.5f, 1.f};
  // The transform moved to the map target's pose (the engine's own transform() is the object's).
  engine::WeakRef<engine::Transform> transformToMove;
  engine::WeakRef<engine::Transform> mapTarget;
  engine::WeakRef<engine::Camera> camera;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

// An arrow above the car that points at a target.
class NavArrow : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> target;
  engine::WeakRef<engine::Transform> carTransform;
  engine::Vector3 above{0.f, 2.f, 0.f};

 protected:
  void LateUpdate() override;
};

// A checkpoint's beam and distance label, growing with the distance so that far ones stay visible.
class CheckPointOverLay : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::SpriteRenderer> _line;
  engine::WeakRef<engine::Text> _distanceTxt;
  engine::Vector3 _cachePosition, _cacheScale, _cacheLineScale;
  engine::Vector2 _cacheTextureScale;

  void UpdateRendererFade(float distance) { (void)distance; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The whole metres last written to the label, so the text is formatted only when they change.
  int shownMetres_ = 0;
  const engine::Text* shownOn_ = nullptr;
};

// An event's info sign, raised with the distance to the car.
class EventInfoOverLay : public engine::MonoBehaviour {
 public:
  engine::Vector3 _cachePosition, _cacheScale;
  engine::Vector3 _cacheLineScale;
  engine::Vector2 _cacheTextureScale;

 protected:
  void Awake() override;
  void Update() override;
};

// Gives one camera the field of view of another every frame.
class FollowFieldOfView : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Camera> _follow;
  engine::WeakRef<engine::Camera> _camera;

 protected:
  void Update() override;
};

// A canvas drawn with the driving camera.
class CanvasVehicleCamera : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Canvas> _canvas;

 protected:
  void Start() override;
};

// Moves its object onto the car when it first runs.
class TeleportToCar : public engine::MonoBehaviour {
 protected:
  void Start() override;
};

// Empties an image's fill over a set time.
class SliderDecreaseValueOverTime : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Image> slider;
  float time = 1.f;

 protected:
  void Update() override;
};

// Fades its widget in from transparent over a set time.
class AlphaFaderClose : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Graphic> widget;
  float value = 0.f;
  float duration = 1.f;

 protected:
  void Awake() override;
  void Update() override;
};

// Shows an object only while the driving camera is near.
class DistanceDisableObject : public engine::MonoBehaviour {
 public:
  float distance = 100.f;
  engine::WeakRef<engine::GameObject> objectToDisable;

 protected:
  void Update() override;
};

// The car's body as pushed by contacts; the contacts themselves do nothing.
class CarPushCollision : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Rigidbody> rb;

 protected:
  void Start() override;
};

// Makes the props the car runs into movable.
class propcollision : public engine::MonoBehaviour {
 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;
};

// The recovery button: lifts a stuck car 2 m up and 2 m ahead behind an interstitial, and keeps a
// recent pose of the car moving fast on the ground.
class CarReplay : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<engine::Transform> _carStartPosition;
  float _durationSaveReplay = 5.f;
  engine::Vector3 _replayPosition;
  engine::Quaternion _replayRotation;
  float _time = 0.f;

  void ReplayCar();
  // The recovery button's tap.
  void OnPointerClick(const engine::PointerEventData& data) override;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
