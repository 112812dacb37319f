#pragma once
// Scales a root canvas so that a UI made for one screen size fits others.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"

namespace engine {

class Canvas;

// Sets the scale factor of the canvas on its object each frame, by a fixed factor, by the screen's
// size against a reference resolution, or by the screen's physical density.
class CanvasScaler : public MonoBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void set_uiScaleMode(ScaleMode m);
  // The factor of ConstantPixelSize.
  float scaleFactor() const { return scaleFactor_; }
  void set_scaleFactor(float f);
  Vector2 referenceResolution() const { return referenceResolution_; }
  void set_referenceResolution(Vector2 r);
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void set_screenMatchMode(ScreenMatchMode m);
  // 0 follows the width, 1 the height, in between a blend on a logarithmic scale.
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void set_matchWidthOrHeight(float m);
  Unit physicalUnit() const { return physicalUnit_; }
  void set_physicalUnit(Unit u);
  // Used when the screen reports no density.
  float fallbackScreenDPI() const { return fallbackScreenDPI_; }
  void set_fallbackScreenDPI(float dpi);
  float defaultSpriteDPI() const { return defaultSpriteDPI_; }
  void set_defaultSpriteDPI(float dpi);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void set_referencePixelsPerUnit(float v);

  // The factor the current screen gives in the current mode.
  float ComputeScaleFactor() const;

  // Ahead of the canvas, so the canvas drives its rectangle with this frame's factor.
  int ExecutionOrder() const override { return -32100; }

 protected:
  void OnEnable() override { Handle(); }
  void Update() override { Handle(); }
  void OnDisable() override;

 private:
  void Handle();
  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.f;
  Vector2 referenceResolution_{800.f, 600.f};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0.f;
  Unit physicalUnit_ = Unit::Points;
  float fallbackScreenDPI_ = 96.f;
  float defaultSpriteDPI_ = 96.f;
  float referencePixelsPerUnit_ = 100.f;
};

}  // namespace engine
