#pragma once
// The root of a UI tree. A screen-space root canvas lays its rectangle over the whole screen.

#include "engine/core/mono_behaviour.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Marks a UI root. On a layout rectangle, a screen-space canvas without a canvas above it drives that
// rectangle to the screen: lower-left corner at (0, 0), size the screen's pixels.
class Canvas : public MonoBehaviour {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void set_renderMode(RenderMode mode);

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
  int drivenWidth_ = -1;
  int drivenHeight_ = -1;
};

}  // namespace engine
