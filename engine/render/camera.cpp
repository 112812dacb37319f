/*
 * Works out which cameras are live, which pixels each one covers, and how world positions and
 * screen pixels convert into each other. pixelRect() is the base of the geometry: pixel sizes,
 * aspect and both conversions derive from it on every call, so a new target texture or screen size
 * counts at once. The two conversions share HalfHeightAt() and must stay inverses, so a change to
 * one needs its mirror in the other.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/screen.h"
#include "engine/render/render_texture.h"

namespace engine {

// With several tagged cameras enabled, the first that FindObjectsOfType yields wins.
Camera* Camera::main() {
  for (Camera* camera : FindObjectsOfType<Camera>())
    if (camera->enabled() && camera->gameObject()->CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras;
  for (Camera* camera : FindObjectsOfType<Camera>())
    if (camera->enabled()) cameras.push_back(camera);
  return cameras;
}

Rect Camera::pixelRect() const {
  const float width = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  const float height =
      targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  // Clamps the edges rather than the size, so a rect hanging over the border is cut: edges 0.5 and
  // 1.5 on 200 pixels give 100 to 200.
  const float x0 = Mathf::Clamp01(rect.xMin()) * width, y0 = Mathf::Clamp01(rect.yMin()) * height;
  const float x1 = Mathf::Clamp01(rect.xMax()) * width, y1 = Mathf::Clamp01(rect.yMax()) * height;
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  const Rect pixels = pixelRect();
  // An empty viewport reports 1, avoiding a division by zero.
  return pixels.height > 0.f ? pixels.width / pixels.height : 1.f;
}

float Camera::HalfHeightAt(float distance) const {
  if (orthographic) return orthographicSize;
  return std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * distance;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform* t = transform();
  const Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
  const float halfHeight = HalfHeightAt(local.z);
  const float halfWidth = halfHeight * aspect();
  const Rect pixels = pixelRect();
  // A perspective point level with the camera has no view extent; it lands in the middle of the
  // viewport instead of dividing by zero.
  const float nx = halfWidth != 0.f ? local.x / halfWidth : 0.f;
  const float ny = halfHeight != 0.f ? local.y / halfHeight : 0.f;
  return {pixels.x + (nx + 1.f) * 0.5f * pixels.width, pixels.y + (ny + 1.f) * 0.5f * pixels.height, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Rect pixels = pixelRect();
  const float nx = pixels.width > 0.f ? (screen.x - pixels.x) / pixels.width * 2.f - 1.f : 0.f;
  const float ny = pixels.height > 0.f ? (screen.y - pixels.y) / pixels.height * 2.f - 1.f : 0.f;
  const float halfHeight = HalfHeightAt(screen.z);
  const Vector3 local{nx * halfHeight * aspect(), ny * halfHeight, screen.z};
  const Transform* t = transform();
  return t->position() + t->rotation() * local;
}

void Camera::Render() {
  if (!targetTexture) return;
  if (!targetTexture->IsCreated()) targetTexture->Create();
  targetTexture->Fill(pixelRect(), backgroundColor);
}

}  // namespace engine
