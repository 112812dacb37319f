#pragma once
// A list inside a saved record whose entries keep their address while the list grows.

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "engine/json/json_utility.h"

namespace game {

// The stores hand out references to list entries and then append on the next lookup, so the entries
// must not move when the list grows (a vector would leave earlier references dangling). Written and
// read as a JSON array.
template <class T>
class RecordList {
 public:
  using value_type = T;
  using reference = T&;
  using const_reference = const T&;
  using size_type = std::size_t;
  using iterator = typename std::deque<T>::iterator;
  using const_iterator = typename std::deque<T>::const_iterator;

  RecordList() = default;
  RecordList(std::initializer_list<T> items) : items_(items) {}

  size_type size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T& operator[](size_type i) { return items_[i]; }
  const T& operator[](size_type i) const { return items_[i]; }
  T& back() { return items_.back(); }
  const T& back() const { return items_.back(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  T& push_back(T item) {
    items_.push_back(std::move(item));
    return items_.back();
  }
  template <class... A>
  T& emplace_back(A&&... args) {
    return items_.emplace_back(std::forward<A>(args)...);
  }
  void clear() { items_.clear(); }
  // Present for the JSON reader; a deque needs no reservation.
  void reserve(size_type) {}

  bool operator==(const RecordList& other) const = default;

 private:
  std::deque<T> items_;
};

}  // namespace game

namespace engine::json_detail {

// Lets the record serializer treat the list like any other array field.
template <class T>
struct IsVector<game::RecordList<T>> : std::true_type {};

}  // namespace engine::json_detail
