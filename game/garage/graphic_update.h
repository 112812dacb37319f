#pragma once
// Graphics quality: the four level presets as data assets, the scene component that applies the
// stored level to the engine, the scene's directional lights and its cameras, and the component by
// which cameras made later register themselves.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/json/json_fields.h"
#include "engine/render/light.h"

namespace engine {
class Camera;
}

namespace game {

// One graphics level, the asset "qualitysettings/<level name>".
class GraphicData : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "GraphicData";
  // The engine's quality level index.
  int QualityLevel = 0;
  float FarClipPlane = 1000.f;
  engine::LightShadows LightShadows = engine::LightShadows::Soft;

  // The level's name.
  const std::string& GetID() const { return name(); }

  TARN_JSON_FIELDS(QualityLevel, FarClipPlane, LightShadows)
};

// Applies the stored graphics level to its scene when created and whenever the level is set.
class GraphicUpdate : public engine::MonoBehaviour {
 public:
  std::vector<engine::WeakRef<engine::Light>> _directionalLights;
  std::vector<engine::WeakRef<engine::Camera>> _cameras;
  // The level applied last; nullptr when its asset is missing.
  GraphicData* _graphicData = nullptr;

  // The running scene's instance, or nullptr.
  static GraphicUpdate* _graphicUpdate();

  // Applies the stored level: engine quality level, the shadows of lights that cast any, and every
  // camera's far clipping distance. A missing preset is logged and changes nothing.
  void InitializedQuality();
  void OnGraphicChange() { InitializedQuality(); }
  // Adds a camera to the instance's list and gives it the current level's far clipping distance.
  static void RegisterCamera(engine::Camera* camera);
  // Lists every directional light and every camera of the scene (an authoring aid).
  void FindAllCameraAndLight();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Subscription graphicChanged_;
};

// Registers the camera of its own object with the scene's graphics level when first active.
class CameraRegisterGraphic : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Camera> _camera;

 protected:
  void Start() override;
};

// The component types above, for scene files.
void RegisterGraphicComponents();

}  // namespace game
