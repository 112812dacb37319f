#pragma once
// Small components that scenes and templates carry for decoration and upkeep: rotators, timed
// destroyers, spawners, mesh tools and buttons.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {
class Material;
class Prefab;
}

namespace game {

// Turns a rigid body by velocity x 0.7 degrees per second, one physics step at a time.
class RigidbodyRotator : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Rigidbody> rb;
  engine::Vector3 velocity;  // degrees per second

 protected:
  void FixedUpdate() override;

 private:
  engine::Quaternion stepRotation_;
};

// Turns its object every frame after the updates, about its own or the world axes.
class RotateObject : public engine::MonoBehaviour {
 public:
  float rot_speed_x = 0.f;  // degrees per second
  float rot_speed_y = 0.f;
  float rot_speed_z = 0.f;
  bool local = false;
  bool useUnscaledTime = false;

 protected:
  void LateUpdate() override;
};

// Turns its object about its own x axis each physics step.
class BasicTurner : public engine::MonoBehaviour {
 public:
  float speed = 0.f;  // degrees per physics step

 protected:
  void FixedUpdate() override;
};

// Moves its object out by a distance and back, for ever, in eased half-cycles of 1.5 x movingTime.
class PlatformMover : public engine::MonoBehaviour {
 public:
  engine::Vector3 moveDistance;
  float movingTime = 0.f;

 protected:
  void Start() override;
};

// Swings its object to a z angle and back, for ever, three seconds each way.
class HammerMover : public engine::MonoBehaviour {
 public:
  float rotateZ = 0.f;  // degrees

 protected:
  void Start() override;
};

// Destroys its object a set time after it is created.
class TimedDestroyer : public engine::MonoBehaviour {
 public:
  explicit TimedDestroyer(float time = 0.f) : time_(time) {}

 protected:
  void Awake() override;

 private:
  float time_;
};

// The same for objects spawned in numbers.
class TimedDestroyerMultiple : public engine::MonoBehaviour {
 public:
  explicit TimedDestroyerMultiple(float time = 0.f) : time_(time) {}

 protected:
  void Awake() override;

 private:
  float time_;
};

// Asks every frame for its object's destruction half a second later; the first request decides.
class bomsphere : public engine::MonoBehaviour {
 protected:
  void Update() override;
};

// Removes the direct children named with a prefix.
class TemplateSpawner : public engine::MonoBehaviour {
 public:
  TemplateSpawner(std::string startWith = {}, std::string endWith = {})
      : _startWith(std::move(startWith)), _endWith(std::move(endWith)) {}

  const engine::Prefab* template_ = nullptr;  // `template` is a keyword

  void Spawner() {}
  // Collects the direct children whose names start with the prefix, then destroys them at once.
  void Delete();

 private:
  std::string _startWith;
  std::string _endWith;
};

// Creates its template as a child, at its own pose, when it is created.
class InstantiatorOnCreate : public engine::MonoBehaviour {
 public:
  const engine::Prefab* template_ = nullptr;  // `template` is a keyword

 protected:
  void Awake() override;
};

// Builds a terrain mesh from a height map's red channel, at start and when asked to rebuild.
class MeshFromHeightMap : public engine::MonoBehaviour {
 public:
  std::shared_ptr<const engine::Texture2D> HeightMap;
  float MaxHeight = 30.f;
  bool RebuildTerrain = false;
  int VertCount = 0;

  void BuildTerrain();

 protected:
  void Start() override { BuildTerrain(); }
  void Update() override;

 private:
  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<engine::Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<engine::Vector2> uv_;
};

// Switches shadow casting and receiving on the mesh renderers of its object and its children.
class MeshShadowEditor : public engine::MonoBehaviour {
 public:
  bool editCastingShadows = false;
  bool editReceivingShadows = false;
  bool castShadows = false;
  bool receiveShadows = false;
  bool useStart = false;
  bool callManually = false;

  void EditRenderers();

 protected:
  void Awake() override;
  void Start() override;
};

// Kept for scenes that carry it; it changes no layers.
class LayerEditor : public engine::MonoBehaviour {
 public:
  bool useStart = false;
  bool callManually = false;
  int layerNo = 0;

  void EditLayers() {}
};

// Kept for scenes that carry it; it merges nothing.
class FenceMeshMerge : public engine::MonoBehaviour {};

// Kept for scenes that carry it; it does nothing.
class DestroyObjectButton : public engine::MonoBehaviour {};

// An install control with no action.
class InstallButton : public engine::MonoBehaviour {
 public:
  void OnClick() {}
};

// Shows an interstitial, then hides an object and lets time run again.
class DisableObjectButton : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> objectToDisable;

  void OnClick();
};

// Asks the built car to restore its damaged body.
class RepairButton : public engine::MonoBehaviour {
 public:
  void OnClick();
};

// A test component whose instance is never set.
class Testtttt : public engine::MonoBehaviour {
 public:
  // Throws "Not ins!": nothing sets the instance.
  static Testtttt* Ins();
  void A();

 private:
  static inline Testtttt* _ins = nullptr;
};

// A colour picker control: the colour its user has chosen.
class ColorPicker : public engine::MonoBehaviour {
 public:
  engine::Color CurrentColor{1.f, 1.f, 1.f, 1.f};
};

// A test panel that paints a material with a picker's colour.
class testcolorsetter : public engine::MonoBehaviour {
 public:
  engine::Material* mat = nullptr;
  engine::WeakRef<ColorPicker> colorPicker;

  void SetColor();
};

// A test component that tweens its rectangle's anchors.
class Testx : public engine::MonoBehaviour {
 public:
  Testx(engine::Vector2 min = {}, engine::Vector2 max = {}, float duration = 0.f)
      : min(min), max(max), duration(duration) {}

  void Test();

 private:
  engine::Vector2 min;
  engine::Vector2 max;
  float duration;
};

// Points the reflection probe anchor of every mesh renderer below it at a target probe.
class UpdateTargetReflectionProbe : public engine::MonoBehaviour {
 public:
  explicit UpdateTargetReflectionProbe(engine::ReflectionProbe* target = nullptr) : _targetReflectionProbe(target) {}
  void UpdateTarget();

 private:
  engine::WeakRef<engine::ReflectionProbe> _targetReflectionProbe;
};

// Lists particle systems for a scene; walking them each frame changes nothing visible, so it does not.
class ParticleSimulator : public engine::MonoBehaviour {
 public:
  std::vector<engine::WeakRef<engine::ParticleSystem>> ps;
};

}  // namespace game
