#pragma once
// Shrinks a full-screen layout rectangle to the part of the screen the device marks as safe (away from
// notches, rounded corners and system bars), edge by edge.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace tarn {

// Applied once, at creation; a later change (a rotation) needs a new Refresh.
class SafeArea : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::RectTransform> Panel;
  engine::Rect LastSafeArea;  // in screen pixels
  bool applyTop = true;
  bool applyBot = true;
  bool applyRight = true;
  bool applyLeft = true;

  // Applies the device's safe area when it differs from the one last applied.
  void Refresh();
  engine::Rect GetSafeArea() const;
  // Moves the anchors of the edges that follow the safe area onto r, as fractions of the screen.
  void ApplySafeArea(engine::Rect r);

 protected:
  void Awake() override;
};

}  // namespace tarn
