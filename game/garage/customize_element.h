#pragma once
// One row of a customisation tab: the item's picture and its locked, unlocked, new and selected looks.

#include <functional>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class CustomizeStats;
namespace Kestrum::TweenAnimation {
class TweenAnimationBase;
}

// Shows one item for the current car and reports its taps to its tab.
class CustomizeElement : public engine::MonoBehaviour {
 public:
  // The four alternative pictures: a colour swatch, a rim icon, a skin icon, a window swatch.
  engine::WeakRef<engine::GameObject> _colorParent;
  engine::WeakRef<engine::Image> _colorIcon;
  engine::WeakRef<engine::GameObject> _rimParent;
  engine::WeakRef<engine::Image> _rimIcon;
  engine::WeakRef<engine::GameObject> _skinParent;
  engine::WeakRef<engine::Image> _skinIcon;
  engine::WeakRef<engine::GameObject> _windowParent;
  engine::WeakRef<engine::Image> _windowIcon;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _animation;
  engine::WeakRef<engine::Button> _selectBtn;
  engine::WeakRef<engine::GameObject> _selectView;
  engine::WeakRef<engine::GameObject> _unlockView;
  engine::WeakRef<engine::GameObject> _newView;
  engine::WeakRef<engine::GameObject> _lockView;

  // Shows the item; action runs on each tap of the select button after the row has noted the tap.
  void Initialized(game::CustomizeStats* item, bool isDefault, std::function<void(CustomizeElement*)> action);
  // The lock, unlock, new and select views for the current car.
  void SetupUnlockAndUse();
  // A tap: notes the item as seen, refreshes the row and tells the tab.
  void Selected();
  // Shows the select view only when selected is this row.
  void ReloadSelected(const CustomizeElement* selected);

  Kestrum::TweenAnimation::TweenAnimationBase* Animation() const;
  game::CustomizeStats* CustomizeStats() const { return _customizeStats; }
  bool IsDefault() const { return _isDefault; }
  // Locked for the current car: neither bought nor paid off by ads, and not the default row.
  bool IsLocked() const;

 private:
  game::CustomizeStats* _customizeStats = nullptr;  // a data asset: lives for the run
  std::function<void(CustomizeElement*)> _action;
  bool _isDefault = false;
  engine::Subscription selectTap_;
};

}  // namespace game
