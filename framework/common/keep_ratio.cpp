/*
 * Sizes the component's own rectangle from a sample rectangle and a wanted ratio. Resize centres
 * the anchors and picks a mode; cover and contain compare the two aspects and hand over to the
 * width or height method. Sample runs before a size is written, so a missing sample or a zero in
 * the ratio leaves the old size.
 */
#include "framework/common/keep_ratio.h"

#include "engine/core/log.h"

namespace tarn {

void KeepRatio::Start() {
  if (playAwake_) Resize();
}

engine::RectTransform* KeepRatio::RectTrans() {
  if (!rectTrans_) rectTrans_ = dynamic_cast<engine::RectTransform*>(transform());
  return rectTrans_.get();
}

bool KeepRatio::Sample(engine::Vector2& size) {
  engine::RectTransform* sample = sampleRect_.get();
  if (!sample || !RectTrans() || sampleRatio_.x == 0 || sampleRatio_.y == 0) {
    engine::Debug::LogWarning("[KeepRatio] " + gameObject()->name() + ": needs a sample rectangle and a ratio");
    return false;
  }
  size = sample->rect().size();
  return true;
}

void KeepRatio::Resize() {
  if (engine::RectTransform* own = RectTrans()) {
    // With both anchors on one point sizeDelta is the size itself; with stretched anchors it would
    // be added to the parent's span.
    own->set_anchorMin({0.5f, 0.5f});
    own->set_anchorMax({0.5f, 0.5f});
  }
  switch (mode_) {
    case Mode::FullSample:
      DoFullSample();
      break;
    case Mode::FullObject:
      DoFullObject();
      break;
    case Mode::FullWidth:
      DoFullWidth();
      break;
    case Mode::FullHeight:
      DoFullHeight();
      break;
  }
}

void KeepRatio::DoFullWidth() {
  engine::Vector2 s;
  if (!Sample(s)) return;
  RectTrans()->set_sizeDelta({s.x, s.x / sampleRatio_.x * sampleRatio_.y});
}

void KeepRatio::DoFullHeight() {
  engine::Vector2 s;
  if (!Sample(s)) return;
  RectTrans()->set_sizeDelta({s.y / sampleRatio_.y * sampleRatio_.x, s.y});
}

void KeepRatio::DoFullSample() {
  engine::Vector2 s;
  if (!Sample(s)) return;
  // For 16:9 over 1000 x 1000, 0.5625 is not above 1, so the height is matched and the width
  // becomes 1000 / 9 * 16 = 1777.8.
  if (sampleRatio_.y / sampleRatio_.x > s.y / s.x) {
    DoFullWidth();
  } else {
    DoFullHeight();
  }
}

void KeepRatio::DoFullObject() {
  engine::Vector2 s;
  if (!Sample(s)) return;
  if (sampleRatio_.x / sampleRatio_.y > s.x / s.y) {
    DoFullWidth();
  } else {
    DoFullHeight();
  }
}

}  // namespace tarn
