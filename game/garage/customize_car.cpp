/*
 * Runs the garage's customisation panel: tabs of modes, each a row of options that can be
 * previewed on the car and unlocked with cash or a rewarded ad. CustomizeCar sets up every mode,
 * keeps one open and passes buy taps to it. ColorLikeModeManager holds the common flow of
 * selecting, pricing, unlocking and closing, and the modes below it supply keys, prices, colours
 * and hooks. Selection and unlocks live in PlayerPrefs under keys that begin with the current
 * car's ID, so Setup has to run again when the car changes.
 */
#include "game/garage/customize_car.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/audio/audio_channel_so.h"
#include "game/garage/home_garage.h"
#include "game/garage/upgrade_car.h"
#include "game/save/game_stats.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "game/ui/scrollers/snap_scroll.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {
namespace {

// Does nothing for an empty reference or an object already in the wanted state, so callers can
// repeat it freely without toggling the object again.
void SetShown(const engine::WeakRef<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* go = ref.get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

const GameStats* Stats() { return GameStats::Ins(); }

// The catalogue entry of the car on show in the garage.
const GameStats::CarProperties* ShownCar(const HomeGarage* garage) { return garage ? garage->scp : nullptr; }

int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }

// Opaque black shows as dark grey on the body and rim icons, so the option stays visible.
engine::Color IconColor(engine::Color color, ColorModeTraits::Icons icons) {
  // Only exact opaque black is changed, to about 0.188 per channel; black at half alpha stays as
  // it is. Just the icon is affected, since Apply hands over an option index and not this colour.
  if (icons == ColorModeTraits::Icons::DarkenBlack && color.r == 0.f && color.g == 0.f && color.b == 0.f && color.a == 1.f)
    return {48.f / 255.f, 48.f / 255.f, 48.f / 255.f, 1.f};
  return color;
}

}  // namespace

// ---- CustomModeBaseManager ----

HomeGarage* CustomModeBaseManager::garage() const {
  // A garage assigned in the scene wins over the global instance, which may itself be null, so
  // callers check the result.
  HomeGarage* own = mainGarage.get();
  return own ? own : HomeGarage::Ins();
}

// One frame is shared by the whole row: it is moved under the chosen option and put at that
// parent's origin.
void CustomModeBaseManager::SetSelectionTrans(engine::Transform* parentRect) {
  engine::Transform* frame = selectionTrans.get();
  if (!frame || !parentRect) return;
  frame->SetParent(parentRect, false);
  frame->set_localPosition({0.f, 0.f, 0.f});
}

// ---- ColorOptionUI ----

void ColorOptionUI::UpdateUnlock() {
  SetShown(unlockObj, isUnlock);
  SetShown(lockObj, !isUnlock);
}

// ---- ColorLikeModeManager ----

int ColorLikeModeManager::current() const {
  // The scroll list's currentNumber is the only record of the option on show. Without a scroll
  // list this is always 0 and set_current has no effect.
  const SnapScroll* scroll = scrollOptions.get();
  return scroll ? scroll->currentNumber : 0;
}

void ColorLikeModeManager::set_current(int option) {
  if (SnapScroll* scroll = scrollOptions.get()) scroll->currentNumber = option;
}

// The key's tail differs per mode. For a car ID "A" the body colour selection is under
// "AMainColor" and the unlock of option 3 under "AMainColor3". Changing a mode's key would lose
// what players have stored.
std::string ColorLikeModeManager::IndexKey() const { return TheManager::currentCarID() + std::string(Traits().key); }

std::string ColorLikeModeManager::UnlockKey(int option) const { return IndexKey() + std::to_string(option); }

// With 5 options a stored 7 becomes 0, and so does a negative value. While the row is empty there
// is nothing to check against, so a stored 7 is kept.
int ColorLikeModeManager::StoredIndex() const {
  const int stored = engine::PlayerPrefs::GetInt(IndexKey(), 0);
  // A stored index beyond the row (a shorter catalogue) falls back to the first option.
  return stored >= 0 && (options.empty() || stored < OptionCount()) ? stored : 0;
}

