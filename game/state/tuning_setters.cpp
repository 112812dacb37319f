/*
 * Turns the tuning screens' sliders and colour panels into changes on the player's car. Dragging
 * in TuningColorSetter moves a thumb, updates a colour held as hue, saturation and brightness, and
 * ApplyColor writes it to the materials chosen by paintingType before telling the colour
 * receivers. WindowTransparencySetter feeds the alpha that ApplyColor uses for windows and vinyls.
 * TuningStanceSetter passes camber and height to TheManager each frame and can set its sliders
 * back from the car, while ExhaustParticleSpawner adds exhaust puffs outside the garage and shop
 * scenes.
 */
#include "game/state/tuning_setters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "engine/core/input.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// The main gloss is scaled down by softnessMultiplier while the reflection gloss takes the
// softness as it is: with a multiplier of 0.92, softness 0.5 gives 0.46 and 0.5.
void SetMaterialFloats(engine::Material* material, float softness, float metallic) {
  if (!material) return;
  material->SetFloat("_Glossiness", TheManager::softnessMultiplier * softness);
  material->SetFloat("_ReflectionGlossiness", softness);
  material->SetFloat("_Metallic", metallic);
}

void SetMainColor(engine::Material* material, engine::Color color) {
  if (material) material->set_color(color);
}

// Built anew on each call, so it reflects the parts fitted at that moment. Entries may be null;
// SetMainColor and SetMaterialFloats skip those.
std::array<engine::Material*, 4> BodyMaterials() {
  return {TheManager::carMainMaterial(), TheManager::hoodMat, TheManager::roofMat, TheManager::spoilerMat};
}

}  // namespace

// The strongest channel picks a third of the colour circle (offset 0, 2 or 4) and the other two
// place the hue within it. Orange (1, 0.5, 0) gives 0.5 / 6 = 0.083 with saturation and brightness
// 1. A grey has no spread, so its hue stays 0.
HSBColor HSBColor::FromColor(engine::Color c) {
  HSBColor out{0.f, 0.f, 0.f, c.a};
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  // Black leaves here with its alpha kept, since the saturation below divides by max.
  if (max <= 0.f) return out;
  const float dif = max - min;
  if (dif > 0.f) {
    float hue;
    if (max == c.r) {
      hue = (c.g - c.b) / dif;
    } else if (max == c.g) {
      hue = (c.b - c.r) / dif + 2.f;
    } else {
      hue = (c.r - c.g) / dif + 4.f;
    }
    hue /= 6.f;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.083, which becomes 0.917.
    if (hue < 0.f) hue += 1.f;
    out.h = hue;
  }
  out.s = dif / max;
  out.b = max;
  return out;
}

// Reverses FromColor: hue 0.083 at full saturation and brightness lands in sector 0 with f = 0.5,
// so t = 0.5 and the result is (1, 0.5, 0) again.
engine::Color HSBColor::ToColor() const {
  if (s <= 0.f) return {b, b, b, a};
  // Negative hues count as 0 and whole turns are dropped, so the sector stays below 6 and the
  // default branch stands for sector 5.
  const float sector = std::fmod(std::max(h, 0.f), 1.f) * 6.f;
  const int index = static_cast<int>(sector);
  const float f = sector - static_cast<float>(index);
  const float p = b * (1.f - s);
  const float q = b * (1.f - s * f);
  const float t = b * (1.f - s * (1.f - f));
  // A hue of exactly 1 wraps to red, as 0 does.
  switch (index) {
    case 0:
      return {b, t, p, a};
    case 1:
      return {q, b, p, a};
    case 2:
      return {p, b, t, a};
    case 3:
      return {p, q, b, a};
    case 4:
      return {t, p, b, a};
    default:
      return {b, p, q, a};
  }
}

// Just the hue matters here, because SetHue paints the background at full saturation and
// brightness.
void ColorSaturationBrightnessPicker::SetColor(float hue, float /*saturation*/, float /*brightness*/, float /*alpha*/) {
  SetHue(hue);
}

void ColorSaturationBrightnessPicker::SetHue(float hue) {
  if (backgroundMaterial) backgroundMaterial->SetColor("_Color", HSBColor{hue, 1.f, 1.f, 1.f}.ToColor());
}

