#pragma once
// The garage's tuning panels and the exhaust spawner: paint colour from hue, saturation and
// brightness onto the shared car materials, and exhaust puffs on the driven car.

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {
class Material;
class Prefab;
}  // namespace engine

namespace game {

// A colour as hue, saturation, brightness and alpha, each 0 to 1.
struct HSBColor {
  float h = 0.f, s = 0.f, b = 0.f, a = 1.f;

  static HSBColor FromColor(engine::Color color);
  engine::Color ToColor() const;
};

// Implemented by components that follow a paint panel's colour.
class IColorChangeReceiver {
 public:
  virtual ~IColorChangeReceiver() = default;
  virtual void OnColorChange(const HSBColor& color) = 0;
};

// Shows the fully saturated colour of a hue behind the saturation and brightness square.
class ColorSaturationBrightnessPicker : public engine::MonoBehaviour {
 public:
  engine::Material* backgroundMaterial = nullptr;

  void SetColor(float hue, float saturation, float brightness, float alpha);
  void SetHue(float hue);
};

// A paint panel: a hue slider and a saturation and brightness square that paint the chosen kind of
// car material.
class TuningColorSetter : public engine::MonoBehaviour {
 public:
  engine::Color colorToSet;
  std::string paintingType;  // "fullBody", "singlePart", "windows", "vinyl", "metallicFull", ...
  engine::Material* materialToSet = nullptr;
  HSBColor color;
  float transparency = 0.f;
  float softness = 0.f;
  float metallic = 0.f;

  engine::WeakRef<engine::Transform> thumb;
  engine::WeakRef<engine::Transform> startPos;
  engine::WeakRef<engine::Transform> endPos;
  float distance = 0.f;
  engine::WeakRef<engine::Transform> thumbSaturation;
  engine::WeakRef<engine::Transform> startPosSaturation;
  engine::WeakRef<engine::Transform> endPosSaturation;
  float mousePos = 0.f;
  engine::Vector2 mousePosition;
  engine::WeakRef<engine::Camera> cameraUI;
  bool draggingHue = false;
  bool draggingSaturationBrightness = false;
  engine::WeakRef<ColorSaturationBrightnessPicker> colorPicker;

  // Puts both thumbs and the picker where colorToSet lies.
  void SetThumpPositions();
  // Paints by paintingType, then tells the parent object and all its children "OnColorChange".
  void ApplyColor();
  void SetHue(float hue);
  void SetSaturationBrightness(float sb_x, float sb_y);
  void OnSetHueDown();
  void OnSetHueUp() { draggingHue = false; }
  void OnSetSaturationBrightnessDown() { draggingSaturationBrightness = true; }
  void OnSetSaturationBrightnessUp() { draggingSaturationBrightness = false; }

 protected:
  // Follows the pointer while a thumb is held.
  void Update() override;

 private:
  // The pointer on the UI camera's world plane; false without a camera.
  bool PointerOnPanel(engine::Vector3& world);
};

// The window tint slider: it sets how see-through the paint panel makes the windows.
class WindowTransparencySetter : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Slider> slider;  // the slider on this object when left empty
  engine::WeakRef<TuningColorSetter> tcs;

  void UpdateTransparencyValue();

 protected:
  void Awake() override;

 private:
  engine::Subscription sliderSubscription_;
};

// The stance panel: two filled bars that set the wheels' camber and the ride height every frame.
class TuningStanceSetter : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Image> heightSlider;
  engine::WeakRef<engine::Image> camberSlider;
  float camberMultiplier = 15.f;
  float camberValue = 0.f;
  float heightValue = 0.f;

  // Sets both bars from the built car's front-left wheel, so opening the panel changes nothing.
  void UpdateSliders();

 protected:
  void Update() override;
};

// Puffs exhaust from the car's exhaust pipe outside the garage scenes.
class ExhaustParticleSpawner : public engine::MonoBehaviour {
 public:
  const engine::Prefab* exhaustParticle = nullptr;

  void SpawnParticle();
};

}  // namespace game
