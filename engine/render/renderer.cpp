/*
 * Holds the working parts of renderers, meshes and textures: giving a renderer its own material,
 * deriving bounds and normals from vertices, and reading and writing pixels. Texture pixels lie
 * row by row at y * width + x, and both pixel readers first check that the texture is readable.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// Copies the shared material when the renderer has none of its own, so changes made through the
// result do not reach other users of the shared one. ownMaterials_ owns the copy; sharedMaterial
// merely points at it.
Material* Renderer::material() {
  if (!hasOwnMaterial()) {
    ownMaterials_.push_back(sharedMaterial ? std::make_unique<Material>(*sharedMaterial) : std::make_unique<Material>());
    sharedMaterial = ownMaterials_.back().get();
  }
  return sharedMaterial;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vector3::zero();
    return;
  }
  // Seeded from a real vertex, not zero: a mesh spanning x from 5 to 7 would otherwise get a
  // minimum of 0.
  boundsMin = boundsMax = vertices.front();
  for (const Vector3& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y), std::min(boundsMin.z, v.z)};
    boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y), std::max(boundsMax.z, v.z)};
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  const auto count = static_cast<int>(vertices.size());
  // Indices left over after the last full triangle are ignored, as are triangles naming a missing
  // vertex.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // Clockwise triangles face the viewer in a left-handed system.
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product is added at full length, twice the triangle's area, so large faces weigh
    // more in a shared vertex's normal; scaling to unit length must wait until all are summed.
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& n : normals) n = n.normalized();
}

void Texture2D::CheckReadable() const {
  if (!readable_)
    throw UnreadableTextureError("Texture '" + name_ + "' is not readable: its pixels are kept for drawing only");
}

Color Texture2D::GetPixel(int x, int y) const {
  CheckReadable();
  // Must come before the clamps, whose upper bound would fall below 0 on an empty side.
  if (pixels_.empty()) return Color::clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  CheckReadable();
  // NaN would pass through the clamps below and has no valid conversion to int.
  if (pixels_.empty() || std::isnan(u) || std::isnan(v)) return Color::clear();
  // Pixel centres lie half a pixel in; far outside, the edge pixel is all there is.
  const float x = std::clamp(u * static_cast<float>(width_) - 0.5f, -1.f, static_cast<float>(width_));
  const float y = std::clamp(v * static_cast<float>(height_) - 0.5f, -1.f, static_cast<float>(height_));
  // With width 2, u = 0.5 gives x = 0.5, an even blend of columns 0 and 1. At u = 0, x is -0.5 and
  // columns -1 and 0 both clamp to the edge pixel.
  const float x0 = std::floor(x);
  const float y0 = std::floor(y);
  const int ix = static_cast<int>(x0);
  const int iy = static_cast<int>(y0);
  const Color below = Color::LerpUnclamped(GetPixel(ix, iy), GetPixel(ix + 1, iy), x - x0);
  const Color above = Color::LerpUnclamped(GetPixel(ix, iy + 1), GetPixel(ix + 1, iy + 1), x - x0);
  return Color::LerpUnclamped(below, above, y - y0);
}

// Writes outside are dropped, unlike reads, which take the nearest edge pixel.
void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = color;
}

// The old picture is lost. The sides are kept as given even when no pixels result, so a 0 by 5
// texture still reports a height of 5.
void Texture2D::Reinitialize(int width, int height) {
  const bool empty = width <= 0 || height <= 0;
  pixels_.assign(empty ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color());
  width_ = width;
  height_ = height;
}

}  // namespace engine
