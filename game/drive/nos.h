#pragma once
// The nitro button: charges per car that regenerate over 45 s of game time, a timed boost per charge,
// and a full refill for a rewarded ad when none is left.

#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct NitroData;

// Spends, regenerates and refills the current car's nitro charges and switches the car's boost.
class NOS : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  static constexpr int MAX_NITRO = 2;
  static constexpr float kRegenSeconds = 45.f;
  engine::WeakRef<engine::Text> _nitroCount;
  engine::WeakRef<engine::GameObject> _adsIcon;
  engine::WeakRef<engine::GameObject> _regenParent;
  engine::WeakRef<engine::Image> _regenCountDownFill;
  engine::WeakRef<engine::Text> _regenCountDown;
  engine::WeakRef<engine::GameObject> _useParent;
  engine::WeakRef<engine::Image> _useCountDownFill;
  engine::WeakRef<engine::Text> _useCountDown;
  // A boost is active.
  static inline bool pressed = false;
  float _regenNitroTime = kRegenSeconds;
  bool _isRegenNitro = false;

  void OnUseNitro();
  void OnPointerClick(const engine::PointerEventData&) override { OnUseNitro(); }
  void AddNitro(int change);
  void CheckOnRegenNitro(bool resetTime);
  void RegenFullForAds();
  void UseNitro(bool on);
  void ToggleParentRegenNitro(bool show);
  void ToggleParentUseNitro(bool show);

  // The current car's record in the save store.
  const NitroData* nitroData() const { return _nitroData; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Regenerate();
  engine::Routine Boost();

  NitroData* _nitroData = nullptr;  // owned by the save store for the whole run
  engine::Coroutine _regenNitroRoutine;
};

}  // namespace game
