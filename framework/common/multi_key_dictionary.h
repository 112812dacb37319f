#pragma once
// A map keyed by two keys: the outer map from the first key to inner maps from the second.

#include <map>

namespace tarn {

// It is the outer map itself, with all its operations; reading a first key through operator[] stores
// an empty inner map for it, as the two-key lookups rely on.
template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
 public:
  using std::map<K1, std::map<K2, V>>::map;

  // True when an inner map is stored under key1 and holds key2; creates nothing.
  bool ContainsKey(const K1& key1, const K2& key2) const {
    auto it = this->find(key1);
    return it != this->end() && it->second.find(key2) != it->second.end();
  }
};

}  // namespace tarn
