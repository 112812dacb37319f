#pragma once
// Full-screen panels of the garage and the static registry that opens, closes and goes back between
// them by identifier.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/ui/screens/callback_list.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {

// Screen identifiers; the numbers are stored in scene data.
enum class EUIName : std::int32_t {
  HOME = 0,
  GARAGE = 1,
  SETTING = 2,
  UNLOCK_CAR = 3,
  CUSTOMIZE = 4,
  VIEW_CAR = 5,
  DAILY_LOGIN = 6,
};

// The enumerator's name, or its number when the value has none.
std::string ToString(EUIName name);

// A screen: registers under its identifier when created, leaves the registry when destroyed, and opens
// and closes through its animation. The fields are scene data, set before the screen wakes.
class UIBase : public engine::MonoBehaviour {
 public:
  EUIName UIName = EUIName::HOME;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> Animation;
  // Whether the screen counts as open; only Open and Close change it after creation.
  bool IsShow = false;
  // Run when an opening or closing animation ends.
  CallbackList OnOpenComplete;
  CallbackList OnCloseComplete;

  // The screen's own set-up, then its show animation with the open callbacks as they are now; then it
  // counts as open.
  void Open();
  // The screen's own tear-down, then its hide animation with the close callbacks as they are now; then
  // it counts as closed.
  void Close();

 protected:
  virtual void OnUIOpen() = 0;
  virtual void OnUIClose() = 0;
  virtual void OnUIAwake() {}
  virtual void OnUIDestroy() {}

  void Awake() override;
  void OnDestroy() override;
};

// Every screen by identifier, in registration order, with the screen last opened and the one last
// closed. It does not own the screens.
class UIAnyWhere {
 public:
  // Throws DuplicateKeyException when the identifier is taken; the screen is then not registered.
  static void RegisterPopup(UIBase* ui);
  // Removes the screen's entry, only when that entry is this screen.
  static void UnRegisterPopup(UIBase* ui);

  // Opens the screen unless it is showing, and makes it current. An identifier no screen holds
  // throws NullReferenceException "Cant find popup <name> in available popup in games", as every
  // operation here that takes one does.
  static void OpenPopup(EUIName name);
  // Closes the screen when it is showing, and makes it previous.
  static void ClosePopup(EUIName name);
  // Closes every registered screen that is showing, in registration order, then opens this one.
  static void OpenPopupAndCloseAllPopup(EUIName name);
  // Closes the current screen and opens the previous one without the showing checks, then swaps the
  // two; a warning and nothing else when either is unset or gone.
  static void BackToPreviousUIBase();
  static void SetPreviousUI(EUIName name);

  static void RegisterCallBackUIOpen(EUIName name, engine::HandlerKey key, std::function<void()> callback);
  static void UnRegisterCallBackUIOpen(EUIName name, const engine::HandlerKey& key);
  static void RegisterCallBackUIClose(EUIName name, engine::HandlerKey key, std::function<void()> callback);
  static void UnRegisterCallBackUIClose(EUIName name, const engine::HandlerKey& key);
  template <class C>
  static void RegisterCallBackUIOpen(EUIName name, C* target, void (C::*method)()) {
    RegisterCallBackUIOpen(name, engine::HandlerKey::Of(target, method), [target, method] { (target->*method)(); });
  }
  template <class C>
  static void UnRegisterCallBackUIOpen(EUIName name, C* target, void (C::*method)()) {
    UnRegisterCallBackUIOpen(name, engine::HandlerKey::Of(target, method));
  }
  template <class C>
  static void RegisterCallBackUIClose(EUIName name, C* target, void (C::*method)()) {
    RegisterCallBackUIClose(name, engine::HandlerKey::Of(target, method), [target, method] { (target->*method)(); });
  }
  template <class C>
  static void UnRegisterCallBackUIClose(EUIName name, C* target, void (C::*method)()) {
    UnRegisterCallBackUIClose(name, engine::HandlerKey::Of(target, method));
  }

  // The registered screens in registration order.
  static std::vector<std::pair<EUIName, UIBase*>> allAvailableUIInGames();
  static UIBase* Get(EUIName name);
  static UIBase* currentUIBase();
  static UIBase* previousUIBase();
};

}  // namespace game
