/*
 * Keeps the current car's health and shows it. Every change travels through one event: the
 * read-out holds it to its range, stores it under the car's key and updates the text, bar and
 * icon, while each damage effect sets its smoke and fire from the same number. Starting a drive
 * and finishing a repair both send full health through that event, so display, storage and effects
 * change together. The read-out also polls speed and gear each frame.
 */
#include "game/garage/car_health.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_file.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/numbers.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/tween_helper.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

struct HealthState {
  engine::Event<int> change;
};

// The state is built on first use. The comma expression makes the reset hook register once,
// together with the static it initialises. The hook drops all subscribers and restores full
// health, so nothing carries over from one run to the next.
HealthState& State() {
  static HealthState state;
  static const bool registered = (engine::Statics::OnReset("game.car_health",
                                                           [] {
                                                             state.change.Clear();
                                                             HealthPointManager::healthPoint = HealthPointManager::maxHealth;
                                                           }),
                                  true);
  (void)registered;
  return state;
}

// Playing starts a system that is not playing yet; stopping stops only a playing one.
void SetPlaying(engine::ParticleSystem* system, bool playing) {
  if (!system) return;
  if (playing && !system->isPlaying()) system->Play();
  if (!playing && system->isPlaying()) system->Stop();
}

// Particles vary between min and one and a half times min: 0.3 gives sizes from 0.3 to 0.45.
void SetSize(engine::ParticleSystem::MainModule& main, float min) { main.set_startSize(min, 1.5f * min); }

}  // namespace

int HealthPointManager::healthPoint = HealthPointManager::maxHealth;

engine::Event<int>& HealthPointManager::OnPointChange() { return State().change; }

void HealthPointManager::Awake() {
  // Subscribing in Awake matters: Start sends the first health, and a later subscriber would miss
  // it. The handler holds this, so OnDestroy has to disconnect it.
  subscription_ = OnPointChange().Subscribe([this](int health) { Event_OnPointChange(health); });
}

void HealthPointManager::OnDestroy() {
  subscription_.Disconnect();
  iconFlash_.Kill();
}

int HealthPointManager::StoredHealth(const std::string& carId) {
  // Stored values may be anything, even INT_MIN. Clamping here keeps the later subtraction of two
  // healths within -99 to 99.
  return std::clamp(engine::PlayerPrefs::GetInt(HealthKey(carId), maxHealth), 0, maxHealth);
}

void HealthPointManager::Start() {
  // Read before the event below, whose handler overwrites the stored value. With 40 stored, the
  // drop is 40 - 99 = -59, so entering a drive does not flash the icon.
  lastHealth = StoredHealth(TheManager::currentCarID());
  // A car enters every drive whole.
  OnPointChange().Invoke(maxHealth);
}

void HealthPointManager::Event_OnPointChange(int health) {
  healthPoint = std::clamp(health, 0, maxHealth);
  engine::PlayerPrefs::SetInt(HealthKey(TheManager::currentCarID()), healthPoint);
  if (engine::Text* text = healthPointText.get()) text->set_text(std::to_string(healthPoint));
  // The casts avoid integer division, which would give 0 for everything below full health; 92
  // shows as 92 / 99, about 0.93.
  if (engine::Image* fill = healthPointFill.get())
    fill->set_fillAmount(static_cast<float>(healthPoint) / static_cast<float>(maxHealth));
  // Only a single drop of 4 or more flashes: 99 to 96 does not, 96 to 92 does. Since lastHealth
  // follows each change, slow losses of 3 at a time never add up to a flash.
  if (lastHealth - healthPoint > 3) {
    // A flash still running is ended and the icon set to white first, so that two tweens never
    // fight over the colour and the new one starts from a known colour.
    iconFlash_.Kill();
    if (engine::Image* icon = carImgIc.get()) {
      icon->set_color(engine::Color{1.f, 1.f, 1.f, 1.f});
      iconFlash_ = tarn::TweenHelper::TweenColorImage(icon, engine::Color{1.f, 0.f, 0.f, 1.f}, 0.4f);
      // Two yoyo loops are one way to red and one way back, 0.4 s each, so the icon ends white.
      iconFlash_.SetLoops(2, engine::LoopType::Yoyo);
    }
  }
  lastHealth = healthPoint;
}

void HealthPointManager::Update() {
  if (engine::Text* label = speedLabel.get()) {
    const VehicleController* car = TheManager::vehicle_controller.get();
    const float speed = car ? car->speed : 0.f;
    // The bits are compared because NaN is unequal to itself and would rewrite the text every
    // frame. The label is compared too, so a newly wired label gets its text even at an unchanged
    // speed.
    if (label != speedShownOn_ || std::bit_cast<std::uint32_t>(speed) != std::bit_cast<std::uint32_t>(speedShown_)) {
      label->set_text("<mspace=50>" + engine::text::ToString(speed, "000") + "</mspace>");
      speedShownOn_ = label;
      speedShown_ = speed;
    }
  }
  if (engine::Text* label = gearLabel.get()) {
    const MenuController* menu = menuController.get();
    const VehicleController* car = menu ? menu->vehicleController.get() : nullptr;
    // Reverse is kept as INT_MIN, which no gear number reaches.
    const int gear = car ? (car->direction == 1 ? car->currentGear + 1 : INT_MIN) : gearShown_;
    // Without a car the label keeps its last text. Gears count from 0 in the controller, so
    // currentGear 2 shows as 3; a direction other than 1 shows R.
    if (car && (label != gearShownOn_ || gear != gearShown_)) {
      label->set_text(gear != INT_MIN ? std::to_string(gear) : std::string("R"));
      gearShownOn_ = label;
      gearShown_ = gear;
    }
  }
}