// An index outside the row, or an option whose object is gone, counts as locked.
bool ColorLikeModeManager::IsUnlocked(int option) const {
  if (option < 0 || option >= OptionCount()) return false;
  const ColorOptionUI* ui = options[static_cast<std::size_t>(option)].get();
  return ui && ui->isUnlock;
}

void ColorLikeModeManager::Setup() {
  // Icon colours and the scroll list are prepared once. Everything after this block reads per-car
  // data and so runs on each call.
  if (!isInit) {
    isInit = true;
    const ColorModeTraits traits = Traits();
    if (traits.icons != ColorModeTraits::Icons::None) {
      const std::vector<engine::Color> colors = Colors();
      for (std::size_t i = 0; i < options.size() && i < colors.size(); ++i)
        if (ColorOptionUI* option = options[i].get())
          if (engine::Image* icon = option->img.get()) icon->set_color(IconColor(colors[i], traits.icons));
    }
    if (SnapScroll* scroll = scrollOptions.get()) {
      // An item count already set on the scroll list is kept; otherwise it takes the number of
      // options, and this has to happen before SetupList.
      if (scroll->maxItem <= 0) scroll->maxItem = OptionCount();
      scroll->SetupList();
    }
  }
  set_current(StoredIndex());
  if (SnapScroll* scroll = scrollOptions.get()) scroll->SetActiveArrowBtn(true);
  const int free = FreeOption();
  for (int i = 0; i < OptionCount(); ++i) {
    ColorOptionUI* option = options[static_cast<std::size_t>(i)].get();
    if (!option) continue;
    // The car's default option counts as unlocked without any stored key, so it can be chosen but
    // is not written to the preferences here.
    option->isUnlock = engine::PlayerPrefs::GetInt(UnlockKey(i), 0) == 1 || i == free;
    option->UpdateUnlock();
  }
}

void ColorLikeModeManager::MoveFrame() {
  const int k = current();
  if (k < 0 || k >= OptionCount()) return;
  if (ColorOptionUI* option = options[static_cast<std::size_t>(k)].get()) SetSelectionTrans(option->parent.get());
}

// The scroll jumps to the current option without animation, then the OnOpened hook lets a mode add
// its own work. Setup must have run first, as it loads the selection and the unlock states.
void ColorLikeModeManager::Open() {
  SetShown(parent, true);
  if (SnapScroll* scroll = scrollOptions.get()) scroll->UpdateScroll(current(), false);
  OnOpened();
}

void ColorLikeModeManager::OnOpened() {
  MoveFrame();
  UpdateBuyBtn();
}

// Shows the current option everywhere: frame, scroll, buy button and car. It reads current(), so
// set_current has to come before it. A locked option is applied too, as a preview that Close takes
// back.
void ColorLikeModeManager::SetSelection() {
  MoveFrame();
  if (SnapScroll* scroll = scrollOptions.get()) {
    scroll->UpdateScroll(current(), true);
    scroll->SetActiveArrowBtn(true);
  }
  UpdateBuyBtn();
  Apply(current());
}

void ColorLikeModeManager::UpdateBuyBtn() {
  CustomizeCar* panel = customizeCarPanel.get();
  if (!panel) return;
  if (IsUnlocked(current())) {
    panel->SetBuyButtonShown(false);
    return;
  }
  panel->SetBuyButtonShown(true);
  const int price = Price();
  // With a price of 500, a balance of 499 offers an ad and 500 offers cash. The choice is kept in
  // isAds, which the buy tap reads later.
  isAds = Cash() < price;
  if (isAds)
    panel->SetBuyAdsBtn();
  else
    panel->SetBuyCashBtn(price);
}

void ColorLikeModeManager::Callback_OnClickOption(int order) {
  const int k = current();
  if (order == k || order < 0 || order >= OptionCount()) return;
  tarn::NetCallerAPI::FA_Show("fa4_mb");
  // BeforeMove needs the old option still in place: the window mode stores the slider's tint here,
  // before Apply sets the slider to the new option's tint.
  BeforeMove(k, order);
  set_current(order);
  SetSelection();
}

