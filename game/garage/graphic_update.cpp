/*
 * Applies the stored graphics level to the engine's quality setting and to the lights and cameras
 * listed on the scene's GraphicUpdate. The instance applies the level as it wakes, then again on
 * each change event from UserSetting until it is destroyed. Cameras created later reach the same
 * list through CameraRegisterGraphic and the static RegisterCamera.
 */
#include "game/garage/graphic_update.h"

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/statics.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/text/format.h"
#include "game/save/user_setting.h"
#include "game/state/resources_warpper.h"

namespace game {
namespace {

// The static flag's initialiser uses the comma operator to register the reset callback once, on
// the first call.
engine::WeakRef<GraphicUpdate>& TheInstance() {
  static engine::WeakRef<GraphicUpdate> instance;
  static const bool registered = (engine::Statics::OnReset("game.graphic_update", [] { instance.reset(); }), true);
  (void)registered;
  return instance;
}

}  // namespace

GraphicUpdate* GraphicUpdate::_graphicUpdate() { return TheInstance().get(); }

void GraphicUpdate::Awake() {
  TheInstance() = this;
  InitializedQuality();
  graphicChanged_ = UserSetting::OnGraphicChange().Subscribe([this] { OnGraphicChange(); });
}

void GraphicUpdate::OnDestroy() {
  // The callback captures this, so the subscription is dropped before the object goes.
  graphicChanged_ = {};
  // Clears the slot only if it still names this object; an instance that woke later keeps its
  // place.
  if (TheInstance().get() == this) TheInstance().reset();
}

void GraphicUpdate::InitializedQuality() {
  const std::string level = UserSetting::GetGraphicID();
  _graphicData = ResourcesWarpper::GetGraphicData(level);
  // _graphicData is null from here on, so RegisterCamera leaves new cameras at their own distance.
  if (!_graphicData) {
    engine::Debug::LogWarning([&level] { return "[GraphicUpdate] No graphics preset " + level; });
    return;
  }
  engine::QualitySettings::SetQualityLevel(_graphicData->QualityLevel);
  engine::Debug::Log([this] {
    return engine::text::Format("[GraphicUpdate] {0}: quality level {1}, far clipping {2}", _graphicData->GetID(),
                                _graphicData->QualityLevel, _graphicData->FarClipPlane);
  });
  // A light authored without shadows stays without them at every level.
  for (const auto& ref : _directionalLights)
    if (engine::Light* light = ref.get(); light && light->shadows != engine::LightShadows::None)
      light->shadows = _graphicData->LightShadows;
  for (const auto& ref : _cameras)
    if (engine::Camera* camera = ref.get()) camera->farClipPlane = _graphicData->FarClipPlane;
}

void GraphicUpdate::RegisterCamera(engine::Camera* camera) {
  GraphicUpdate* self = _graphicUpdate();
  if (!self || !camera) return;
  // Listed even without a preset, so that a later level change still reaches the camera.
  self->_cameras.emplace_back(camera);
  if (self->_graphicData) camera->farClipPlane = self->_graphicData->FarClipPlane;
}

void GraphicUpdate::FindAllCameraAndLight() {
  // Emptied first, so a repeated call does not list an object twice.
  _directionalLights.clear();
  _cameras.clear();
  for (engine::Light* light : engine::FindObjectsOfType<engine::Light>(true))
    if (light->type == engine::LightType::Directional) _directionalLights.emplace_back(light);
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>(true)) _cameras.emplace_back(camera);
}

void CameraRegisterGraphic::Start() {
  _camera = GetComponent<engine::Camera>();
  GraphicUpdate::RegisterCamera(_camera.get());
}

void RegisterGraphicComponents() {
  using engine::SceneComponents;
  using engine::SceneFields;
  // The strings have to match the type and field names used in scene files.
  SceneComponents::Register<GraphicUpdate>("GraphicUpdate", [](GraphicUpdate& c, const SceneFields& f) {
    f.Refs("_directionalLights", c._directionalLights);
    f.Refs("_cameras", c._cameras);
  });
  SceneComponents::Register<CameraRegisterGraphic>("CameraRegisterGraphic");
}

}  // namespace game