void HealthPointManager::Callback_OnClickRepaireAdsMain() {
  // The repair runs only from the callback, so it does not happen if the ad call never reports
  // back. The callback captures nothing and thus does not depend on this read-out still existing.
  tarn::NetCallerAPI::FA_Show("fa7_gmb", [] {
    TheManager::RepairCarBody();
    OnPointChange().Invoke(maxHealth);
  });
}

void HealthRepairButton::OnPointerClick(const engine::PointerEventData& /*data*/) {
  // The target is a weak reference, so a click after the read-out is gone does nothing.
  if (HealthPointManager* manager = target.get()) manager->Callback_OnClickRepaireAdsMain();
}

void BrokenCarSmk::Awake() {
  // The systems may not be wired yet at this point; ChangeEffect then takes the modules later.
  CacheModules();
  subscription_ = HealthPointManager::OnPointChange().Subscribe([this](int health) { ChangeEffect(health); });
}

void BrokenCarSmk::OnDestroy() { subscription_.Disconnect(); }

void BrokenCarSmk::CacheModules() {
  if (engine::ParticleSystem* smoke = smkEffect.get()) {
    smkMain = smoke->main();
    smkE = smoke->emission();
  }
  if (engine::ParticleSystem* fire = fireEffect.get()) {
    fireMain = fire->main();
    fireE = fire->emission();
  }
}

// Four bands: from 80 up nothing plays, from 50 to 79 only smoke, below 50 smoke and fire, and
// below 25 both grow further. The size formulas meet at the band edges, so the effect grows
// without a jump.
void BrokenCarSmk::ChangeEffect(int health) {
  const int h = std::clamp(health, 0, HealthPointManager::maxHealth);
  // The modules are taken again when the systems were set after creation (the car build wires them).
  if (!smkMain.system() || !fireMain.system()) CacheModules();
  const float hf = static_cast<float>(h);
  if (h >= 80) {
    SetPlaying(smkEffect.get(), false);
    SetPlaying(fireEffect.get(), false);
    return;
  }
  SetPlaying(smkEffect.get(), true);
  if (h >= 50) {
    SetPlaying(fireEffect.get(), false);
    // Integer division: at 79 the rate is 35 - 29 / 2 = 21, at 50 it is 35. The size runs from
    // 0.155 at 79 to 0.3 at 50.
    smkE.set_rateOverTime(static_cast<float>(35 - (h - 50) / 2));
    SetSize(smkMain, 0.3f - 0.15f * (hf - 50.f) / 30.f);
    return;
  }
  SetPlaying(fireEffect.get(), true);
  // Shared by both lower bands: 36 at 49, 85 at 0.
  smkE.set_rateOverTime(static_cast<float>(85 - h));
  if (h >= 25) {
    SetSize(smkMain, 0.5f - 0.2f * (hf - 25.f) / 25.f);
    // Multiplying before dividing keeps the steps: at 49, 15 * 24 / 25 = 14 and the rate is 21,
    // while 24 / 25 alone would already be 0.
    fireE.set_rateOverTime(static_cast<float>(35 - (15 * (h - 25)) / 25));
    SetSize(fireMain, 0.3f - 0.15f * (hf - 25.f) / 25.f);
  } else {
    SetSize(smkMain, 0.8f - 0.3f * hf / 25.f);
    // Continues from the 35 reached at 25: 36 at 24, up to 60 at 0.
    fireE.set_rateOverTime(static_cast<float>(60 - h));
    SetSize(fireMain, 0.5f - 0.2f * hf / 25.f);
  }
}

void RegisterCarHealthTypes() {
  using engine::SceneComponents;
  using engine::SceneFields;
  // The names must match the scene file's entries. Members left out of the scene are null-checked
  // where the code above uses them.
  SceneComponents::Register<HealthPointManager>("HealthPointManager", [](HealthPointManager& c, const SceneFields& f) {
    f.Ref("menuController", c.menuController);
    f.Ref("specialOffer", c.specialOffer);
    f.Ref("speedUnitLabel", c.speedUnitLabel);
    f.Ref("parent", c.parent);
    f.Ref("buyBtn", c.buyBtn);
    f.Ref("garageBtn", c.garageBtn);
    f.Ref("adsBtn", c.adsBtn);
    f.Ref("speedLabel", c.speedLabel);
    f.Ref("gearLabel", c.gearLabel);
    f.Ref("carImgIc", c.carImgIc);
    f.Ref("healthPointText", c.healthPointText);
    f.Ref("healthPointFill", c.healthPointFill);
  });
  SceneComponents::Register<HealthRepairButton>(
      "HealthRepairButton", [](HealthRepairButton& c, const SceneFields& f) { f.Ref("target", c.target); });
  SceneComponents::Register<BrokenCarSmk>("BrokenCarSmk", [](BrokenCarSmk& c, const SceneFields& f) {
    f.Ref("fireEffect", c.fireEffect);
    f.Ref("smkEffect", c.smkEffect);
  });
}

}  // namespace game
