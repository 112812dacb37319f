#pragma once
// Renderers and meshes: what an object draws with, its shadow switches and its reflection anchor.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Material;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Values one renderer draws with in place of its shared material's.
class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
  // The colour set for the property, or fallback.
  Color GetColor(std::string_view property, Color fallback = Color::white()) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
  }
  bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
  void Clear() { colors_.clear(); }

 private:
  std::map<std::string, Color, std::less<>> colors_;
};

// Draws its object with a shared material; nothing is drawn headless, the settings are kept.
class Renderer : public Behaviour {
 public:
  Renderer();
  ~Renderer() override;
  void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
  const MaterialPropertyBlock& GetPropertyBlock() const { return propertyBlock_; }

  Material* sharedMaterial = nullptr;
  // This renderer's own material: on first use a copy of the shared one (a blank one without), which
  // then becomes its shared material, so that changes to it touch no other renderer.
  Material* material();
  // True once the renderer draws with a copy of its own.
  bool hasOwnMaterial() const { return !ownMaterials_.empty() && sharedMaterial == ownMaterials_.back().get(); }
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  // The transform reflection probes are sampled at (the object's own when none).
  WeakRef<Transform> probeAnchor;

 private:
  // Every copy made, kept while the renderer lives so that pointers handed out stay valid.
  std::vector<std::unique_ptr<Material>> ownMaterials_;
  MaterialPropertyBlock propertyBlock_;
};

// Draws the mesh of the object's mesh filter.
class MeshRenderer : public Renderer {};

// Triangle mesh data: vertices, texture coordinates and triangle indices, with derived normals and bounds.
class Mesh {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  std::vector<Vector3> normals;
  Vector3 boundsMin;
  Vector3 boundsMax;

  // The box around every vertex (empty at the origin without vertices).
  void RecalculateBounds();
  // Per-vertex normals from the area-weighted normals of the triangles that use the vertex.
  void RecalculateNormals();
};

// Holds the mesh its object's renderer draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
};

// How a texture is sampled between its pixels.
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// Reading the pixels of a texture that is kept for drawing only.
class UnreadableTextureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture in memory; pixels row by row from the bottom-left corner.
class Texture2D {
 public:
  Texture2D(int width, int height)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // Whether code may read the pixels; reading those of a texture kept for drawing only throws
  // UnreadableTextureError. Textures are readable until marked otherwise.
  bool isReadable() const { return readable_; }
  void set_isReadable(bool readable) { readable_ = readable; }
  // Coordinates outside the picture are clamped to its edge, as the engine's default wrap mode does.
  Color GetPixel(int x, int y) const;
  // The colour at u, v (0 to 1 across the picture from its bottom-left corner), blended from the four
  // pixels around that point; outside the picture the edge's colour.
  Color GetPixelBilinear(float u, float v) const;
  void SetPixel(int x, int y, Color color);
  // Gives the texture a new size, its pixels reset as a new texture's are.
  void Reinitialize(int width, int height);

  FilterMode filterMode() const { return filterMode_; }
  void set_filterMode(FilterMode mode) { filterMode_ = mode; }

 private:
  void CheckReadable() const;

  int width_;
  int height_;
  std::vector<Color> pixels_;
  std::string name_;
  bool readable_ = true;
  FilterMode filterMode_ = FilterMode::Bilinear;
};

// A point where the scene's reflections are captured.
class ReflectionProbe : public Behaviour {};

}  // namespace engine
