#pragma once
// One tab of the customisation shop: the rows of one option type for the current car.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/save/user_customize.h"

namespace engine {
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class CustomizeElement;
class CustomizeStats;

// The template of the shop's rows.
inline constexpr std::string_view kCustomizeElementTemplate = "Customize/CustomizeElement";

// Builds its rows on the first show after each open of the shop, keeps the last tapped one and passes
// taps on to the shop.
class CustomizeCarManager : public engine::MonoBehaviour {
 public:
  EOptionType _optionType = EOptionType::MainColor;
  engine::WeakRef<engine::ScrollRect> _scrollRect;
  engine::WeakRef<engine::Transform> _parent;  // container of the rows
  engine::WeakRef<CustomizeElement> _customizeElementDefault;  // the default item's row, placed in the scene
  std::string _customizeElementTemplate;                      // template name of the other rows
  // Raised with the tapped row.
  engine::Event<CustomizeElement*> OnChangeElement;

  EOptionType OptionType() const { return _optionType; }
  CustomizeElement* SelectElement() const { return _selectElement.get(); }
  bool IsInitialized() const { return _initialized; }
  // The rows, the default row first (when the car has a default item of this type).
  std::vector<CustomizeElement*> AllElements() const;

  // Builds the rows from the current car's items, sorted by their order.
  void Initialized();
  // Builds when needed, shows the rows one after another, points the garage camera at the option type
  // and refreshes the rows.
  void ShowCustomize();
  void HideCustomize();
  void SetupLockAndUse();
  // Destroys every row but the default one and marks the tab unbuilt.
  void RemoveAllCustomizeElement();
  // A row's tap: it becomes the selected row, which alone shows as selected, and OnChangeElement is raised.
  void OnSelected(CustomizeElement* element);

  // The option type's items for the current car, or for carId; empty outside 0..5.
  static std::vector<CustomizeStats*> GetStats(EOptionType optionType);
  static std::vector<CustomizeStats*> GetStatsForCarId(EOptionType optionType, std::string_view carId);
  // The catalogue's default item of the type for the car the garage shows (the stored "CurrentCarID",
  // the catalogue's default car before any is stored), or for carId; none when it names no item.
  static CustomizeStats* GetDefaultRefCustomizeStats(EOptionType optionType);
  static CustomizeStats* GetDefaultRefCustomizeStatsByCarId(EOptionType optionType, std::string_view carId);

 private:
  std::vector<engine::WeakRef<CustomizeElement>> _allElements;
  engine::WeakRef<CustomizeElement> _selectElement;
  bool _initialized = false;
};

}  // namespace game