// The step is worked out inside the callback, from the option current at that time. The weak
// reference covers a mode destroyed before the callback runs. With 5 options and option 3 on show,
// two quick taps of +1 go to 4 and then stop, since 5 is past the end.
void ColorLikeModeManager::Callback_OnClickArrow(int delta) {
  engine::WeakRef<ColorLikeModeManager> self(this);
  tarn::NetCallerAPI::FA_Show("fa1_mac", [self, delta] {
    ColorLikeModeManager* mode = self.get();
    if (!mode) return;
    const int k = mode->current();
    // A second tap may land before the first step ran: the row's ends hold.
    const int to = k + delta;
    if (to < 0 || to >= mode->OptionCount()) return;
    mode->BeforeMove(k, to);
    mode->set_current(to);
    mode->SetSelection();
  });
}

void ColorLikeModeManager::Callback_OnClickBuyBtn() {
  const int option = current();
  if (option < 0 || option >= OptionCount() || IsUnlocked(option)) return;
  if (isAds) {
    engine::WeakRef<ColorLikeModeManager> self(this);
    // The option and the car are copied now because the player may move on while the ad plays. If
    // the car has changed by then, nothing is unlocked, as the keys would belong to the new car.
    const std::string car = TheManager::currentCarID();
    tarn::NetCallerAPI::RW_Show(Traits().rewardPlacement, [self, option, car] {
      ColorLikeModeManager* mode = self.get();
      // The option the ad was watched for, on the car it was watched on.
      if (mode && TheManager::currentCarID() == car) mode->Unlock(option);
    });
    return;
  }
  const int price = Price();
  // The price was laid out earlier; the balance may have dropped since.
  if (Cash() < price) {
    UpdateBuyBtn();
    return;
  }
  UserInventory::ChangeCurrency(CurrencyType::Cash, -price, true, false);
  Unlock(option);
}

// Both ways of paying end here. The option is marked as owned and also becomes the stored
// selection for the car, then its lock mark and the buy button are refreshed. Payment is the
// caller's job.
void ColorLikeModeManager::Unlock(int option) {
  if (option < 0 || option >= OptionCount()) return;
  if (CustomizeCar* panel = customizeCarPanel.get()) {
    const tarn::PlayAudioChannelSO* sound = Traits().tireSound ? panel->tireSound : panel->paintSound;
    if (sound) sound->Play();
  }
  engine::PlayerPrefs::SetInt(UnlockKey(option), 1);
  engine::PlayerPrefs::SetInt(IndexKey(), option);
  // The hook runs before Save, so what a mode stores for the option, such as the window tint, is
  // saved along with the unlock.
  OnUnlocked(option);
  // The cash just charged and what it bought are kept together.
  engine::PlayerPrefs::Save();
  if (ColorOptionUI* ui = options[static_cast<std::size_t>(option)].get()) {
    ui->isUnlock = true;
    ui->UpdateUnlock();
  }
  UpdateBuyBtn();
}

void ColorLikeModeManager::Close() {
  SetShown(parent, false);
  // Read before the selection is put back, because OnClosed must hear about the option that was on
  // show and not the stored one that replaces it.
  const bool unlocked = IsUnlocked(current());
  if (!unlocked) {
    set_current(StoredIndex());
    Revert();
  }
  OnClosed(unlocked);
}

// ---- The six colour-like modes ----

ColorModeTraits MainColorManager::Traits() const { return {"MainColor", "main_color", false, ColorModeTraits::Icons::DarkenBlack}; }
int MainColorManager::Price() const { return Stats() ? Stats()->mainColorPrice : 0; }
int MainColorManager::FreeOption() const {
  const GameStats::CarProperties* car = ShownCar(garage());
  return car ? car->defaultMainColor : 0;
}
std::vector<engine::Color> MainColorManager::Colors() const { return Stats() ? Stats()->ListMainColors : std::vector<engine::Color>{}; }
void MainColorManager::Apply(int option) { TheManager::SetBodyColor(option); }
// SetSelection replaces the base step: it also moves the frame and updates the buy button, and in
// addition applies the current colour to the car.
void MainColorManager::OnOpened() { SetSelection(); }

