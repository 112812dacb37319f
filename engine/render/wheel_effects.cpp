#include "engine/render/wheel_effects.h"

namespace engine {

void WheelEffects::EmitTyreSmoke() {
  ++smokePuffs_;
  if (!skidding_) {
    skidding_ = true;
    ++skidTrails_;
  }
}

void WheelEffects::EndSkidTrail() { skidding_ = false; }

void WheelEffects::PlayAudio() { playingAudio_ = true; }

void WheelEffects::StopAudio() { playingAudio_ = false; }

// A switched-off wheel neither sounds nor keeps a trail open.
void WheelEffects::OnDisable() {
  playingAudio_ = false;
  skidding_ = false;
}

}  // namespace engine