// Loads colorToSet into the working colour and moves the thumbs to match, without painting the
// car. A track from x = 10 to 30 with hue 0.25 puts the thumb at 15. Saturation runs along x and
// brightness along y.
void TuningColorSetter::SetThumpPositions() {
  color = HSBColor::FromColor(colorToSet);
  if (thumb && startPos && endPos) {
    engine::Vector3 p = thumb->position();
    p.x = startPos->position().x + color.h * (endPos->position().x - startPos->position().x);
    thumb->set_position(p);
  }
  if (thumbSaturation && startPosSaturation && endPosSaturation) {
    const engine::Vector3 start = startPosSaturation->position();
    const engine::Vector3 end = endPosSaturation->position();
    thumbSaturation->set_position(
        {start.x + color.s * (end.x - start.x), start.y + (end.y - start.y) * color.b, thumbSaturation->position().z});
  }
  if (colorPicker) colorPicker->SetColor(color.h, color.s, color.b, color.a);
}

// An unknown paintingType paints nothing, but the receivers are still told. The two metallic types
// write colorToSet as it is, while the others use the working colour.
void TuningColorSetter::ApplyColor() {
  if (paintingType == "fullBody") {
    for (engine::Material* m : BodyMaterials()) SetMainColor(m, color.ToColor());
    for (engine::Material* m : BodyMaterials()) SetMaterialFloats(m, softness, metallic);
  } else if (paintingType == "singlePart") {
    SetMainColor(materialToSet, color.ToColor());
    SetMaterialFloats(materialToSet, softness, metallic);
  } else if (paintingType == "windows") {
    // The alpha is stored in the working colour itself, so the receivers below get it too.
    color.a = transparency;
    SetMainColor(TheManager::windowMat, color.ToColor());
    SetMainColor(TheManager::sideBackWindowMat, color.ToColor());
  } else if (paintingType == "vinyl") {
    color.a = transparency;
    // A vinyl tints the overlay and leaves the main colour alone; the spoiler takes no part in it.
    for (engine::Material* m : {TheManager::carMainMaterial(), TheManager::hoodMat, TheManager::roofMat})
      if (m) m->SetColor("_OverlayColor", color.ToColor());
  } else if (paintingType == "metallicFull") {
    for (engine::Material* m : BodyMaterials()) SetMainColor(m, colorToSet);
    for (engine::Material* m : BodyMaterials()) SetMaterialFloats(m, softness, metallic);
  } else if (paintingType == "metallicSingle") {
    SetMainColor(materialToSet, colorToSet);
    SetMaterialFloats(materialToSet, softness, metallic);
  } else if (paintingType == "carLed") {
    SetMainColor(materialToSet, color.ToColor());
  }

  // Searching from the parent lets siblings of this object hear about the change as well.
  engine::Transform* parent = transform()->parent();
  engine::GameObject* top = parent ? parent->gameObject() : gameObject();
  for (IColorChangeReceiver* receiver : top->GetComponentsInChildren<IColorChangeReceiver>())
    receiver->OnColorChange(color);
}

void TuningColorSetter::SetHue(float hue) {
  color.h = hue;
  ApplyColor();
}

void TuningColorSetter::SetSaturationBrightness(float sb_x, float sb_y) {
  color.s = sb_x;
  color.b = sb_y;
  ApplyColor();
}

void TuningColorSetter::OnSetHueDown() {
  draggingHue = true;
  // The length is signed. On a track running from 30 down to 10 it is -20, and x = 25 still gives
  // -5 / -20 = 0.25 in Update.
  if (startPos && endPos) distance = endPos->position().x - startPos->position().x;
}

// Returns false and leaves world untouched when there is no camera, so the caller must check the
// result before using the point.
bool TuningColorSetter::PointerOnPanel(engine::Vector3& world) {
  engine::Camera* camera = cameraUI.get();
  if (!camera) return false;
  engine::Vector3 screen = engine::Input::mousePosition();
  // The panel lies at the thumbs' depth in front of the camera.
  const engine::Transform* reference = thumb ? thumb.get() : transform();
  screen.z = reference->position().z - camera->transform()->position().z;
  world = camera->ScreenToWorldPoint(screen);
  mousePosition = {world.x, world.y};
  mousePos = world.x;
  return true;
}