ColorModeTraits MainDecalManager::Traits() const { return {"MainDecal", "main_decal", false, ColorModeTraits::Icons::None}; }
int MainDecalManager::Price() const { return Stats() ? Stats()->decalPrice : 0; }
void MainDecalManager::Apply(int option) { TheManager::SetDecal(option); }
void MainDecalManager::OnOpened() {
  SetSelection();
  // The decals are shown on the car's stored body colour.
  const GameStats* stats = Stats();
  if (!stats) return;
  // This is the same key MainColorManager uses for its selection. It is read on each opening
  // because the body colour can change in another tab; an index outside the list leaves the icons
  // as they are.
  const int body = engine::PlayerPrefs::GetInt(TheManager::currentCarID() + "MainColor", 0);
  if (body < 0 || body >= static_cast<int>(stats->ListMainColors.size())) return;
  for (const auto& ref : options)
    if (ColorOptionUI* option = ref.get())
      if (engine::Image* icon = option->img.get()) icon->set_color(stats->ListMainColors[static_cast<std::size_t>(body)]);
}

ColorModeTraits RimColorManager::Traits() const { return {"RimColor", "rim_color", false, ColorModeTraits::Icons::DarkenBlack}; }
int RimColorManager::Price() const { return Stats() ? Stats()->rimColorPrice : 0; }
int RimColorManager::FreeOption() const {
  const GameStats::CarProperties* car = ShownCar(garage());
  return car ? car->defaultRimColor : 0;
}
std::vector<engine::Color> RimColorManager::Colors() const { return Stats() ? Stats()->ListRimColors : std::vector<engine::Color>{}; }
void RimColorManager::Apply(int option) { TheManager::SetRimColor(option); }

ColorModeTraits RimModelManager::Traits() const { return {"RimModel", "rim_model", true, ColorModeTraits::Icons::None}; }
int RimModelManager::Price() const { return Stats() ? Stats()->rimModelPrice : 0; }
int RimModelManager::FreeOption() const {
  const GameStats::CarProperties* car = ShownCar(garage());
  return car ? car->defaultRimModel : 0;
}
void RimModelManager::OnOpened() {
  // The base step comes first, then the garage prepares its rim models around the current one.
  // BeforeMove swaps the shown rim on each step and OnClosed always ends the showing, bought or
  // not.
  ColorLikeModeManager::OnOpened();
  if (HomeGarage* home = garage()) home->SetupOpenRim(current());
}
void RimModelManager::BeforeMove(int from, int to) {
  if (HomeGarage* home = garage()) home->UpdateShowingRim(from, to);
}
void RimModelManager::OnClosed(bool /*unlocked*/) {
  if (HomeGarage* home = garage()) home->SetupBackRim();
}

ColorModeTraits CaliperColorManager::Traits() const {
  return {"CaliperColor", "caliper_color", false, ColorModeTraits::Icons::AsListed};
}
int CaliperColorManager::Price() const { return Stats() ? Stats()->caliperColorPrice : 0; }
int CaliperColorManager::FreeOption() const {
  const GameStats::CarProperties* car = ShownCar(garage());
  return car ? car->defaultCaliperColor : 0;
}
std::vector<engine::Color> CaliperColorManager::Colors() const {
  return Stats() ? Stats()->ListCaliperColors : std::vector<engine::Color>{};
}
void CaliperColorManager::Apply(int option) { TheManager::SetCaliperColor(option); }

// ---- WindowColorManager ----

ColorModeTraits WindowColorManager::Traits() const {
  return {"WindowColor", "window_color", false, ColorModeTraits::Icons::AsListed};
}
int WindowColorManager::Price() const { return Stats() ? Stats()->windowColorPrice : 0; }
int WindowColorManager::FreeOption() const {
  const GameStats::CarProperties* car = ShownCar(garage());
  return car ? car->defaultWindowColor : 0;
}
std::vector<engine::Color> WindowColorManager::Colors() const {
  return Stats() ? Stats()->ListWindowColors : std::vector<engine::Color>{};
}

