#pragma once
// Stills of the 3D view: a bake that swaps the live camera for one still image while a full-screen
// panel is open, a capture of a camera to "camera_capture.png", and numbered screenshots on F9. Every
// file goes into the app's data folder.

#include <memory>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace game {

// Freezes the view of the instance created last into its still image, and back.
class CameraBake : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Camera> _bakeCamera;
  engine::WeakRef<engine::Camera> _renderCamera;
  std::shared_ptr<engine::RenderTexture> _renderTexture;
  engine::WeakRef<engine::RawImage> _bakeRenderer;
  // The texture's size from the scene data, remembered at creation.
  int width = 0;
  int height = 0;

  static CameraBake* _cameraBake();
  // The live camera stops; the bake camera draws once into the texture shown by the still image.
  static void BreakCameraRenderer();
  // The live camera draws again; the still image and its texture go.
  static void UnBakeCameraRenderer();

 protected:
  void Awake() override;
};

// Writes what the target camera sees to "camera_capture.png" in the app's data folder.
class CameraCapture : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Camera> targetCamera;

  // Bound to a button. A missing camera, or no data folder, is logged and writes nothing.
  void Capture();
};

// On F9, captures the screen to the first "screenshot<n>.png" (n from 1) not yet in the data folder.
class TakeScreenshot : public engine::MonoBehaviour {
 public:
  int screenshotCount = 0;

 protected:
  void Update() override;
};

}  // namespace game
