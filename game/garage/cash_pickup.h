#pragma once
// Cash pickups of the drive scene: each pays once and then rests for half an hour of wall-clock time,
// kept across restarts by pickup number.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
class Material;
class Renderer;
class Text;
}  // namespace engine

namespace game {

struct GoldClaimData;

namespace Kestrum::TweenAnimation {
class TweenAnimationBase;
}

// A pickup in the world: driving through it while it is ready pays its cash value.
class Gold : public engine::MonoBehaviour {
 public:
  static constexpr std::int64_t TIME_DELAY = 1800000;  // the rest, in milliseconds
  static constexpr int kRenderQueue = 5000;            // drawn after everything else

  int _cashValue = 0;
  engine::WeakRef<engine::Renderer> _goldRenderer;
  engine::Material* _hideMaterial = nullptr;
  engine::Material* _showMaterial = nullptr;
  engine::WeakRef<engine::GameObject> _flash;            // the ready sign
  engine::WeakRef<engine::GameObject> _countDownParent;  // the count-down sign
  engine::WeakRef<engine::Text> _countDownTxt;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _animation;
  engine::WeakRef<engine::Collider> _triggerCollider;
  std::string _earnCoin;  // the sound asset's name
  engine::WeakRef<engine::GameObject> _icon;

  // Takes the stored record of the pickup number and shows the pickup ready or resting.
  void Initialized(int id);
  // Ready when the stored rest has run out.
  bool canClaim() const;
  // The device's local time, in the stored unit.
  static std::int64_t GetCurrentMilliseconds();
  // The signs follow the stored state; the material follows the argument.
  void ToggleView(bool ready);
  // Refreshes the count-down and brings back the ready look once the rest is over.
  void UpdateData();
  // Turns the ready sign to (x, y, z) and the count-down sign to (0, y, 0), in world Euler degrees.
  void SetFlashRotation(float x, float y, float z);

  int id() const { return _id; }
  // The rest left in milliseconds, 0 once ready.
  std::int64_t RestLeft() const;

 protected:
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void Claim();
  // The stored record, looked up each time so that a reloaded store is never read through a stale
  // reference.
  GoldClaimData& _goldClaimData() const;
  int _id = 0;
};

// Owns the pickups of the scene: numbers them by child order, refreshes their count-downs once a
// second and turns their signs toward the car's heading.
class GoldManager : public engine::MonoBehaviour {
 public:
  float update_time = 1.f;

  int GoldCount() const { return static_cast<int>(_golds.size()); }
  const std::vector<engine::WeakRef<Gold>>& golds() const { return _golds; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<engine::WeakRef<Gold>> _golds;
  float time = 0.f;
};

}  // namespace game
