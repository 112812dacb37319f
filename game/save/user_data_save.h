#pragma once
// Writes every JSON save store to the preference store when the app goes to the background or quits.

#include <initializer_list>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"

namespace game {

// The persistent saver, one per run; made by AutoSpawnUserDataSave from the template "UserDataSave".
class UserDataSave : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view kTemplateName = "UserDataSave";

  static inline engine::WeakRef<UserDataSave> Singleton;

  // Event, Gold, Mission, Play, Setting, Tracking, Customize, Daily, then one flush. Quitting saves as
  // pausing does: a run that ends without a pause must not keep charges and lose what they bought.
  static void SaveAllUserData();

  // Writes the records of the stores given and flushes once. Called the moment something is paid, after
  // the record that stops the payment repeating was changed: both reach the disk in this one save, so a
  // kill at any later moment can neither lose the payment nor let it pay again. False when the flush
  // failed (the changes then stay pending for the next save).
  static bool SavePayment(std::initializer_list<void (*)()> records = {});

  // Registers the template (an object holding this component) and answers it.
  static const engine::Prefab* RegisterTemplate();

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

// Placed in scenes: makes the saver from its template when the run has none yet.
class AutoSpawnUserDataSave : public engine::MonoBehaviour {
 protected:
  void Awake() override;
};

}  // namespace game
