#pragma once
// Centres one item of a fixed-size horizontal row in its scroll view, with arrow buttons.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// A row of maxItem items of itemLength with itemSpace between them; its owner picks the item.
class SnapScroll : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::RectTransform> listContent;
  engine::WeakRef<engine::RectTransform> listViewPort;
  engine::WeakRef<engine::ScrollRect> scroll;
  engine::WeakRef<engine::Button> rightArrow;
  engine::WeakRef<engine::Button> leftArrow;
  int maxItem = 0;
  float itemLength = 0.f;
  int itemSpace = 0;
  // The item the owner last chose.
  int currentNumber = 0;
  float contentLength = 0.f;
  float viewPortLength = 0.f;
  float contentMoveLength = 0.f;

  // Sizes the row for maxItem items and measures it against the viewport.
  void SetupList();
  // Scrolls so that the item is centred as far as the row allows; animated: 0.5 s, out-back.
  void UpdateScroll(int item, bool animate);
  void UpdateScroll(bool animate) { UpdateScroll(currentNumber, animate); }
  // The horizontal normalized position that centres the item (0 and 1 at the row's ends).
  float TargetFor(int item) const;
  // Both arrows as given, then the right one off on the last item and the left one off on item 0.
  void SetActiveArrowBtn(bool active);

 protected:
  void OnDestroy() override;

 private:
  engine::Tween listTween_;
};

}  // namespace game
