#pragma once
// The local clock as the save stores read it.

#include <cstdint>
#include <string>

namespace game {

// Reads the injectable local wall clock in the units the stores keep.
class TimeWrapper {
 public:
  // Local time as whole milliseconds since 0001-01-01 00:00 (truncated).
  static std::int64_t GetCurrentMilliseconds();
  // Today's local date as "MM/dd/yyyy" with the culture's date separator.
  static std::string GetCurrentDate();
};

}  // namespace game