// Each option of each car has its own tint. The "WindowColorTint" part keeps these keys apart from
// the unlock keys: "AWindowColorTint3" against "AWindowColor3".
std::string WindowColorManager::TintKey(int option) const {
  return TheManager::currentCarID() + "WindowColorTint" + std::to_string(option);
}
float WindowColorManager::StoredTint(int option) const { return engine::PlayerPrefs::GetFloat(TintKey(option), kDefaultTint); }
float WindowColorManager::SliderTint() const {
  const engine::Slider* slider = tintSlider.get();
  return slider ? slider->value() : kDefaultTint;
}
void WindowColorManager::StoreTint(int option) { engine::PlayerPrefs::SetFloat(TintKey(option), SliderTint()); }
void WindowColorManager::ShowSlider(bool shown) {
  if (engine::Slider* slider = tintSlider.get(); slider && slider->gameObject()->activeSelf() != shown)
    slider->gameObject()->SetActive(shown);
}

void WindowColorManager::Awake() {
  // The handler captures this, so the subscription kept in tintChanged_ must not outlive the
  // component.
  if (engine::Slider* slider = tintSlider.get())
    tintChanged_ = slider->onValueChanged().Subscribe([this](float) { Callback_OnTintValueChange(); });
}

void WindowColorManager::Setup() {
  ColorLikeModeManager::Setup();
  // The base Setup has just loaded the selection, so current() now names the option whose tint
  // belongs on the slider.
  if (engine::Slider* slider = tintSlider.get()) slider->SetValueWithoutNotify(StoredTint(current()));
}

void WindowColorManager::Apply(int option) {
  const float tint = StoredTint(option);
  TheManager::SetWindowColor(option, tint);
  // Set without notifying, because a change event would run Callback_OnTintValueChange and colour
  // the windows a second time.
  if (engine::Slider* slider = tintSlider.get()) slider->SetValueWithoutNotify(tint);
}

void WindowColorManager::OnOpened() {
  ShowSlider(true);
  ColorLikeModeManager::OnOpened();
}

void WindowColorManager::BeforeMove(int from, int /*to*/) {
  // Only an owned option keeps the tint the player set; slider changes on a locked one are dropped
  // when moving away.
  if (IsUnlocked(from)) StoreTint(from);
}

void WindowColorManager::OnUnlocked(int option) { StoreTint(option); }

// Close has already put the stored option back, so applying the current one restores its colour
// and tint on the car and the slider.
void WindowColorManager::Revert() { Apply(current()); }

void WindowColorManager::Close() {
  ShowSlider(false);
  ColorLikeModeManager::Close();
}

void WindowColorManager::OnClosed(bool unlocked) {
  // For a locked option the slider has been reset by Revert and there is nothing of the player's
  // to keep.
  if (unlocked) StoreTint(current());
}

// Shows the tint live while the slider moves. Nothing is stored until the option is left, bought
// or closed.
void WindowColorManager::Callback_OnTintValueChange() { TheManager::SetWindowColor(current(), SliderTint()); }

// ---- CustomizeCar ----

CustomModeBaseManager* CustomizeCar::Mode(int index) const {
  if (index < 0 || index >= static_cast<int>(customModeManagers.size())) return nullptr;
  return customModeManagers[static_cast<std::size_t>(index)].get();
}

void CustomizeCar::OpenCustomize() {
  tarn::NetCallerAPI::FA_Show("fa3_mov");
  SetShown(panel, true);
  // Every mode is set up now because changing tabs later only calls Open, which relies on the
  // loaded selection and unlock states.
  for (int i = 0; i < kModeCount; ++i)
    if (CustomModeBaseManager* mode = Mode(i)) mode->Setup();
  currentCustom = 1;
  ActiveCurrentTabImg();
  CustomModeBaseManager* first = Mode(currentCustom);
  if (!first) return;
  first->Open();
  if (engine::GameObject* modePanel = first->parent.get())
    if (auto* show = modePanel->GetComponent<Kestrum::TweenAnimation::TweenAnimationBase>()) show->Show();
}

