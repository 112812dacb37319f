/*
 * Builds the cleaned copy in one pass; repeats are looked for among the trimmed results, so " a"
 * after "a" is a repeat and the first one keeps its place.
 */
#include "framework/ads/bridge/text_lists.h"

#include <algorithm>

#include "engine/text/strings.h"

namespace tarn {

std::vector<std::string> CleanTextList(const std::vector<std::string>& texts, bool dropRepeats) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const auto& text : texts) {
    if (engine::text::IsNullOrWhiteSpace(text)) continue;
    std::string trimmed = engine::text::Trim(text);
    if (dropRepeats && std::find(out.begin(), out.end(), trimmed) != out.end()) continue;
    out.push_back(std::move(trimmed));
  }
  return out;
}

}  // namespace tarn
