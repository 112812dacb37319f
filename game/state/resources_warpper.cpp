/*
 * Creates each cache at its first use and registers, once, the reset that empties it. The maps are
 * cleared but never deleted, so a reference to one stays valid across a reset.
 */
#include "game/state/resources_warpper.h"

#include "engine/core/statics.h"

namespace game {

ResourcesWarpper::ItemCache& ResourcesWarpper::Items() {
  static auto* items = [] {
    auto* cache = new ItemCache();
    engine::Statics::OnReset("game.resources_warpper.items", [] { Items().clear(); });
    return cache;
  }();
  return *items;
}

ResourcesWarpper::FolderCache& ResourcesWarpper::Folders() {
  static auto* folders = [] {
    auto* cache = new FolderCache();
    engine::Statics::OnReset("game.resources_warpper.folders", [] { Folders().clear(); });
    return cache;
  }();
  return *folders;
}

}  // namespace game
