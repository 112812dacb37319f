#pragma once
// Places a native pop-up ad over a UI rectangle: the target's centre as fractions of the canvas's
// pixel rectangle (origin bottom-left, y up) and its size in screen pixels, as a screen-space overlay
// canvas has them. Both are computed on first read and kept until InvalidateCache or a new target;
// callers invalidate after they move, resize or re-lay out the target.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace tarn {

// Where on the screen a native pop-up ad goes.
class PULayout : public engine::MonoBehaviour {
 public:
  engine::Canvas* Canvas() const { return canvas_.get(); }
  void set_Canvas(engine::Canvas* canvas) { canvas_ = canvas; }
  // The canvas's scaler, for the launch sequence to apply remote scaler data to.
  engine::CanvasScaler* CanvasScaler() const { return _canvasScaler.get(); }
  void set_CanvasScaler(engine::CanvasScaler* scaler) { _canvasScaler = scaler; }
  engine::RectTransform* Target() const { return target_.get(); }
  // Replaces the target and forgets both cached values.
  void set_Target(engine::RectTransform* target);

  // Each axis clamped to 0..1; (0, 0) without a canvas or a target, or when the canvas's pixel
  // rectangle has no width or height (then logged and not kept).
  engine::Vector2 CenterNormalized();
  // (0, 0) without a target.
  engine::Vector2 SizeInPixels();
  void InvalidateCache();

 private:
  engine::WeakRef<engine::Canvas> canvas_;
  engine::WeakRef<engine::CanvasScaler> _canvasScaler;
  engine::WeakRef<engine::RectTransform> target_;
  bool isCenterCached_ = false;
  bool isSizeCached_ = false;
  engine::Vector2 cachedCenterNormalized_;
  engine::Vector2 cachedSizePixels_;
};

}  // namespace tarn
