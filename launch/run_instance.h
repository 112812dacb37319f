#pragma once
// The one instance of a launch behaviour that is kept for the whole run, however often its scene loads.

#include <string>

#include "engine/core/object.h"
#include "engine/core/statics.h"

namespace launch {

// The live instance of T, or an empty reference; an engine reset forgets it. key names it for the reset.
template <class T>
engine::WeakRef<T>& RunInstance(const std::string& key) {
  static engine::WeakRef<T> live;
  static const bool registered = [&key] {
    engine::Statics::OnReset(key, [] { live.reset(); });
    return true;
  }();
  (void)registered;
  return live;
}

}  // namespace launch
