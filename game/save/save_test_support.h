/*
 * Turns preference changes into text lines that a test can count or take. The constructor
 * registers an observer that appends to a shared list, so only changes reported after construction
 * are recorded.
 */
#pragma once
// Test helper: records preference operations as readable lines.

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/prefs/player_prefs.h"

namespace game::testing {

// Each operation as "op key" or "op key value" (texts in double quotes).
class PrefsLog {
 public:
  PrefsLog()
      : registration_(engine::PlayerPrefs::AddObserver([this](const engine::PrefChange& change) {
          std::string line(change.op);
          if (!change.key.empty()) line += " " + change.key;
          if (change.value) {
            std::visit(
                [&](const auto& v) {
                  if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    line += " \"" + v + "\"";
                  } else {
                    // Numbers go through std::to_string, so a float -2.5 is logged as -2.500000.
                    line += " " + std::to_string(v);
                  }
                },
                *change.value);
          }
          lines_.push_back(std::move(line));
        })) {}

  std::vector<std::string> Take() {
    auto out = std::move(lines_);
    lines_.clear();
    return out;
  }
  int Count(std::string_view op) const {
    int n = 0;
    // The space after the op keeps "set" from matching "set_int key".
    for (const auto& line : lines_)
      if (line == op || line.rfind(std::string(op) + " ", 0) == 0) ++n;
    return n;
  }

 private:
  std::vector<std::string> lines_;
  // Declared after lines_, so the list exists before the observer can write to it.
  engine::PrefObserverRegistration registration_;
};

}  // namespace game::testing
