#pragma once
// The badge that marks customisation items the player has never tapped.

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/save/user_customize.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// Shows while some item of its option type (or of any type) is untapped, for the current car or for
// the car it is set to.
class NotiCustomizeToggle : public engine::MonoBehaviour {
 public:
  EOptionType _optionType = EOptionType::MainColor;
  engine::WeakRef<engine::CanvasGroup> _canvasGroup;  // the own object's group when none is set
  bool _checkAllOption = false;
  std::string _carId;
  bool _checkCarId = false;

  // Follows that car's items from now on (with _checkCarId) and refreshes.
  void SetCarId(std::string carId);
  void UpdateNotification();
  void CheckOption();
  void CheckAllOption();
  // Every item of the type is the default item or has been tapped.
  bool IsClickAllItemFromOption(EOptionType optionType) const;
  // Shown: opaque and taking touches; hidden: clear and letting them through.
  void ToggleNoti(bool isEnable);
  bool CheckSettingOption() const { return !_checkAllOption; }
  bool IsShown() const { return _shown; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnClickChanged(EOptionType optionType);
  engine::Subscription clickChanged_;
  bool _shown = false;
};

}  // namespace game
