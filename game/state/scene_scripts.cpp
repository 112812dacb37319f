/*
 * Turns, moves, spawns, destroys and restyles scene objects from the engine's callbacks and from
 * methods that buttons or other code call. The movers start an endless tween once and leave it to
 * the engine, while the rotators add a small turn in every frame or physics step. The terrain
 * builder has the longest path: Start or a raised flag leads to BuildTerrain, which fills its
 * arrays from the height map, copies them into one mesh and hands that to the mesh filter. Where a
 * needed reference is empty, the methods mostly return without effect.
 */
#include "game/state/scene_scripts.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/net_caller_api.h"
#include "game/state/the_manager.h"

namespace game {

void RigidbodyRotator::FixedUpdate() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // With a velocity of 100 and a step of 0.02 s this is 100 x 0.7 x 0.02 = 1.4 degrees.
  // Multiplying it on the right of the current rotation turns the body about its own axes.
  stepRotation_ = engine::Quaternion::Euler(velocity * 0.7f * engine::Time::fixedDeltaTime());
  body->MoveRotation(body->rotation() * stepRotation_);
}

void RotateObject::LateUpdate() {
  const float dt = useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  transform()->Rotate(engine::Vector3(rot_speed_x, rot_speed_y, rot_speed_z) * dt, /*worldSpace=*/!local);
}

// No step time enters here, so the turning rate depends on the physics rate: a speed of 2 gives 20
// degrees in ten steps.
void BasicTurner::FixedUpdate() { transform()->Rotate(engine::Vector3(speed, 0.f, 0.f)); }

void PlatformMover::Start() {
  engine::Transform* t = transform();
  // The far end is fixed from the position at start, so later changes to moveDistance have no
  // effect. A movingTime of 2 gives 3 s out and 3 s back.
  engine::DOLocalMove(t, t->localPosition() + moveDistance, movingTime * 1.5f)
      .SetEase(engine::Ease::InOutCubic)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void HammerMover::Start() {
  engine::Transform* t = transform();
  // Only z is replaced; x and y keep their starting angles, so the swing stays about one axis.
  engine::Vector3 target = t->localEulerAngles();
  target.z = rotateZ;
  engine::DOLocalRotate(t, target, 3.f).SetEase(engine::Ease::InOutQuad).SetLoops(-1, engine::LoopType::Yoyo);
}

void TimedDestroyer::Awake() { engine::Object::Destroy(gameObject(), time_); }

void TimedDestroyerMultiple::Awake() { engine::Object::Destroy(gameObject(), time_); }

void bomsphere::Update() { engine::Object::Destroy(gameObject(), 0.5f); }

void TemplateSpawner::Delete() {
  // Destroying a child at once changes the list of children, so the matches are collected first
  // and destroyed in a second pass. The weak handles skip a child that went with an earlier one.
  // An empty prefix matches every name.
  std::vector<engine::WeakRef<engine::GameObject>> doomed;
  for (engine::Transform* child : transform()->children())
    if (child->name().starts_with(_startWith)) doomed.emplace_back(child->gameObject());
  for (auto& child : doomed)
    if (child) engine::Object::DestroyImmediate(child.get());
}

void InstantiatorOnCreate::Awake() {
  if (!template_) return;
  engine::GameObject* copy = engine::Instantiate(template_, transform());
  // Gives the copy this object's world pose, whatever pose the template itself sets.
  if (copy) copy->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

void MeshFromHeightMap::Update() {
  if (!RebuildTerrain) return;
  // Lowered before the build, so one request gives one build; a request made without a height map
  // is used up too.
  RebuildTerrain = false;
  BuildTerrain();
}

void MeshFromHeightMap::BuildTerrain() {
  if (!HeightMap) return;
  const int w = HeightMap->width();
  const int h = HeightMap->height();
  if (w <= 0 || h <= 0) return;
  const engine::Vector3 origin = transform()->position();

  vertices_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), engine::Vector3::zero());
  uv_.assign(vertices_.size(), engine::Vector2::zero());
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
      const auto n = static_cast<std::size_t>(i + j * w);
      // Red is limited to 0..1 first, so heights stay between 0 and MaxHeight: with 10, a red of
      // 0.5 gives 5 and a red of 2 gives 10.
      const float height = MaxHeight * engine::Mathf::Clamp01(HeightMap->GetPixel(i, j).r);
      // Half the size in whole texels, as the map's integer width and height halve.
      vertices_[n] = {origin.x - static_cast<float>(w / 2) + static_cast<float>(j), height,
                      origin.z - static_cast<float>(h / 2) + static_cast<float>(i)};
      uv_[n] = {static_cast<float>(i) / static_cast<float>(w), static_cast<float>(j) / static_cast<float>(w)};
    }
  }

  // Six indices for each cell between four neighbouring texels: a 3 x 2 map has 2 x 1 cells and 12
  // indices. A map one texel wide or high has vertices but no triangles.
  triangles_.assign(static_cast<std::size_t>(w - 1) * static_cast<std::size_t>(h - 1) * 6, 0);
  for (int i = 0; i < w - 1; ++i) {
    for (int j = 0; j < h - 1; ++j) {
      const int d = i + j * w;
      const int e = d + w;
      auto at = static_cast<std::size_t>(6 * (j * (w - 1) + i));
      for (int index : {e, d, e + 1, d, d + 1, e + 1}) triangles_[at++] = index;
    }
  }

  // The mesh is created once and refilled on later builds, so whatever already refers to it shows
  // the new terrain. Bounds and normals are derived from the arrays and must come after them.
  if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
  mesh_->vertices = vertices_;
  mesh_->uv = uv_;
  mesh_->triangles = triangles_;
  mesh_->RecalculateBounds();
  mesh_->RecalculateNormals();
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh_;
  VertCount = w * h;
}

