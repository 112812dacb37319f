#pragma once
// The cleaning of the id and layout-name lists sent to the native ad SDK.

#include <string>
#include <vector>

namespace tarn {

// In list order: blank entries skipped, the others trimmed of white space; with dropRepeats, an entry
// equal (exact comparison) to one already taken is skipped too.
std::vector<std::string> CleanTextList(const std::vector<std::string>& texts, bool dropRepeats);

}  // namespace tarn
