#pragma once
// A yes/no query of an SDK that a debug text asks: one that raises counts as "no", so the text never
// breaks.

namespace tarn {

template <class Query>
bool SafeQuery(const Query& query) {
  try {
    return static_cast<bool>(query());
  } catch (...) {
    return false;
  }
}

}  // namespace tarn
