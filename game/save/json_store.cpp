/*
 * Builds the error text for a stored record that cannot be read, keeping the first 200 bytes of it
 * so that a large save does not fill the log.
 */
#include "game/save/json_store.h"

namespace game::save_detail {

void ReportUnreadable(std::string_view tag, std::string_view key, std::string_view text, std::string_view why) noexcept {
  engine::Debug::LogError([&] {
    constexpr std::size_t kShown = 200;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    return "[" + std::string(tag) + "] Stored \"" + std::string(key) + "\" is not a valid record (" + std::string(why) +
           "); starting from a new one. Stored text: " + shown;
  });
}

}  // namespace game::save_detail