void TuningColorSetter::Update() {
  if (!draggingHue && !draggingSaturationBrightness) return;
  engine::Vector3 pointer;
  if (!PointerOnPanel(pointer)) return;

  if (draggingHue && thumb && startPos && endPos) {
    const float startX = startPos->position().x;
    const float endX = endPos->position().x;
    // The ends are sorted because std::clamp requires its lower bound not to exceed the upper, and
    // a track may run right to left.
    const float x = std::clamp(pointer.x, std::min(startX, endX), std::max(startX, endX));
    engine::Vector3 p = thumb->position();
    p.x = x;
    thumb->set_position(p);
    // A slider with no length has only one hue to give.
    color.h = distance != 0.f ? std::clamp((x - startX) / distance, 0.f, 1.f) : 0.f;
    ApplyColor();
    // The saturation branch has no such call, as the picker's background depends on the hue alone.
    if (colorPicker) colorPicker->SetHue(color.h);
  }

  if (draggingSaturationBrightness && thumbSaturation && startPosSaturation && endPosSaturation) {
    const engine::Vector3 start = startPosSaturation->position();
    const engine::Vector3 end = endPosSaturation->position();
    const float xShare = engine::Mathf::InverseLerp(start.x, end.x, pointer.x);
    const float yShare = engine::Mathf::InverseLerp(start.y, end.y, pointer.y);
    thumbSaturation->set_position({std::clamp(pointer.x, std::min(start.x, end.x), std::max(start.x, end.x)),
                                   std::clamp(pointer.y, std::min(start.y, end.y), std::max(start.y, end.y)),
                                   thumbSaturation->position().z});
    color.s = xShare;
    color.b = yShare;
    ApplyColor();
  }
}

// A slider assigned beforehand is kept; otherwise one on the same object is used. The callback
// holds this, so its subscription is stored with the component.
void WindowTransparencySetter::Awake() {
  if (!slider) slider = GetComponent<engine::Slider>();
  if (slider)
    sliderSubscription_ = slider->onValueChanged().Subscribe([this](float) { UpdateTransparencyValue(); });
}

void WindowTransparencySetter::UpdateTransparencyValue() {
  // Dividing by 1.1 keeps a slider value of 1 at about 0.91. The car is not repainted here; the
  // new value shows at the next ApplyColor.
  if (slider && tcs) tcs->transparency = slider->value() / 1.1f;
}

void TuningStanceSetter::Update() {
  if (!camberSlider || !heightSlider) return;
  camberValue = camberSlider->fillAmount() * camberMultiplier;
  // A fill of 0 to 1 maps to 0.02 to 0.22, so 0.5 gives 0.12. UpdateSliders inverts this, and the
  // two must change together.
  heightValue = heightSlider->fillAmount() / 5.f + 0.02f;
  TheManager::SetSuspension(camberValue, heightValue);
}

// Reads the front left wheel as the measure for the whole car: a suspension distance of 0.12 gives
// (0.12 - 0.02) x 5 = 0.5. Since Update keeps pushing the slider values, sliders that do not match
// the car would overwrite its stance.
void TuningStanceSetter::UpdateSliders() {
  VehicleController* controller = TheManager::vehicle_controller.get();
  VehicleWheel* frontLeft = controller ? controller->FrontLeftWheelCollider.get() : nullptr;
  if (!frontLeft) return;
  // A multiplier of 0 would divide by zero, so the camber slider is then left as it is.
  if (camberSlider && camberMultiplier != 0.f) camberSlider->set_fillAmount(frontLeft->camber / camberMultiplier);
  if (heightSlider)
    if (const engine::WheelCollider* collider = frontLeft->wheelCollider())
      heightSlider->set_fillAmount((collider->suspensionDistance - 0.02f) * 5.f);
}

void ExhaustParticleSpawner::SpawnParticle() {
  const std::string scene = engine::SceneManager::GetActiveScene().name();
  // Scenes are matched by name, so renaming one of them means changing it here too.
  if (scene == "TuningShop" || scene == "CarShop" || scene == "MainGarage") return;
  VehicleController* controller = TheManager::vehicle_controller.get();
  engine::GameObject* chassis = controller ? controller->chassis.get() : nullptr;
  if (!exhaustParticle || !chassis) return;
  engine::GameObject* puff = engine::Instantiate(exhaustParticle);
  if (!puff) return;
  // The puff takes the spawner's place and direction first and then becomes a child of the
  // chassis, so that it moves along with the car.
  puff->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
  puff->transform()->SetParent(chassis->transform());
}

}  // namespace game
