/*
 * Gathers the eight JSON stores into one save on pause or quit, and offers a smaller save for
 * payments. A scene's spawner creates the saver object on Awake unless Singleton is already set,
 * and the engine's pause and quit callbacks then drive it. In both save paths the stores write
 * first and a single preference flush follows.
 */
#include "game/save/user_data_save.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/save/user_customize.h"
#include "game/save/user_daily.h"
#include "game/save/user_event.h"
#include "game/save/user_gold.h"
#include "game/save/user_mission.h"
#include "game/save/user_play.h"
#include "game/save/user_setting.h"
#include "game/save/user_tracking.h"

namespace game {

void UserDataSave::SaveAllUserData() {
  UserEvent::Save();
  UserGold::Save();
  UserMission::Save();
  UserPlay::Save();
  UserSetting::Save();
  UserTracking::Save();
  UserCustomize::Save();
  UserDaily::Save();
  if (!engine::PlayerPrefs::Save()) engine::Debug::LogError("[UserDataSave] The saved progress could not be flushed");
}

bool UserDataSave::SavePayment(std::initializer_list<void (*)()> records) {
  // Writing before the flush lets one flush carry all the records. With an empty list it still
  // flushes preferences already set, such as a changed currency amount.
  for (void (*save)() : records) save();
  if (engine::PlayerPrefs::Save()) return true;
  engine::Debug::LogError("[UserDataSave] A payment could not be flushed; it is kept for the next save");
  return false;
}

const engine::Prefab* UserDataSave::RegisterTemplate() {
  return engine::Prefab::Register(std::string(kTemplateName),
                                  [](engine::GameObject* root) { root->AddComponent<UserDataSave>(); });
}

void UserDataSave::Awake() {
  engine::Object::DontDestroyOnLoad(this);
  // The first instance keeps the reference; a later one does not replace it.
  if (!Singleton) Singleton = this;
}

void UserDataSave::OnApplicationPause(bool paused) {
  if (paused) SaveAllUserData();
}

void UserDataSave::OnApplicationQuit() { SaveAllUserData(); }

void AutoSpawnUserDataSave::Awake() {
  if (UserDataSave::Singleton) return;
  const engine::Prefab* source = engine::Prefab::Find(UserDataSave::kTemplateName);
  if (!source) source = UserDataSave::RegisterTemplate();
  engine::GameObject* saver = engine::Instantiate(source);
  if (UserDataSave* component = saver ? saver->GetComponent<UserDataSave>() : nullptr) {
    // Assigned here as well as in Awake, so the reference is set whichever runs first.
    UserDataSave::Singleton = component;
  } else {
    engine::Debug::LogError("[AutoSpawnUserDataSave] The template \"UserDataSave\" holds no UserDataSave");
  }
}

}  // namespace game
