/*
 * Keeps the quality level in use as one process-wide index, held within the list of names and put
 * back to the highest by a statics reset.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

#include "engine/core/statics.h"

namespace engine {
namespace {

int DefaultLevel() { return static_cast<int>(QualitySettings::names().size()) - 1; }

// The first call sets the level and registers the reset; the static flag makes that happen once.
int& Level() {
  static int level = DefaultLevel();
  static const bool registered = (Statics::OnReset("engine.quality_settings", [] { level = DefaultLevel(); }), true);
  (void)registered;
  return level;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> levels{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return levels;
}

int QualitySettings::GetQualityLevel() { return Level(); }

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
  Level() = std::clamp(index, 0, DefaultLevel());
}

}  // namespace engine
