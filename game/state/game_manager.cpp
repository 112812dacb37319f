#include "game/state/game_manager.h"

#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/json/json_utility.h"
#include "engine/text/format.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/save/game_stats.h"
#include "game/save/user_inventory.h"

namespace game {

namespace {

engine::WeakRef<GameManager>& Instance() {
  static auto* ins = [] {
    auto* w = new engine::WeakRef<GameManager>();
    engine::Statics::OnReset("game.game_manager", [] { Instance().reset(); });
    return w;
  }();
  return *ins;
}

}  // namespace

GameManager* GameManager::Ins() { return Instance().get(); }

void GameManager::Awake() {
  if (!Instance()) {
    Instance() = this;
    engine::Object::DontDestroyOnLoad(gameObject());
  } else {
    engine::Object::Destroy(gameObject());
  }
  onAllJsonsComplete_ = tarn::RemoteConfig::OnAllJsonsComplete().Subscribe([this] { Event_OnFirebaseFetchDone(); });
}

void GameManager::OnDestroy() { onAllJsonsComplete_.Disconnect(); }

void GameManager::Event_OnFirebaseFetchDone() {
  const tarn::RemoteConfig* rc = tarn::RemoteConfig::Ins();
  ApplyCustomConfig(rc ? rc->GetCustomRemoteConfigs(CustomConfig::kRemoteKey) : std::string());
}

bool GameManager::ApplyCustomConfig(std::string_view text) {
  if (text.empty()) {
    engine::Debug::LogWarning("[GameManager] custom_config is empty; the defaults stay in force");
    return false;
  }
  CustomConfig parsed;
  try {
    parsed = engine::JsonUtility::FromJson<CustomConfig>(text);
  } catch (const std::exception& e) {
    engine::Debug::LogError([&] {
      return std::string("[GameManager] custom_config could not be read; the defaults stay in force: ") + e.what();
    });
    return false;
  }
  remoteCustomConfig_ = std::move(parsed);
  engine::Debug::Log([&] { return engine::text::Format("SET Rate {0}", remoteCustomConfig_.adsRate); });
  UserInventory::SetDefaultCurrency(remoteCustomConfig_.defaultCash, remoteCustomConfig_.defaultDiamond);
  if (remoteCustomConfig_.unlockAllCar) {
    if (const GameStats* stats = GameStats::Ins()) stats->UnlockAllCar();  // a missing catalogue logs itself
  }
  return true;
}

bool GameManager::TryGetCarUnlockByReward(std::string_view carId,
                                          std::optional<CarUnlockByReward>& carUnlockByReward) const {
  for (const CarUnlockByReward& entry : remoteCustomConfig_.carUnlockByRewards) {
    if (entry.carId == carId) {
      carUnlockByReward = entry;
      return true;
    }
  }
  carUnlockByReward.reset();
  return false;
}

}  // namespace game
