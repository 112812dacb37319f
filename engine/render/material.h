#pragma once
// Materials: named shader properties (colours, floats, textures) shared by every renderer using them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/core/math.h"
#include "engine/json/json_fields.h"

namespace engine {

// A material asset, "assets/<path>.json" with "$type": "Material". Loaded materials are shared: a
// change is seen by everyone holding the same path, as the engine's shared materials are.
class Material : public ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "Material";
  // The property the main colour and texture stand for.
  static constexpr std::string_view kMainColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";

  // One colour property as authored.
  struct ColorProperty {
    std::string name;
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;
    TARN_JSON_FIELDS(name, r, g, b, a)
  };
  // One float property as authored.
  struct FloatProperty {
    std::string name;
    float value = 0.f;
    TARN_JSON_FIELDS(name, value)
  };
  // One texture property: the texture's resource name and how often it repeats across the surface.
  struct TextureProperty {
    std::string name;
    std::string texture;
    float scaleX = 1.f, scaleY = 1.f;
    TARN_JSON_FIELDS(name, texture, scaleX, scaleY)
  };

  std::string shader;
  // The drawing order among materials (2000 for opaque geometry); higher queues draw later.
  int renderQueue = 2000;
  std::vector<ColorProperty> colors;
  std::vector<FloatProperty> floats;
  std::vector<TextureProperty> textures;
  TARN_JSON_FIELDS(shader, colors, floats, textures)

  // Missing properties read as clear, 0 and no texture; setting one that is missing adds it.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  bool HasColor(std::string_view property) const;
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  std::string GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::string texture);
  // A missing texture property repeats once each way.
  Vector2 GetTextureScale(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 scale);

  Color color() const { return GetColor(kMainColor); }
  void set_color(Color value) { SetColor(kMainColor, value); }
  std::string mainTexture() const { return GetTexture(kMainTexture); }
  void set_mainTexture(std::string texture) { SetTexture(kMainTexture, std::move(texture)); }
  Vector2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
  void set_mainTextureScale(Vector2 scale) { SetTextureScale(kMainTexture, scale); }
};

}  // namespace engine
