#pragma once
// The garage's full-screen views, each a screen of the screen registry opened and closed by its
// identifier: home, garage, customisation, daily login, settings, free car view and the car unlock.

#include <functional>

#include "engine/core/object.h"
#include "game/ui/screens/ui_base.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace engine {
class Text;
}

namespace game {

class CustomizeTabManager;
class DailyLoginManager;

// Shows and hides a screen's panel at once. The screen's own object stays active, so the screen stays
// registered, while its panel and the buttons on it come and go.
class ScreenPanelSwitch : public Kestrum::TweenAnimation::TweenAnimationBase {
 public:
  engine::WeakRef<engine::GameObject> panel;

  void Show(std::function<void()> callback = nullptr) override;
  void Hide(std::function<void()> callback = nullptr) override;
  void Kill() override {}
  void Complete() override {}
};

// The home screen: the camera's home position and the collection and challenge counts.
class HomeUI : public UIBase {
 public:
  engine::WeakRef<engine::Text> _carCollection;
  engine::WeakRef<engine::Text> _carChallenger;

 protected:
  void OnUIOpen() override;
  void OnUIClose() override {}
};

// The garage screen: the camera's garage position.
class GarageUI : public UIBase {
 protected:
  void OnUIOpen() override;
  void OnUIClose() override {}
};

// The customisation shop's screen: the drag surface on and the shop's tabs shown while open.
class CustomizeUI : public UIBase {
 public:
  engine::WeakRef<CustomizeTabManager> _customizeTabManager;

 protected:
  void OnUIOpen() override;
  void OnUIClose() override;
};

// The daily login calendar: its content reloaded, and the live 3D view frozen into a still while open.
class DailyLoginUI : public UIBase {
 public:
  engine::WeakRef<DailyLoginManager> _dailyLoginManager;

 protected:
  void OnUIOpen() override;
  void OnUIClose() override;
};

// The settings screen; the panel's behaviour is its own.
class SettingUI : public UIBase {
 protected:
  void OnUIOpen() override {}
  void OnUIClose() override {}
};

// The free view of the car, opened by the first drag.
class ViewCarUI : public UIBase {
 protected:
  void OnUIOpen() override {}
  void OnUIClose() override {}
};

// The screen that shows a newly unlocked car.
class UnlockCarUI : public UIBase {
 protected:
  void OnUIOpen() override {}
  void OnUIClose() override {}
};

}  // namespace game
