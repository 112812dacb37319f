/*
 * Builds and runs the list of options for one customisation type of the current car. Showing the
 * list first creates its rows, once, from the car's sorted items, and later showings reuse them
 * and refresh only their lock and use state. A tap on a row comes back through a callback, which
 * marks the selection on the rows and then tells the listeners. Removing the rows clears the built
 * flag, so the next showing builds them afresh. Static lookups find a car's items and its default
 * item.
 */
#include "game/garage/customize_car_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/garage/camera_control.h"
#include "game/garage/customize_element.h"
#include "game/garage/customize_stats.h"
#include "game/save/game_stats.h"
#include "game/state/resources_warpper.h"
#include "game/state/the_manager.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace game {
namespace {

// Rows come in one after another.
constexpr float kRowShowDelay = 0.05f;

// Points into the car's own record, so the result is valid only as long as that record. A type
// without a default field gives nullptr.
const std::string* DefaultField(const GameStats::CarProperties& car, EOptionType optionType) {
  switch (optionType) {
    case EOptionType::MainColor:
      return &car.defaultMainColorStats;
    case EOptionType::Rim:
      return &car.defaultRimStats;
    case EOptionType::RimColor:
      return &car.defaultRimColorStats;
    case EOptionType::WindowColor:
      return &car.defaultWindowStats;
    case EOptionType::Skin:
      return &car.defaultCarSkinStats;
    case EOptionType::CaliperColor:
      return &car.defaultCaliperColorStats;
  }
  return nullptr;
}

}  // namespace

std::vector<CustomizeElement*> CustomizeCarManager::AllElements() const {
  std::vector<CustomizeElement*> rows;
  // Rows are held weakly, so destroyed ones drop out here and callers can use each pointer without
  // a null check.
  for (const auto& row : _allElements)
    if (row) rows.push_back(row.get());
  return rows;
}

void CustomizeCarManager::Initialized() {
  if (_initialized) return;
  std::vector<CustomizeStats*> items = GetStats(_optionType);
  // Items with equal indices keep the order in which the catalogue gave them.
  std::stable_sort(items.begin(), items.end(),
                   [](const CustomizeStats* a, const CustomizeStats* b) { return a->GetIndex() < b->GetIndex(); });
  CustomizeStats* defaultItem = GetDefaultRefCustomizeStats(_optionType);
  const engine::Prefab* rowTemplate = engine::Prefab::Find(_customizeElementTemplate);
  // The rows keep this callback, so it holds the manager weakly and a tap after the manager is
  // gone does nothing.
  auto onTap = [self = engine::WeakRef<CustomizeCarManager>(this)](CustomizeElement* row) {
    if (CustomizeCarManager* manager = self.get()) manager->OnSelected(row);
  };

  bool defaultShown = false;
  for (CustomizeStats* item : items) {
    CustomizeElement* defaultRow = _customizeElementDefault.get();
    // The default item takes the ready-made row and goes to the front whatever its index: with
    // indices 0, 1, 2 and item 2 as default, the list reads 2, 0, 1. The flag lets only the first
    // match use that row.
    if (defaultRow && !defaultShown && SameItem(item, defaultItem)) {
      defaultRow->Initialized(item, true, onTap);
      _allElements.insert(_allElements.begin(), defaultRow);
      defaultShown = true;
      continue;
    }
    if (!rowTemplate) {
      engine::Debug::LogError([&] { return "[CustomizeCarManager] No row template \"" + _customizeElementTemplate + "\""; });
      break;
    }
    engine::GameObject* go = engine::Instantiate(rowTemplate, _parent.get());
    go->set_name(item->GetId());  // rows are found by their item's id
    CustomizeElement* row = go->GetComponentInChildren<CustomizeElement>(true);
    if (!row) {
      engine::Debug::LogError([&] { return "[CustomizeCarManager] Row template \"" + _customizeElementTemplate + "\" has no CustomizeElement"; });
      // The instance already sits under the parent, so it is removed rather than left as a row
      // nobody tracks.
      engine::Object::Destroy(go);
      break;
    }
    row->Initialized(item, SameItem(item, defaultItem), onTap);
    _allElements.emplace_back(row);
  }
  // A car without a default item of this type has nothing for the default row to show.
  if (CustomizeElement* defaultRow = _customizeElementDefault.get()) defaultRow->gameObject()->SetActive(defaultShown);
  _initialized = true;
}

