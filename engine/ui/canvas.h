#pragma once
// The root of a UI tree. A screen-space root canvas lays its rectangle over the whole screen.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Marks a UI root. On a layout rectangle, a screen-space canvas without a canvas above it drives that
// rectangle to the screen: lower-left corner at (0, 0), its world size the screen's pixels, its own
// size the screen's pixels divided by the scale factor (the transform's scale makes up the difference).
class Canvas : public MonoBehaviour {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void set_renderMode(RenderMode mode);
  // UI units to screen pixels, set by a canvas scaler; only a screen-space root canvas applies it.
  float scaleFactor() const { return scaleFactor_; }
  void set_scaleFactor(float factor);
  // The camera a camera-space canvas is drawn with.
  WeakRef<Camera> worldCamera;
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int order) { sortingOrder_ = order; }
  // The canvas's area in screen pixels: the screen for a screen-space root canvas, else its world
  // corners' box.
  Rect pixelRect() const;

  // True when no canvas sits on an ancestor object.
  bool isRootCanvas() const;
  // The outermost canvas of this one's tree (this one when it is the root).
  Canvas* rootCanvas() const;

  // Ahead of game code, so rectangles read in Update already follow a screen change.
  int ExecutionOrder() const override { return -32000; }

 protected:
  void Awake() override { DriveRect(); }
  void OnEnable() override { DriveRect(); }
  void Update() override;

 private:
  void DriveRect();
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  float scaleFactor_ = 1.f;
  int sortingOrder_ = 0;
  int drivenWidth_ = -1;
  int drivenHeight_ = -1;
  float drivenScale_ = -1.f;
};

}  // namespace engine
