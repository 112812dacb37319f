#pragma once
// The garage's older customisation panel: eight modes (body colour, decal, rim colour, rim model,
// caliper colour, window colour with tint, lights, per-part upgrades), each choice and unlock a plain
// preference key per car and option index. A locked option is a preview until it is bought for cash,
// or for one rewarded ad when the cash is short.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace tarn {
class PlayAudioChannelSO;
}

namespace game {

class CustomizeCar;
class HomeGarage;
class SnapScroll;

// One mode of the panel; the panel calls its four operations.
class CustomModeBaseManager : public engine::MonoBehaviour {
 public:
  engine::WeakRef<HomeGarage> mainGarage;
  engine::WeakRef<CustomizeCar> customizeCarPanel;
  engine::WeakRef<engine::GameObject> parent;
  engine::WeakRef<engine::Transform> selectionTrans;
  bool isAds = false;
  bool isInit = false;

  virtual void Setup() {}
  virtual void Open() {}
  virtual void Close() {}
  virtual void Callback_OnClickBuyBtn() {}
  // The arrows and the option row; only the colour-like modes have them.
  virtual void Callback_OnClickArrow(int /*delta*/) {}
  virtual void Callback_OnClickOption(int /*order*/) {}

  // Moves the selection frame under the rect, at its origin.
  void SetSelectionTrans(engine::Transform* parentRect);

 protected:
  // The garage the mode serves: its own reference, else the scene's garage.
  HomeGarage* garage() const;
};

// One option of a colour-like mode's row.
class ColorOptionUI : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> parent;
  engine::WeakRef<engine::GameObject> unlockObj;
  engine::WeakRef<engine::GameObject> lockObj;
  engine::WeakRef<engine::Image> img;
  engine::WeakRef<engine::Button> btn;
  bool isUnlock = false;

  void UpdateUnlock();
};

// What sets a colour-like mode apart; the modes below fill it in.
struct ColorModeTraits {
  std::string_view key;                // the preference key's middle part
  std::string_view rewardPlacement;    // the rewarded ad that unlocks an option
  bool tireSound = false;              // the unlock sound: tyre, else paint
  enum class Icons { None, DarkenBlack, AsListed } icons = Icons::None;
};

// The shared behaviour of the six modes that scroll a row of numbered options.
class ColorLikeModeManager : public CustomModeBaseManager {
 public:
  engine::WeakRef<SnapScroll> scrollOptions;
  std::vector<engine::WeakRef<ColorOptionUI>> options;

  void Setup() override;
  void Open() override;
  void Close() override;
  void Callback_OnClickBuyBtn() override;
  void Callback_OnClickArrow(int delta) override;
  void Callback_OnClickOption(int order) override;

  void SetSelection();
  void UpdateBuyBtn();

  // The option in view.
  int current() const;
  bool IsUnlocked(int option) const;
  // The preference keys of the current car: the stored index and an option's unlock.
  std::string IndexKey() const;
  std::string UnlockKey(int option) const;

 protected:
  virtual ColorModeTraits Traits() const = 0;
  virtual int Price() const = 0;
  // The option unlocked without a key.
  virtual int FreeOption() const = 0;
  // The option's colours for the icons; empty for modes without.
  virtual std::vector<engine::Color> Colors() const { return {}; }
  // Puts option k onto the car.
  virtual void Apply(int /*option*/) {}
  // What Open does once the row is in place; the default frames the option and lays out the buy button.
  virtual void OnOpened();
  // Hooks of the window and rim-model modes.
  virtual void BeforeMove(int /*from*/, int /*to*/) {}
  virtual void OnUnlocked(int /*option*/) {}
  virtual void OnClosed(bool /*unlocked*/) {}
  virtual void Revert() { Apply(StoredIndex()); }

  int StoredIndex() const;
  void set_current(int option);
  int OptionCount() const { return static_cast<int>(options.size()); }

 private:
  void Unlock(int option);
  void MoveFrame();
};

// The body colour, free in the car's default colour.
class MainColorManager : public ColorLikeModeManager {
 protected:
  ColorModeTraits Traits() const override;
  int Price() const override;
  int FreeOption() const override;
  std::vector<engine::Color> Colors() const override;
  void Apply(int option) override;
  void OnOpened() override;
};