void CustomizeCar::ActiveCurrentTabImg() {
  // The first sprite marks the selected tab and the second all others, so fewer than two leaves
  // the tab images untouched.
  if (selectModeSprite.size() < 2) return;
  for (std::size_t i = 0; i < selectModeBtnImg.size(); ++i)
    if (engine::Image* image = selectModeBtnImg[i].get())
      image->set_sprite(selectModeSprite[static_cast<int>(i) == currentCustom ? 0 : 1]);
}

void CustomizeCar::Callback_OnClickModeBtn(int order) {
  if (order == currentCustom || !Mode(order)) return;
  tarn::NetCallerAPI::FA_Show("fa4_mb");
  // The old mode closes before the new one opens, so a locked preview is taken back first.
  // currentCustom still names the old mode at this point and is changed only afterwards.
  if (CustomModeBaseManager* open = Mode(currentCustom)) open->Close();
  Mode(order)->Open();
  currentCustom = order;
  ActiveCurrentTabImg();
}

void CustomizeCar::CloseCustomize() {
  tarn::NetCallerAPI::FA_Show("fa6_mbk");
  SetShown(panel, false);
  // Closing the mode takes back a locked preview, so the car does not leave the panel wearing
  // something unpaid.
  if (CustomModeBaseManager* open = Mode(currentCustom)) open->Close();
}

void CustomizeCar::Callback_OnClickBuyBtn() {
  if (CustomModeBaseManager* open = Mode(currentCustom)) open->Callback_OnClickBuyBtn();
}

void CustomizeCar::SetBuyButtonShown(bool shown) { SetShown(buyBtn, shown); }

void CustomizeCar::SetBuyAdsBtn() {
  SetShown(buyBtn_CashParent, false);
  SetShown(buyBtn_DiamondParent, false);
  SetShown(buyBtn_AdsParent, true);
}

void CustomizeCar::SetBuyCashBtn(int price) {
  SetShown(buyBtn_CashParent, true);
  SetShown(buyBtn_DiamondParent, false);
  SetShown(buyBtn_AdsParent, false);
  if (engine::Text* text = buyBtn_CashText.get()) text->set_text("<sprite=0> " + engine::text::ToString(price, "n0"));
}

void CustomizeCar::SetBuyDiamondBtn(int price) {
  SetShown(buyBtn_CashParent, false);
  SetShown(buyBtn_DiamondParent, true);
  SetShown(buyBtn_AdsParent, false);
  if (engine::Text* text = buyBtn_DiamondText.get()) text->set_text(engine::text::ToString(price, "n0"));
}

// ---- CustomizeCarButton ----

void CustomizeCarButton::Awake() {
  if (engine::Button* button = GetComponent<engine::Button>()) click_ = button->onClick().Subscribe([this] { Run(); });
}

void CustomizeCarButton::Run() {
  engine::GameObject* go = target.get();
  bool ran = false;
  // The panel is looked for first; a target that carries both a CustomizeCar and a mode gets only
  // the panel's operations. ran is set on finding a component and cleared again if the operation
  // name matches none.
  if (CustomizeCar* panel = go ? go->GetComponent<CustomizeCar>() : nullptr) {
    ran = true;
    if (operation == "OpenCustomize")
      panel->OpenCustomize();
    else if (operation == "CloseCustomize")
      panel->CloseCustomize();
    else if (operation == "Callback_OnClickModeBtn")
      panel->Callback_OnClickModeBtn(value);
    else if (operation == "Callback_OnClickBuyBtn")
      panel->Callback_OnClickBuyBtn();
    else
      ran = false;
  } else if (CustomModeBaseManager* mode = go ? go->GetComponent<CustomModeBaseManager>() : nullptr) {
    ran = true;
    if (operation == "Callback_OnClickArrow")
      mode->Callback_OnClickArrow(value);
    else if (operation == "Callback_OnClickOption")
      mode->Callback_OnClickOption(value);
    else if (auto* upgrade = dynamic_cast<UpgradeCar*>(mode); upgrade && operation == "SetSelect")
      upgrade->SetSelect(value);
    else
      ran = false;
  }
  if (!ran)
    engine::Debug::LogWarning([&] {
      return "[CustomizeCarButton] " + (go ? go->name() : std::string("(none)")) + " has no operation \"" + operation + "\"";
    });
}

}  // namespace game
