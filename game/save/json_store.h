#pragma once
// The shared load-once, save-on-request logic of the JSON save stores.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/json/json_utility.h"
#include "engine/prefs/player_prefs.h"

namespace game::save_detail {

// Logs why a stored text could not be read; the store then starts from a new record.
void ReportUnreadable(std::string_view tag, std::string_view key, std::string_view text, std::string_view why) noexcept;

// One record loaded from one preference key at first use and held for the run. Emptied by the
// process-wide reset, so the next use loads again.
template <class Record>
class JsonStore {
 public:
  JsonStore(std::string tag, std::string key) : tag_(std::move(tag)), key_(std::move(key)) {
    engine::Statics::OnReset("game.store." + key_, [this] { record_.reset(); });
  }

  Record& Get() {
    if (!record_) record_ = Load();
    return *record_;
  }

  // Writes the record (loading or creating it first) under its key; does not flush.
  void Save() { engine::PlayerPrefs::SetString(key_, engine::JsonUtility::ToJson(Get())); }

  const std::string& key() const { return key_; }

 private:
  std::unique_ptr<Record> Load() const {
    auto record = std::make_unique<Record>();
    const std::string text = engine::PlayerPrefs::GetString(key_);
    if (text.empty()) return record;
    try {
      engine::JsonUtility::FromJsonOverwrite(text, *record);
    } catch (const std::exception& e) {
      ReportUnreadable(tag_, key_, text, e.what());
      record = std::make_unique<Record>();
    }
    return record;
  }

  std::string tag_;
  std::string key_;
  std::unique_ptr<Record> record_;
};

}  // namespace game::save_detail
