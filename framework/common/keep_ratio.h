#pragma once
// Sizes a layout rectangle to a fixed aspect ratio relative to a sample rectangle: covering it, fitting
// inside it, or matching its width or height.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace tarn {

class KeepRatio : public engine::MonoBehaviour {
 public:
  enum class Mode { FullSample = 0, FullObject = 1, FullWidth = 2, FullHeight = 3 };

  engine::RectTransform* SampleRect() const { return sampleRect_.get(); }
  void set_SampleRect(engine::RectTransform* sample) { sampleRect_ = sample; }
  Mode Mode1() const { return mode_; }
  void set_Mode1(Mode mode) { mode_ = mode; }
  // Width and height of the wanted aspect.
  engine::Vector2 SampleRatio() const { return sampleRatio_; }
  void set_SampleRatio(engine::Vector2 ratio) { sampleRatio_ = ratio; }
  // Resize when the component starts.
  bool PlayAwake() const { return playAwake_; }
  void set_PlayAwake(bool play) { playAwake_ = play; }
  // Its own rectangle, looked up on first use.
  engine::RectTransform* RectTrans();

  // Anchors both corners at the parent's centre, then sizes by the mode.
  void Resize();
  // Cover: the sample is filled, the rectangle overflowing it on one axis.
  void DoFullSample();
  // Contain: the whole rectangle fits inside the sample.
  void DoFullObject();
  void DoFullWidth();
  void DoFullHeight();

 protected:
  void Start() override;

 private:
  // The sample's size, or false (with a warning) when there is no sample or no usable ratio.
  bool Sample(engine::Vector2& size);

  engine::WeakRef<engine::RectTransform> sampleRect_;
  Mode mode_ = Mode::FullSample;
  engine::Vector2 sampleRatio_{};  // set by scene data
  bool playAwake_ = true;
  engine::WeakRef<engine::RectTransform> rectTrans_;
};

}  // namespace tarn
