/*
 * Keeps one table of named callables for the whole process, which Register fills, Call searches
 * and a statics reset empties.
 */
#include "app/runner/operations.h"

#include <map>
#include <stdexcept>

#include "engine/core/statics.h"

namespace app {

namespace {
std::map<std::string, Operations::Fn>& Table() {
  // The first use builds the map and registers the reset hook once; the map itself is never
  // deleted, a reset only removes its entries.
  static auto* table = [] {
    auto* t = new std::map<std::string, Operations::Fn>();
    engine::Statics::OnReset("app.operations", [] { Operations::Clear(); });
    return t;
  }();
  return *table;
}
}  // namespace

// A name registered again replaces its earlier function.
void Operations::Register(const std::string& name, Fn fn) { Table()[name] = std::move(fn); }
bool Operations::Has(const std::string& name) { return Table().count(name) != 0; }

nlohmann::json Operations::Call(const std::string& name, const nlohmann::json& args) {
  auto it = Table().find(name);
  if (it == Table().end()) throw std::out_of_range("no operation named '" + name + "'");
  return it->second(args);
}

void Operations::Clear() { Table().clear(); }

}  // namespace app