void MeshShadowEditor::Awake() {
  // callManually wins over useStart; without it, exactly one of Awake and Start makes the edit.
  if (!callManually && !useStart) EditRenderers();
}

void MeshShadowEditor::Start() {
  if (useStart && !callManually) EditRenderers();
}

void MeshShadowEditor::EditRenderers() {
  for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>()) {
    if (editCastingShadows)
      renderer->shadowCastingMode = castShadows ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;
    if (editReceivingShadows) renderer->receiveShadows = receiveShadows;
  }
}

void RepairButton::OnClick() { TheManager::RepairCarBody(); }

Testtttt* Testtttt::Ins() {
  if (!_ins) throw std::runtime_error("Not ins!");
  return _ins;
}

void Testtttt::A() { engine::Debug::Log("C"); }

void UpdateTargetReflectionProbe::UpdateTarget() {
  engine::ReflectionProbe* probe = _targetReflectionProbe.get();
  // Without a living probe the anchor is null, and the loop then clears the anchor of every
  // renderer.
  engine::Transform* anchor = probe ? probe->transform() : nullptr;
  for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>()) renderer->probeAnchor = anchor;
}

void DisableObjectButton::OnClick() {
  // The ad may close after this button is gone; the completion holds only a checked handle.
  engine::WeakRef<engine::GameObject> target = objectToDisable;
  tarn::NetCallerAPI::FA_Show("fa8_gs", [target] {
    if (target) target->SetActive(false);
    // Outside the check, so time runs again even when the object is gone.
    engine::Time::set_timeScale(1.f);
  });
}

void testcolorsetter::SetColor() {
  if (mat && colorPicker) mat->set_color(colorPicker->CurrentColor);
}

void Testx::Test() {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  // Anchors exist only on a rectangle transform; on a plain one nothing happens.
  if (!rect) return;
  engine::DOAnchorMin(rect, min, duration);
  engine::DOAnchorMax(rect, max, duration);
}

}  // namespace game
