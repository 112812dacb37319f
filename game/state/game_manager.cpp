#include "game/state/game_manager.h"

#include <cstddef>
#include <exception>
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/json/json_tree.h"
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

// Whole seconds counted in a 32-bit integer: every float below 2^31 converts to one.
constexpr float kWholeSecondsBound = 2147483648.f;

// A value the game cannot use goes back to its default, so that its reader keeps its own; logged.
void Refuse(std::string_view field, std::string_view value, std::string_view why) {
  engine::Debug::LogWarning([&] {
    return engine::text::Format("[GameManager] custom_config {0} = {1} refused ({2}); the default stays in force",
                                field, value, why);
  });
}

void Refuse(std::string_view field, double value, std::string_view why) {
  Refuse(field, engine::text::Format("{0}", value), why);
}

// Remote text quoted in a warning: a hostile document must not fill the log.
constexpr std::size_t kQuotedValueChars = 64;

std::string Quoted(const engine::JsonTree& value) {
  std::string text = value.dump();
  if (text.size() > kQuotedValueChars) text = text.substr(0, kQuotedValueChars) + "...";
  return text;
}

// Why the reader passes over a value for a field of type F (leaving the field at its default), or
// nothing when it takes the value.
template <class F>
std::string_view Untaken(const engine::JsonTree& value) {
  namespace jd = engine::json_detail;
  if constexpr (jd::kScalar<F>) {
    if (jd::ScalarFits<F>(value)) return "";
    if constexpr (std::is_same_v<F, bool>) return "not true or false";
    else if constexpr (std::is_same_v<F, std::string>) return "not text";
    else return value.is_number() ? "does not fit" : "not a number";
  } else if constexpr (jd::IsVector<F>::value) {
    return value.is_array() ? "" : "not a list";
  } else {
    static_assert(jd::JsonRecord<F>, "a field type the check does not know");
    return value.is_object() ? "" : "not an object";
  }
}

// A value of the wrong type, or a number its field cannot hold, is refused like a senseless one: the
// reader has already left the field at its default. Lists and records are checked item by item.
template <class F>
void RefuseUntaken(const engine::JsonTree& value, const std::string& field) {
  namespace jd = engine::json_detail;
  if (const std::string_view why = Untaken<F>(value); !why.empty()) {
    Refuse(field, Quoted(value), why);
    return;
  }
  if constexpr (jd::IsVector<F>::value) {
    for (std::size_t i = 0; i < value.size(); ++i)
      RefuseUntaken<typename F::value_type>(value[i], field + "[" + std::to_string(i) + "]");
  } else if constexpr (jd::JsonRecord<F>) {
    F shape{};
    jd::VisitFields(shape, [&](std::string_view name, const auto& member) {
      const auto it = value.find(std::string(name));
      if (it == value.end()) return;
      const std::string path = field.empty() ? std::string(name) : field + "." + std::string(name);
      RefuseUntaken<std::decay_t<decltype(member)>>(*it, path);
    });
  }
}

// Checked here, before any reader turns the seconds into an int.
void KeepWholeSeconds(std::string_view field, float& value) {
  if (value < kWholeSecondsBound) return;  // also false for a value that is not a number
  Refuse(field, value, "more seconds than the game counts");
  value = 0.f;
}

void KeepNotNegative(std::string_view field, int& value) {
  if (value >= 0) return;
  Refuse(field, value, "below 0");
  value = 0;
}

// The reader already leaves a number that does not fit its field at the default; these are values that
// fit and still make no sense. Whether the mileage step suits the missions is the missions' own check.
void RefuseNonsense(CustomConfig& c) {
  KeepNotNegative("defaultCash", c.defaultCash);
  KeepNotNegative("defaultDiamond", c.defaultDiamond);
  KeepWholeSeconds("eventPopup_AutoEventTime", c.eventPopup_AutoEventTime);
  KeepWholeSeconds("eventPopup_TimeDisable", c.eventPopup_TimeDisable);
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
  if (const engine::JsonParseResult tree = engine::ParseJsonTree(text)) RefuseUntaken<CustomConfig>(tree.tree, "");
  RefuseNonsense(parsed);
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
