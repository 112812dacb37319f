#pragma once
// Cameras and their image effects. Nothing is drawn headless: a camera "draws" by clearing its
// viewport to its background colour, which is what captures of the screen or of a camera record.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/render_texture.h"

namespace engine {

// A camera the scene would be drawn through.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  bool orthographic = false;
  // Half the height of the view in world units, for an orthographic camera.
  float orthographicSize = 5.f;
  // Cameras draw in ascending depth: a higher one draws over a lower one.
  float depth = 0.f;
  // The layers the camera draws, as a layer mask.
  int cullingMask = ~0;
  Color backgroundColor{49.f / 255.f, 77.f / 255.f, 121.f / 255.f, 5.f / 255.f};
  // The part of the screen (or of the target texture) drawn into, as fractions 0..1.
  Rect rect{0.f, 0.f, 1.f, 1.f};
  // Draws into this texture instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;

  // The enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> allCameras();

  // The drawn rectangle in pixels of the target texture, or of the screen.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Screen pixels (z: world units in front of the camera) and world positions.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  // Draws once into the target texture (creating it when needed); nothing without a target.
  void Render();

 private:
  float HalfHeightAt(float distance) const;
};

// A blur image effect on a camera; blurSize is its strength.
class BlurEffect : public Behaviour {
 public:
  float blurSize = 0.f;
};

}  // namespace engine
