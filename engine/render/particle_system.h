#pragma once
// Particle systems: their emission and main settings, reached through module handles as the engine does.

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace engine {

// Emits particles; headless runs keep the settings and the playing state only.
class ParticleSystem : public Component {
 public:
  // The emission settings of a system; reading or writing a gone system does nothing.
  class EmissionModule {
   public:
    EmissionModule() = default;
    explicit EmissionModule(ParticleSystem* system) : system_(system) {}
    bool enabled() const { return system_ ? system_->emissionEnabled_ : false; }
    void set_enabled(bool enabled) {
      if (system_) system_->emissionEnabled_ = enabled;
    }
    float rateOverTime() const { return system_ ? system_->rateOverTime_ : 0.f; }
    void set_rateOverTime(float rate) {
      if (system_) system_->rateOverTime_ = rate;
    }
    ParticleSystem* system() const { return system_.get(); }

   private:
    WeakRef<ParticleSystem> system_;
  };

  // The main settings of a system.
  class MainModule {
   public:
    MainModule() = default;
    explicit MainModule(ParticleSystem* system) : system_(system) {}
    Color startColor() const { return system_ ? system_->startColor_ : Color::white(); }
    void set_startColor(Color color) {
      if (system_) system_->startColor_ = color;
    }
    // The start size; with two constants, the smaller one.
    float startSize() const { return system_ ? system_->startSize_ : 0.f; }
    void set_startSize(float size) { set_startSize(size, size); }
    // A start size picked at random between two constants for each particle.
    void set_startSize(float min, float max) {
      if (!system_) return;
      system_->startSize_ = min;
      system_->startSizeMax_ = max;
    }
    float startSizeMax() const { return system_ ? system_->startSizeMax_ : 0.f; }
    ParticleSystem* system() const { return system_.get(); }

   private:
    WeakRef<ParticleSystem> system_;
  };

  // The velocity-over-lifetime settings of a system: the multiplier of the velocity along Y.
  class VelocityOverLifetimeModule {
   public:
    VelocityOverLifetimeModule() = default;
    explicit VelocityOverLifetimeModule(ParticleSystem* system) : system_(system) {}
    float yMultiplier() const { return system_ ? system_->velocityYMultiplier_ : 0.f; }
    void set_yMultiplier(float multiplier) {
      if (system_) system_->velocityYMultiplier_ = multiplier;
    }
    ParticleSystem* system() const { return system_.get(); }

   private:
    WeakRef<ParticleSystem> system_;
  };

  EmissionModule emission() { return EmissionModule(this); }
  MainModule main() { return MainModule(this); }
  VelocityOverLifetimeModule velocityOverLifetime() { return VelocityOverLifetimeModule(this); }

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

 private:
  bool emissionEnabled_ = true;
  float rateOverTime_ = 10.f;
  Color startColor_ = Color::white();
  float startSize_ = 1.f;
  float startSizeMax_ = 1.f;
  float velocityYMultiplier_ = 0.f;
  bool playing_ = false;
};

// Draws a particle system's particles with its material.
class ParticleSystemRenderer : public Renderer {};

}  // namespace engine