void CustomizeCarManager::ShowCustomize() {
  Initialized();
  gameObject()->SetActive(true);
  if (engine::ScrollRect* scroll = _scrollRect.get()) {
    // The rows' container is what the tab's scroll view moves.
    if (!scroll->content() && _parent) scroll->set_content(dynamic_cast<engine::RectTransform*>(_parent.get()));
    scroll->set_normalizedPosition({0.f, 0.f});
  }
  const std::vector<CustomizeElement*> rows = AllElements();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Kestrum::TweenAnimation::TweenAnimationBase* animation = rows[i]->Animation();
    // Delays must be set before Show starts the animation. The row at index 3 waits 0.05 * 3 =
    // 0.15; animations of another kind start without a delay.
    if (auto* single = dynamic_cast<Kestrum::TweenAnimation::TweenAnimation*>(animation))
      single->baseOptionsRecord().StartDelay = kRowShowDelay * static_cast<float>(i);
    if (animation) animation->Show();
  }
  CameraControl::SetCustomizeCamera(static_cast<int>(_optionType));
  SetupLockAndUse();
}

void CustomizeCarManager::HideCustomize() { gameObject()->SetActive(false); }

void CustomizeCarManager::SetupLockAndUse() {
  for (CustomizeElement* row : AllElements()) row->SetupUnlockAndUse();
}

void CustomizeCarManager::RemoveAllCustomizeElement() {
  CustomizeElement* defaultRow = _customizeElementDefault.get();
  for (CustomizeElement* row : AllElements()) {
    // The default row was not instantiated here, so it only leaves the list and can be filled
    // again by the next build.
    if (row == defaultRow) continue;
    engine::GameObject* go = row->gameObject();
    go->SetActive(false);
    engine::Object::Destroy(go);
  }
  _allElements.clear();
  _selectElement.reset();
  _initialized = false;
}

// Every row is refreshed before the event fires, so listeners find the rows already showing the
// new selection.
void CustomizeCarManager::OnSelected(CustomizeElement* element) {
  _selectElement = element;
  for (CustomizeElement* row : AllElements()) row->ReloadSelected(element);
  OnChangeElement.Invoke(element);
}

std::vector<CustomizeStats*> CustomizeCarManager::GetStats(EOptionType optionType) {
  return GetStatsForCarId(optionType, TheManager::currentCarID());
}

std::vector<CustomizeStats*> CustomizeCarManager::GetStatsForCarId(EOptionType optionType, std::string_view carId) {
  const std::optional<std::string> folder = CustomizeStats::Folder(optionType, carId);
  if (!folder) return {};
  return ResourcesWarpper::GetAllCustomizeStats(*folder);
}

// The car id in memory counts only when a current car is also stored in the preferences; otherwise
// the stored id is used.
CustomizeStats* CustomizeCarManager::GetDefaultRefCustomizeStats(EOptionType optionType) {
  const bool stored = engine::PlayerPrefs::HasKey(GameStats::kCurrentCarKey);
  const std::string carId = stored && !TheManager::currentCarID().empty() ? TheManager::currentCarID()
                                                                          : GameStats::StoredCurrentCarID();
  return GetDefaultRefCustomizeStatsByCarId(optionType, carId);
}

// Returns nullptr when the game stats, the car, a field for the type or a value in it is absent.
CustomizeStats* CustomizeCarManager::GetDefaultRefCustomizeStatsByCarId(EOptionType optionType,
                                                                        std::string_view carId) {
  GameStats* stats = GameStats::Ins();
  const GameStats::CarProperties* car = stats ? stats->GetCarPropertiesById(carId) : nullptr;
  const std::string* field = car ? DefaultField(*car, optionType) : nullptr;
  if (!field || field->empty()) return nullptr;
  // The catalogue names the item by its resource path; a bare id means the type's folder for the car.
  const std::size_t slash = field->rfind('/');
  // The split is at the last slash: "a/b/c" looks up "c" in folder "a/b".
  if (slash != std::string::npos)
    return ResourcesWarpper::GetCache<CustomizeStats>(std::string_view(*field).substr(0, slash),
                                                      std::string_view(*field).substr(slash + 1));
  const std::optional<std::string> folder = CustomizeStats::Folder(optionType, carId);
  return folder ? ResourcesWarpper::GetCustomizeStats(*folder, *field) : nullptr;
}

}  // namespace game
