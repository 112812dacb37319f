/*
 * Stores a material's colours, floats and textures in three separate lists and looks properties up
 * by name. Getters go through FindProperty and fall back to a default without changing the
 * material; setters go through FindOrAdd, so a property appears on its first write.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {
namespace {

// Scans in order, so the first of two entries with the same name wins. The pointer leads into the
// vector and is good only until an entry is added.
template <class P>
const P* FindProperty(const std::vector<P>& list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(), [&](const P& p) { return p.name == name; });
  return it == list.end() ? nullptr : &*it;
}

// A new entry keeps its struct's defaults for whatever the caller does not set: SetTexture on a
// new name leaves the scale at 1 by 1, and SetTextureScale leaves the texture name empty.
template <class P>
P& FindOrAdd(std::vector<P>& list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(), [&](const P& p) { return p.name == name; });
  if (it != list.end()) return *it;
  P& added = list.emplace_back();
  added.name = std::string(name);
  return added;
}

}  // namespace

Color Material::GetColor(std::string_view property) const {
  const ColorProperty* p = FindProperty(colors, property);
  return p ? Color{p->r, p->g, p->b, p->a} : Color::clear();
}

void Material::SetColor(std::string_view property, Color value) {
  ColorProperty& p = FindOrAdd(colors, property);
  p.r = value.r;
  p.g = value.g;
  p.b = value.b;
  p.a = value.a;
}

bool Material::HasColor(std::string_view property) const { return FindProperty(colors, property) != nullptr; }

float Material::GetFloat(std::string_view property) const {
  const FloatProperty* p = FindProperty(floats, property);
  return p ? p->value : 0.f;
}

void Material::SetFloat(std::string_view property, float value) { FindOrAdd(floats, property).value = value; }

std::string Material::GetTexture(std::string_view property) const {
  const TextureProperty* p = FindProperty(textures, property);
  return p ? p->texture : std::string();
}

void Material::SetTexture(std::string_view property, std::string texture) {
  FindOrAdd(textures, property).texture = std::move(texture);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  const TextureProperty* p = FindProperty(textures, property);
  return p ? Vector2{p->scaleX, p->scaleY} : Vector2{1.f, 1.f};
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
  TextureProperty& p = FindOrAdd(textures, property);
  p.scaleX = scale.x;
  p.scaleY = scale.y;
}

}  // namespace engine
