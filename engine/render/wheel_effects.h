#pragma once
// A wheel's tyre effects: smoke, the skid trail it leaves and the skid sound. Headless runs keep the
// state and counts only; nothing is drawn or heard.

#include "engine/core/mono_behaviour.h"

namespace engine {

// The tyre smoke, skid trail and skid sound of one wheel.
class WheelEffects : public MonoBehaviour {
 public:
  // Emits smoke for this frame and lays the skid trail on.
  void EmitTyreSmoke();
  // Ends the skid trail being laid; the next skid starts a new one.
  void EndSkidTrail();
  void PlayAudio();
  void StopAudio();

  bool PlayingAudio() const { return playingAudio_; }
  bool Skidding() const { return skidding_; }
  // Skid trails started so far, and the frames smoke was emitted on.
  int skidTrails() const { return skidTrails_; }
  int smokePuffs() const { return smokePuffs_; }

 protected:
  void OnDisable() override;

 private:
  bool playingAudio_ = false;
  bool skidding_ = false;
  int skidTrails_ = 0;
  int smokePuffs_ = 0;
};

}  // namespace engine
