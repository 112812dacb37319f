#pragma once
// The car's health (0 to 99): the one change event, the drive's health, speed and gear read-out with
// its repair, and the smoke and fire a damaged car shows.

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_systems.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MenuController;

// The drive scene's health, speed and gear read-out, and the repair it offers for an interstitial.
class HealthPointManager : public engine::MonoBehaviour {
 public:
  static constexpr int maxHealth = 99;
  // Every change of the current car's health goes through this event (the new health).
  static engine::Event<int>& OnPointChange();
  static int healthPoint;

  engine::WeakRef<MenuController> menuController;
  engine::WeakRef<engine::GameObject> specialOffer;
  engine::WeakRef<engine::Text> speedUnitLabel;
  engine::WeakRef<engine::GameObject> parent;
  engine::WeakRef<engine::GameObject> buyBtn;
  engine::WeakRef<engine::GameObject> garageBtn;
  engine::WeakRef<engine::GameObject> adsBtn;
  engine::WeakRef<engine::Text> speedLabel;
  engine::WeakRef<engine::Text> gearLabel;
  engine::WeakRef<engine::Image> carImgIc;
  engine::WeakRef<engine::Text> healthPointText;
  engine::WeakRef<engine::Image> healthPointFill;
  int lastHealth = maxHealth;

  void Event_OnPointChange(int health);
  void Callback_OnClickRepaireAdsMain();
  // The per-car key of a car's health.
  static std::string HealthKey(const std::string& carId) { return carId + "_health"; }
  // A car's stored health held to 0 to maxHealth (full when none is stored).
  static int StoredHealth(const std::string& carId);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Subscription subscription_;
  engine::Tween iconFlash_;
  // The speed and gear last written to the labels, so their texts are formatted only on a change.
  const engine::Text* speedShownOn_ = nullptr;
  float speedShown_ = 0.f;
  const engine::Text* gearShownOn_ = nullptr;
  int gearShown_ = 0;
};

// The repair button of the read-out.
class HealthRepairButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<HealthPointManager> target;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

// A car's damage effect: smoke from 79 down, fire below 50, both stronger as the health falls.
class BrokenCarSmk : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::ParticleSystem> fireEffect;
  engine::WeakRef<engine::ParticleSystem> smkEffect;
  engine::ParticleSystem::MainModule smkMain;
  engine::ParticleSystem::EmissionModule smkE;
  engine::ParticleSystem::MainModule fireMain;
  engine::ParticleSystem::EmissionModule fireE;

  void ChangeEffect(int health);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CacheModules();
  engine::Subscription subscription_;
};

// Registers the health components for scene files.
void RegisterCarHealthTypes();

}  // namespace game
