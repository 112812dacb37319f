/*
 * Lets the player step through the car catalogue and confirm one, or draws a random car when none
 * was confirmed. Both ways end in SelectCar, which stores the car's id, makes it current and
 * writes its per-car values. currentOrder is the index shown, and isSelected keeps the random draw
 * from replacing a confirmed pick.
 */
#include "game/garage/car_first_selected.h"

#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/graphic.h"
#include "game/garage/purchase_shared.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

using purchase_detail::SetActive;

// Missing stats count as an empty catalogue, so a size above 0 also proves that GameStats::Ins()
// is not null.
int CatalogueSize() {
  const GameStats* stats = GameStats::Ins();
  return stats ? static_cast<int>(stats->ListCarProperties.size()) : 0;
}

}  // namespace

void CarFirstSelected::Awake() {
  UpdatePreview();
  if (engine::Text* title = _titleText.get()) title->set_text("SELECT YOUR CAR");
  SetActive(_btns, true);
  SetActive(_unselectFrame, true);
  SetActive(_selectFrame, false);
}

void CarFirstSelected::UpdatePreview() {
  const GameStats* stats = GameStats::Ins();
  engine::Image* preview = _carPreview.get();
  // currentOrder is a public member, so it is checked on each use; out of range, the old picture
  // stays.
  if (!stats || !preview || currentOrder < 0 || currentOrder >= CatalogueSize()) return;
  preview->set_sprite(stats->ListCarProperties[static_cast<std::size_t>(currentOrder)].avaCar);
}

void CarFirstSelected::Step(int delta) {
  const int count = CatalogueSize();
  if (count == 0) return;
  // Wraps both ways. In C++ the remainder of a negative number is negative, hence the added count:
  // with 5 cars, stepping back from 0 gives -1, then 4.
  currentOrder = ((currentOrder + delta) % count + count) % count;
  UpdatePreview();
}

void CarFirstSelected::ClickNext() { Step(1); }

void CarFirstSelected::ClickBack() { Step(-1); }

void CarFirstSelected::ClickConfirm() {
  const GameStats* stats = GameStats::Ins();
  if (!stats || currentOrder < 0 || currentOrder >= CatalogueSize()) return;
  // Set before anything else, so a later CheckSelectCar leaves this pick alone.
  isSelected = true;
  if (engine::Text* title = _titleText.get()) title->set_text("Please wait for loading ...");
  SetActive(_btns, false);
  SetActive(_selectFrame, true);
  SetActive(_unselectFrame, false);
  SelectCar(stats->ListCarProperties[static_cast<std::size_t>(currentOrder)]);
}

void CarFirstSelected::CheckSelectCar() {
  const int count = CatalogueSize();
  if (isSelected || count == 0) return;
  // The index must stay below count, so this relies on Range leaving out its upper bound.
  SelectCar(GameStats::Ins()->ListCarProperties[static_cast<std::size_t>(engine::Random::Range(0, count))]);
}

void CarFirstSelected::SelectCar(const GameStats::CarProperties& properties) {
  engine::PlayerPrefs::SetString("CurrentCarID", properties.carID);
  TheManager::set_currentCarID(properties.carID);
  purchase_detail::SetCarPrefs(properties);
}

void CarFirstSelected::Toggle(bool show) { SetActive(_panel, show); }

// Maps button names from the scene to clicks; false tells the caller that the name is not one of
// these.
bool CarFirstSelected::Invoke(std::string_view operation) {
  if (operation == "ClickNext") {
    ClickNext();
  } else if (operation == "ClickBack") {
    ClickBack();
  } else if (operation == "ClickConfirm") {
    ClickConfirm();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
