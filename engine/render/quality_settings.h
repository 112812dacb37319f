#pragma once
// The engine's graphics quality levels: a fixed list of named levels and the one in use. Headless, a
// level changes nothing drawn; it is the setting the game chooses and reads back.

#include <string>
#include <vector>

namespace engine {

// The quality level in use, by index into the named levels.
class QualitySettings {
 public:
  // The level names by index, lowest first.
  static const std::vector<std::string>& names();
  // The index of the level in use; the highest one until changed (and again after a reset).
  static int GetQualityLevel();
  // An index outside the list is brought to its nearest end.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
};

}  // namespace engine
