/*
 * Exercises the components that change a car's look and stance: flare dimmers, colour conversion,
 * the paint panel, the window tint slider, the stance bars and the exhaust puffs. The fixtures
 * build a small scene, wire it together through component pointers and the static fields of
 * TheManager, then drive it either by calling setters directly or by Step, which runs one frame.
 * Results are read back from flares, materials, wheels and colour listeners. The statics are
 * filled before the first Step or setter call, since the components find their targets there. The
 * drag fixture builds on the paint fixture and adds a camera and a simulated pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/statics.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/lens_flare_dimmers.h"
#include "game/state/the_manager.h"
#include "game/state/tuning_setters.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Holds a camera and a pivot, both left at the origin, so a test controls the distance between
// them by moving just one. The camera is handed over through TheManager; the pivot is assigned per
// test, because each dimmer class has its own static one.
class LensFlareDimmerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    camera = GameObject::Create("Camera")->transform();
    TheManager::cameraPosition = camera;
    pivot = GameObject::Create("Pivot")->transform();
  }

  template <class Dimmer>
  engine::LensFlare* Flare(float brightness) {
    // The brightness is set before the dimmer is added, so the dimmer can take it as the full
    // strength to fade from.
    GameObject* light = GameObject::Create("Flare");
    auto* flare = light->AddComponent<engine::LensFlare>();
    flare->brightness = brightness;
    light->AddComponent<Dimmer>();
    return flare;
  }

  engine::Transform* camera = nullptr;
  engine::Transform* pivot = nullptr;
};

TEST_F(LensFlareDimmerTest, RearFlaresFadeWithTheSquaredDistance) {
  RearLensFlare::pivot = pivot;
  engine::LensFlare* flare = Flare<RearLensFlare>(1.f);
  // The loss is the squared distance over 70: at 7 units 49 / 70 = 0.7 leaves 0.3, and at 9 units
  // 81 / 70 is more than 1, so the result stops at 0 instead of going negative.
  const struct { float distance, brightness; } cases[] = {{0.f, 1.f}, {7.f, 0.3f}, {9.f, 0.f}, {30.f, 0.f}};
  for (const auto& c : cases) {
    camera->set_position({0.f, 0.f, c.distance});
    Step();
    EXPECT_NEAR(flare->brightness, c.brightness, 1e-5f) << c.distance;
  }
}

TEST_F(LensFlareDimmerTest, HeadFlaresAlsoTakeTheCarsHeadLensStrength) {
  FrontLens::pivot = pivot;
  TheManager::currentHeadLensFlareStrenght = 0.5f;
  engine::LensFlare* flare = Flare<FrontLens>(0.8f);
  // With the camera on the pivot nothing is lost to distance, so only the strength factor shows:
  // 0.8 * 0.5 = 0.4.
  Step();
  EXPECT_FLOAT_EQ(flare->brightness, 0.4f);
  camera->set_position({7.f, 0.f, 0.f});
  Step();
  // The distance loss comes off before the strength is applied, giving 0.05. It also starts again
  // from 0.8 and not from the 0.4 written a frame earlier, so the dimming does not build up from
  // frame to frame.
  EXPECT_NEAR(flare->brightness, (0.8f - 0.7f) * 0.5f, 1e-5f);
}

TEST_F(LensFlareDimmerTest, EachClassFollowsItsOwnSharedPivot) {
  engine::Transform* rearPivot = GameObject::Create("RearPivot")->transform();
  // The camera stays at the origin, 0 units from the head pivot and 7 from the rear one. If the
  // two classes shared a pivot, both flares would end at the same brightness.
  rearPivot->set_position({0.f, 0.f, 7.f});
  FrontLens::pivot = pivot;
  RearLensFlare::pivot = rearPivot;
  TheManager::currentHeadLensFlareStrenght = 1.f;
  engine::LensFlare* head = Flare<FrontLens>(1.f);
  engine::LensFlare* rear = Flare<RearLensFlare>(1.f);
  Step();
  EXPECT_FLOAT_EQ(head->brightness, 1.f);
  EXPECT_NEAR(rear->brightness, 0.3f, 1e-5f);
}

TEST(HSBColorTest, ConvertsBothWays) {
  // Hue is a fraction of the colour circle, so green is 1/3 and blue 2/3. For (0.5, 0.25, 0) the
  // brightness is the largest channel, 0.5, and the hue is (0.25 / 0.5) / 6 = 1/12. Greys and
  // black have no hue, and the conversion must give 0 for hue and saturation there instead of
  // dividing by zero.
  const struct {
    Color rgb;
    float h, s, b;
  } cases[] = {{{1.f, 0.f, 0.f, 1.f}, 0.f, 1.f, 1.f},        {{0.f, 1.f, 0.f, 1.f}, 1.f / 3.f, 1.f, 1.f},
               {{0.f, 0.f, 1.f, 0.5f}, 2.f / 3.f, 1.f, 1.f}, {{0.5f, 0.5f, 0.5f, 1.f}, 0.f, 0.f, 0.5f},
               {{1.f, 0.f, 1.f, 1.f}, 5.f / 6.f, 1.f, 1.f},  {{0.5f, 0.25f, 0.f, 1.f}, 1.f / 12.f, 1.f, 0.5f},
               {{0.f, 0.f, 0.f, 1.f}, 0.f, 0.f, 0.f}};
  for (const auto& c : cases) {
    const HSBColor hsb = HSBColor::FromColor(c.rgb);
    EXPECT_NEAR(hsb.h, c.h, 1e-6f);
    EXPECT_NEAR(hsb.s, c.s, 1e-6f);
    EXPECT_NEAR(hsb.b, c.b, 1e-6f);
    // Alpha is carried over untouched, hence the exact comparison; the blue case uses 0.5 to show
    // it.
    EXPECT_EQ(hsb.a, c.rgb.a);
    const Color back = hsb.ToColor();
    EXPECT_NEAR(back.r, c.rgb.r, 1e-6f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-6f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-6f);
  }
  EXPECT_EQ((HSBColor{1.f, 1.f, 1.f, 1.f}.ToColor()), Color(1.f, 0.f, 0.f, 1.f)) << "hue 1 is red again";
}

// Collects the colours a paint panel announces.
class ColorListener : public engine::MonoBehaviour, public IColorChangeReceiver {
 public:
  // Stores a copy of the colour, so the length of the list tells how many announcements were made.
  void OnColorChange(const HSBColor& color) override { heard.push_back(color); }
  std::vector<HSBColor> heard;
};

// Builds a paint panel with the setter and one listener as children and a second listener on the
// panel itself, which lets tests see how far an announcement travels. The fixture owns the
// materials; TheManager and the setter only get raw pointers to them.
class TuningColorSetterTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The references make the loop assign the pointer members themselves; looping over plain
    // pointer values would leave the members null.
    for (engine::Material*& m :
         {std::ref(body), std::ref(spoiler), std::ref(window), std::ref(sideWindow), std::ref(part)})
      m = materials.emplace_back(std::make_unique<engine::Material>()).get();
    // The main, hood and roof slots share one material, so checking body and spoiler covers the
    // four body slots.
    TheManager::set_carMainMaterial(body);
    TheManager::hoodMat = body;
    TheManager::roofMat = body;
    TheManager::spoilerMat = spoiler;
    TheManager::windowMat = window;
    TheManager::sideBackWindowMat = sideWindow;

    GameObject* panel = GameObject::Create("Panel");
    setter = GameObject::Create("Setter", panel->transform())->AddComponent<TuningColorSetter>();
    sibling = GameObject::Create("Preview", panel->transform())->AddComponent<ColorListener>();
    parentListener = panel->AddComponent<ColorListener>();
    setter->materialToSet = part;
    setter->color = {0.f, 1.f, 1.f, 1.f};  // red
    setter->softness = 0.5f;
    setter->metallic = 0.25f;
    setter->transparency = 0.4f;
  }

  std::vector<std::unique_ptr<engine::Material>> materials;
  engine::Material *body = nullptr, *spoiler = nullptr, *window = nullptr, *sideWindow = nullptr, *part = nullptr;
  TuningColorSetter* setter = nullptr;
  ColorListener* sibling = nullptr;
  ColorListener* parentListener = nullptr;
};

TEST_F(TuningColorSetterTest, FullBodyPaintsTheFourBodyMaterialsWithTheirFinish) {
  setter->paintingType = "fullBody";
  setter->ApplyColor();
  for (engine::Material* m : {body, spoiler}) {
    EXPECT_EQ(m->color(), Color(1.f, 0.f, 0.f, 1.f));
    // Gloss is scaled by 0.92, so softness 0.5 gives 0.46, while the reflection gloss takes the
    // softness unscaled.
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.92f * 0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_ReflectionGlossiness"), 0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.25f);
  }
  // The single-part material must stay untouched by a full body paint; having no colour at all
  // proves nothing was written to it.
  EXPECT_FALSE(part->HasColor("_Color"));
}

TEST_F(TuningColorSetterTest, EachPaintingTypeReachesItsMaterials) {
  // The preset is blue while the panel's own colour is red, so a result tells which of the two a
  // painting type used.
  setter->colorToSet = Color(0.f, 0.f, 1.f, 1.f);
  setter->paintingType = "windows";
  setter->ApplyColor();
  // Windows take their alpha from the transparency, 0.4. The step order matters: the panel's
  // colour keeps that alpha, which is why the later vinyl and carLed checks expect 0.4 as well.
  EXPECT_EQ(window->color(), Color(1.f, 0.f, 0.f, 0.4f));
  EXPECT_EQ(sideWindow->color(), Color(1.f, 0.f, 0.f, 0.4f));
  EXPECT_EQ(setter->color.a, 0.4f) << "the panel keeps the window alpha";

  setter->paintingType = "vinyl";
  setter->ApplyColor();
  EXPECT_EQ(body->GetColor("_OverlayColor"), Color(1.f, 0.f, 0.f, 0.4f));

  setter->paintingType = "metallicSingle";
  setter->ApplyColor();
  EXPECT_EQ(part->color(), Color(0.f, 0.f, 1.f, 1.f)) << "metallic paint uses the preset colour, not the panel's";
  EXPECT_FLOAT_EQ(part->GetFloat("_Metallic"), 0.25f);

  setter->paintingType = "carLed";
  setter->ApplyColor();
  EXPECT_EQ(part->color(), Color(1.f, 0.f, 0.f, 0.4f));
}

TEST_F(TuningColorSetterTest, UnknownTypesOnlyAnnounceTheColour) {
  // The name matches no painting type, even though a roof material is set, so no material changes
  // but the listeners are still told.
  setter->paintingType = "roof";
  setter->ApplyColor();
  EXPECT_FALSE(body->HasColor("_Color"));
  EXPECT_FALSE(part->HasColor("_Color"));
  EXPECT_EQ(sibling->heard.size(), 1u);
  EXPECT_EQ(parentListener->heard.size(), 1u) << "the parent object hears it too";
}

TEST_F(TuningColorSetterTest, HueAndSquareSettersRepaint) {
  setter->paintingType = "singlePart";
  // Only the hue moves; saturation and brightness stay at 1 from the fixture, so a third of the
  // circle gives pure green.
  setter->SetHue(1.f / 3.f);
  EXPECT_EQ(part->color(), Color(0.f, 1.f, 0.f, 1.f));
  // At saturation 0 the hue has no effect and the three channels equal the brightness. The two
  // setter calls make one announcement each, hence the count of 2 below.
  setter->SetSaturationBrightness(0.f, 0.5f);
  EXPECT_EQ(part->color(), Color(0.5f, 0.5f, 0.5f, 1.f));
  EXPECT_EQ(sibling->heard.size(), 2u);
}

TEST_F(TuningColorSetterTest, ThumbsMoveToThePresetColour) {
  auto place = [](const char* name, Vector3 p) {
    engine::Transform* t = GameObject::Create(name)->transform();
    t->set_position(p);
    return t;
  };
  setter->startPos = place("HueStart", {0.f, 0.f, 0.f});
  setter->endPos = place("HueEnd", {6.f, 0.f, 0.f});
  // The thumbs start with odd values on the axes their control does not use, so the checks can
  // show that those coordinates survive the move.
  setter->thumb = place("HueThumb", {0.f, 3.f, 1.f});
  setter->startPosSaturation = place("SquareStart", {10.f, 0.f, 0.f});
  setter->endPosSaturation = place("SquareEnd", {12.f, 4.f, 0.f});
  setter->thumbSaturation = place("SquareThumb", {0.f, 0.f, 2.f});
  auto* picker = GameObject::Create("Picker")->AddComponent<ColorSaturationBrightnessPicker>();
  engine::Material background;
  picker->backgroundMaterial = &background;
  setter->colorPicker = picker;

  setter->colorToSet = Color(0.5f, 0.25f, 0.f, 1.f);  // hue 1/12, saturation 1, brightness 0.5
  setter->SetThumpPositions();
  const Vector3 hueThumb = setter->thumb->position();
  // Hue 1/12 along a slider of length 6 is x = 0.5.
  EXPECT_FLOAT_EQ(hueThumb.x, 0.5f);
  EXPECT_EQ(hueThumb.y, 3.f);
  const Vector3 square = setter->thumbSaturation->position();
  // Saturation runs along x and brightness along y: 10 + 1 * 2 = 12 and 0 + 0.5 * 4 = 2.
  EXPECT_FLOAT_EQ(square.x, 12.f);
  EXPECT_FLOAT_EQ(square.y, 2.f);
  EXPECT_EQ(square.z, 2.f);
  // The picker background shows the hue at full saturation and brightness, so 1/12 gives (1, 0.5,
  // 0) and not the darker preset.
  const Color shown = background.GetColor("_Color");
  EXPECT_NEAR(shown.r, 1.f, 1e-6f);
  EXPECT_NEAR(shown.g, 0.5f, 1e-6f);
  EXPECT_NEAR(shown.b, 0.f, 1e-6f);

  setter->OnSetHueDown();
  EXPECT_TRUE(setter->draggingHue);
  // Pressing the slider measures its length from start to end, here 6, which turns a pointer
  // position into a hue.
  EXPECT_EQ(setter->distance, 6.f);
  setter->OnSetHueUp();
  EXPECT_FALSE(setter->draggingHue);
}

// A paint panel on an orthographic UI camera: the hue slider from x 0 to 6 and the square from
// (10, 0) to (12, 4), all 10 units in front of the camera.
class TuningColorDragTest : public TuningColorSetterTest {
 protected:
  // The base set-up must run first, because it creates the setter that is wired up here.
  void SetUp() override {
    TuningColorSetterTest::SetUp();
    auto* camera = GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10.f;
    setter->cameraUI = camera;
    setter->startPos = Place("HueStart", {0.f, 0.f, 10.f});
    setter->endPos = Place("HueEnd", {6.f, 0.f, 10.f});
    setter->thumb = Place("HueThumb", {0.f, 3.f, 10.f});
    setter->startPosSaturation = Place("SquareStart", {10.f, 0.f, 10.f});
    setter->endPosSaturation = Place("SquareEnd", {12.f, 4.f, 10.f});
    setter->thumbSaturation = Place("SquareThumb", {10.f, 0.f, 10.f});
    picker = GameObject::Create("Picker")->AddComponent<ColorSaturationBrightnessPicker>();
    picker->backgroundMaterial = &background;
    setter->colorPicker = picker;
    setter->paintingType = "singlePart";
  }

  static engine::Transform* Place(const char* name, Vector3 p) {
    engine::Transform* t = GameObject::Create(name)->transform();
    t->set_position(p);
    return t;
  }

  // Holds the pointer over a world point of the panel for one frame.
  void PointAt(float x, float y) {
    // Going through the panel's own camera lets tests speak in world units whatever the screen
    // size. The button is reported as held on each call, even after a release handler has run.
    const Vector3 screen = setter->cameraUI->WorldToScreenPoint({x, y, 10.f});
    engine::Input::SimulateMouse(0, true, {screen.x, screen.y});
    Step();
  }

  ColorSaturationBrightnessPicker* picker = nullptr;
  engine::Material background;
};

TEST_F(TuningColorDragTest, HueFollowsThePointerAlongTheSliderAndStopsAtItsEnds) {
  setter->OnSetHueDown();
  PointAt(1.5f, -4.f);
  // The hue is 1.5 / 6 = 0.25. The pointer is 4 units below the bar, and that offset is ignored
  // while dragging.
  EXPECT_NEAR(setter->color.h, 0.25f, 1e-5f);
  EXPECT_NEAR(setter->thumb->position().x, 1.5f, 1e-5f);
  EXPECT_EQ(setter->thumb->position().y, 3.f) << "the thumb slides along the bar only";
  EXPECT_NEAR(background.GetColor("_Color").g, 1.f, 1e-5f) << "the picker shows the pure hue (a yellow-green)";
  EXPECT_EQ(sibling->heard.size(), 1u);

  PointAt(9.f, 0.f);
  // The exact comparison shows the value is clamped: 9 / 6 would be 1.5, and the thumb stops at
  // the slider's end too.
  EXPECT_EQ(setter->color.h, 1.f) << "past the end of the slider";
  EXPECT_NEAR(setter->thumb->position().x, 6.f, 1e-5f);
  PointAt(-3.f, 0.f);
  EXPECT_EQ(setter->color.h, 0.f);

  setter->OnSetHueUp();
  // The simulated button is still down here, so it is the cleared drag flag that stops the
  // painting. The count stays at 3, one for each dragged frame.
  PointAt(3.f, 0.f);
  EXPECT_EQ(setter->color.h, 0.f) << "released: the pointer no longer paints";
  EXPECT_EQ(sibling->heard.size(), 3u);
}

TEST_F(TuningColorDragTest, SquareSetsSaturationAndBrightnessWithinItsEdges) {
  setter->OnSetSaturationBrightnessDown();
  PointAt(10.5f, 3.f);
  // Saturation is (10.5 - 10) / 2 = 0.25 and brightness 3 / 4 = 0.75. The green and blue channels
  // are then 0.75 * (1 - 0.25) = 0.5625.
  EXPECT_NEAR(setter->color.s, 0.25f, 1e-5f);
  EXPECT_NEAR(setter->color.b, 0.75f, 1e-5f);
  EXPECT_NEAR(part->color().r, 0.75f, 1e-5f) << "a pale red at brightness 0.75";
  EXPECT_NEAR(part->color().g, 0.5625f, 1e-5f);
  EXPECT_NEAR(part->color().b, 0.5625f, 1e-5f);

  // Outside the square both axes are clamped separately, so the thumb lands in the corner at (12,
  // 0) and keeps its depth.
  PointAt(20.f, -5.f);
  EXPECT_EQ(setter->color.s, 1.f);
  EXPECT_EQ(setter->color.b, 0.f);
  const Vector3 thumb = setter->thumbSaturation->position();
  EXPECT_NEAR(thumb.x, 12.f, 1e-5f);
  EXPECT_NEAR(thumb.y, 0.f, 1e-5f);
  EXPECT_EQ(thumb.z, 10.f);
  EXPECT_EQ(setter->color.h, 0.f) << "the hue is left alone";
}

TEST_F(TuningColorSetterTest, WindowSliderSetsThePanelsTransparency) {
  GameObject* tint = GameObject::Create("Tint");
  auto* slider = tint->AddComponent<engine::Slider>();
  auto* windows = tint->AddComponent<WindowTransparencySetter>();
  windows->tcs = setter;
  slider->set_value(0.55f);
  // The slider value is divided by 1.1, so 0.55 gives 0.5 and a full slider stops at about 0.91.
  // No Step is needed, as the change reaches the panel at once.
  EXPECT_NEAR(setter->transparency, 0.5f, 1e-6f);
  slider->set_value(1.f);
  EXPECT_NEAR(setter->transparency, 1.f / 1.1f, 1e-6f);

  // If the removed component were still subscribed, the next slider change would set the
  // transparency to 0.
  engine::Object::DestroyImmediate(windows);
  slider->set_value(0.f) ;
  EXPECT_NEAR(setter->transparency, 1.f / 1.1f, 1e-6f) << "a removed setter no longer listens";
}

// A built car's four wheels on their colliders, stock track 0.8 in front and 0.75 at the back.
class TuningStanceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    GameObject* car = GameObject::Create("Car");
    controller = car->AddComponent<VehicleController>();
    // The array order is front left, front right, rear left, rear right. It must match the x
    // positions below and the indices given to wheel().
    engine::WeakRef<VehicleWheel>* slots[4] = {&controller->FrontLeftWheelCollider, &controller->FrontRightWheelCollider,
                                              &controller->RearLeftWheelCollider, &controller->RearRightWheelCollider};
    const float x[4] = {-0.8f, 0.8f, -0.75f, 0.75f};
    for (int i = 0; i < 4; ++i) {
      GameObject* wheel = GameObject::Create("Wheel" + std::to_string(i), car->transform());
      wheel->transform()->set_localPosition({x[i], 0.f, 0.f});
      wheel->AddComponent<engine::WheelCollider>()->suspensionDistance = 0.1f;
      *slots[i] = wheel->AddComponent<VehicleWheel>();
    }
    TheManager::vehicle_controller = controller;
    // These equal the distances the wheels are placed at, so any further offset comes from the
    // camber.
    TheManager::stockFrontPositionX = 0.8f;
    TheManager::stockRearPositionX = 0.75f;

    GameObject* panel = GameObject::Create("Stance");
    height = GameObject::Create("Height", panel->transform())->AddComponent<engine::Image>();
    camber = GameObject::Create("Camber", panel->transform())->AddComponent<engine::Image>();
    stance = panel->AddComponent<TuningStanceSetter>();
    stance->heightSlider = height;
    stance->camberSlider = camber;
  }

  // Maps the index used in set-up back to the controller's slot: 0 and 1 are the front pair, 2 and
  // 3 the rear, with the left wheel first.
  VehicleWheel* wheel(int i) const {
    VehicleWheel* w[4] = {controller->FrontLeftWheelCollider.get(), controller->FrontRightWheelCollider.get(),
                          controller->RearLeftWheelCollider.get(), controller->RearRightWheelCollider.get()};
    return w[i];
  }

  VehicleController* controller = nullptr;
  engine::Image* height = nullptr;
  engine::Image* camber = nullptr;
  TuningStanceSetter* stance = nullptr;
};

TEST_F(TuningStanceTest, BarsSetCamberAndRideHeightEveryFrame) {
  camber->set_fillAmount(0.4f);
  height->set_fillAmount(0.5f);
  Step();
  // A full camber bar means 15, so 0.4 gives 6. Height runs from 0.02 to 0.22, so 0.5 gives 0.02 +
  // 0.5 * 0.2 = 0.12.
  EXPECT_FLOAT_EQ(stance->camberValue, 6.f);
  EXPECT_FLOAT_EQ(stance->heightValue, 0.12f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(wheel(i)->camber, 6.f);
    EXPECT_FLOAT_EQ(wheel(i)->wheelCollider()->suspensionDistance, 0.12f);
  }
  // Camber also widens the track, by camber / 400 in front and camber / 200 at the back: 0.815 and
  // 0.78 here. Left wheels move towards negative x.
  EXPECT_FLOAT_EQ(wheel(0)->transform()->localPosition().x, -(0.8f + 6.f / 400.f));
  EXPECT_FLOAT_EQ(wheel(3)->transform()->localPosition().x, 0.75f + 6.f / 200.f);
}

TEST_F(TuningStanceTest, OpeningThePanelLeavesTheCarAsItWas) {
  TheManager::SetSuspension(4.5f, 0.17f);
  // The bars are written to the car on each frame, so they must first be filled from its current
  // values: 4.5 / 15 = 0.3 and (0.17 - 0.02) / 0.2 = 0.75. Without this call the next Step would
  // overwrite the stored stance.
  stance->UpdateSliders();
  EXPECT_NEAR(camber->fillAmount(), 0.3f, 1e-6f);
  EXPECT_NEAR(height->fillAmount(), 0.75f, 1e-6f);
  Step();
  EXPECT_NEAR(wheel(0)->camber, 4.5f, 1e-5f);
  EXPECT_NEAR(wheel(0)->wheelCollider()->suspensionDistance, 0.17f, 1e-6f);
  EXPECT_NEAR(wheel(1)->transform()->localPosition().x, 0.8f + 4.5f / 400.f, 1e-6f);
}

TEST(ExhaustParticleSpawnerTest, PuffsOnTheChassisOutsideTheGarageScenes) {
  for (const char* scene : {"Freeroam_Newmap", "MainGarage"}) {
    SCOPED_TRACE(scene);
    // This test has no fixture, so it clears the shared statics itself before each pass and once
    // more at the end, which keeps one scene's state out of the next.
    engine::Statics::ResetAll();
    engine::SceneManager::RegisterScene(scene, [] {});
    engine::SceneManager::LoadScene(scene);
    engine::Engine::RunFrames(1);
    engine::Prefab::Register("Exhaust", [](GameObject*) {});

    GameObject* car = GameObject::Create("Car");
    auto* controller = car->AddComponent<VehicleController>();
    controller->chassis = GameObject::Create("Chassis", car->transform());
    TheManager::vehicle_controller = controller;
    auto* spawner = GameObject::Create("Pipe", car->transform())->AddComponent<ExhaustParticleSpawner>();
    spawner->transform()->set_position({1.f, 0.3f, -2.f});
    spawner->exhaustParticle = engine::Prefab::Find("Exhaust");
    spawner->SpawnParticle();

    engine::Transform* chassis = controller->chassis->transform();
    const bool garage = std::string(scene) == "MainGarage";
    ASSERT_EQ(chassis->childCount(), garage ? 0 : 1);
    if (!garage) {
      // The puff hangs on the chassis but keeps the pipe's world position; landing at the chassis
      // origin would fail here.
      EXPECT_EQ(chassis->GetChild(0)->position(), Vector3(1.f, 0.3f, -2.f));
    }
  }
  engine::Statics::ResetAll();
}

}  // namespace
}  // namespace game