// The body decal, shown over the car's stored body colour; decal 0 is free.
class MainDecalManager : public ColorLikeModeManager {
 protected:
  ColorModeTraits Traits() const override;
  int Price() const override;
  int FreeOption() const override { return 0; }
  void Apply(int option) override;
  void OnOpened() override;
};

// The rim colour, free in the car's default rim colour.
class RimColorManager : public ColorLikeModeManager {
 protected:
  ColorModeTraits Traits() const override;
  int Price() const override;
  int FreeOption() const override;
  std::vector<engine::Color> Colors() const override;
  void Apply(int option) override;
};

// The rim model, previewed on the garage car through the garage's rim browser.
class RimModelManager : public ColorLikeModeManager {
 protected:
  ColorModeTraits Traits() const override;
  int Price() const override;
  int FreeOption() const override;
  void OnOpened() override;
  void BeforeMove(int from, int to) override;
  void OnClosed(bool unlocked) override;
  void Revert() override {}
};

// The brake caliper colour, free in the car's default caliper colour.
class CaliperColorManager : public ColorLikeModeManager {
 protected:
  ColorModeTraits Traits() const override;
  int Price() const override;
  int FreeOption() const override;
  std::vector<engine::Color> Colors() const override;
  void Apply(int option) override;
};

// The window colour with its tint, kept per option (default 0.4).
class WindowColorManager : public ColorLikeModeManager {
 public:
  static constexpr float kDefaultTint = 0.4f;
  engine::WeakRef<engine::Slider> tintSlider;

  void Setup() override;
  void Close() override;
  void Callback_OnTintValueChange();
  std::string TintKey(int option) const;
  float StoredTint(int option) const;

 protected:
  void Awake() override;
  ColorModeTraits Traits() const override;
  int Price() const override;
  int FreeOption() const override;
  std::vector<engine::Color> Colors() const override;
  void Apply(int option) override;
  void OnOpened() override;
  void BeforeMove(int from, int to) override;
  void OnUnlocked(int option) override;
  void OnClosed(bool unlocked) override;
  void Revert() override;

 private:
  void StoreTint(int option);
  float SliderTint() const;
  void ShowSlider(bool shown);
  engine::Subscription tintChanged_;
};

// The light mode: every operation does nothing.
class LedManager : public CustomModeBaseManager {};

// The panel: opens with mode 1, switches modes and owns the shared buy button and its three looks.
class CustomizeCar : public engine::MonoBehaviour {
 public:
  static constexpr int kModeCount = 8;

  engine::WeakRef<HomeGarage> homeGarage;
  std::vector<engine::WeakRef<CustomModeBaseManager>> customModeManagers;
  engine::WeakRef<engine::GameObject> panel;
  engine::WeakRef<engine::GameObject> buyBtn;
  engine::WeakRef<engine::GameObject> buyBtn_CashParent;
  engine::WeakRef<engine::Text> buyBtn_CashText;
  engine::WeakRef<engine::GameObject> buyBtn_DiamondParent;
  engine::WeakRef<engine::Text> buyBtn_DiamondText;
  engine::WeakRef<engine::GameObject> buyBtn_AdsParent;
  const tarn::PlayAudioChannelSO* paintSound = nullptr;
  const tarn::PlayAudioChannelSO* tireSound = nullptr;
  std::vector<std::string> selectModeSprite;  // selected, not selected
  std::vector<engine::WeakRef<engine::Image>> selectModeBtnImg;
  int currentCustom = 0;
  int currentCustomizationPrice = 0;  // never assigned here; the confirmation panel reads it
  std::string selectedTireSizeID;     // not read

  void OpenCustomize();
  void CloseCustomize();
  void Callback_OnClickModeBtn(int order);
  void Callback_OnClickBuyBtn();
  void SetBuyAdsBtn();
  void SetBuyCashBtn(int price);
  void SetBuyDiamondBtn(int price);
  void ActiveCurrentTabImg();
  void SetBuyButtonShown(bool shown);

  // The mode at the index, or nullptr.
  CustomModeBaseManager* Mode(int index) const;
};

// A button of the panel: runs a named operation of the panel or of a mode with the value the scene
// gives it (a mode index, an arrow step, an option index, a part index).
class CustomizeCarButton : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> target;
  std::string operation;
  int value = 0;

  void Run();

 protected:
  void Awake() override;

 private:
  engine::Subscription click_;
};

}  // namespace game
