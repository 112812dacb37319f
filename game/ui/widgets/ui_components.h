#pragma once
// One-purpose UI components the garage and drive screens place in their panels.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace game {

// Shows one of two objects.
class ImageToggle : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> _enable;
  engine::WeakRef<engine::GameObject> _disable;
  // On: _enable active, _disable inactive; off: the reverse.
  void Toggle(bool on);
};

// Makes the canvas group on its object fully opaque when created (panels authored faded out).
class InvObject : public engine::MonoBehaviour {
 protected:
  void Awake() override;
};

// Re-anchors its rectangle on the parent's centre with a cached place and size when first enabled.
class AnchorCenter : public engine::MonoBehaviour {
 public:
  engine::Vector3 _cachePosition;
  engine::Vector2 _cacheSizeDelta;
  // Stores the current local position and size delta, and logs the world position.
  void CacheData();

 protected:
  void Start() override;
};

// Grows a backdrop made for a 16:9 landscape screen on taller screens: k = (height / width) / 0.5625,
// applied as the scale (k, k, 1) when above 1.
class ScalerBG : public engine::MonoBehaviour {
 protected:
  void Start() override;
};

// Scrolls the texture of the image on its object upwards by speed per second of game time.
class SpriteLoopRepeat : public engine::MonoBehaviour {
 public:
  float speed = 2.f;

 protected:
  void Update() override;
};

// Fades the graphic on its object out over duration seconds of game time, then destroys the object.
class StartAlphaFaderUpdate : public engine::MonoBehaviour {
 public:
  float duration = 1.f;
  float value = 0.f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::WeakRef<engine::Graphic> widget_;
};

// Fills three bars with the current car's normalised performance.
class PerformanceBars : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> performanceBarsParent;
  engine::WeakRef<engine::Image> accelerationBar;
  engine::WeakRef<engine::Image> handlingBar;
  engine::WeakRef<engine::Image> offroadBar;
  // Recomputes the normalised values, then fills torque, handling and off-road ability.
  void UpdateDetail();
};

// Marks the object that holds the map's distance markers.
class UIMarkManager : public engine::MonoBehaviour {};

// A distance marker's label in whole metres.
class UIMarkView : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Text> m_DistanceLabel;
  int lastDistance = 0;
  // Truncates to whole metres and writes "<n> M" when that changed.
  void UpdateDistanceLabel(float distance);
};

}  // namespace game
