/*
 * Turns a car's stored choices into what is seen: colours and a texture on four materials, and rim
 * and tyre models under the wheel anchors. UpdateCarCustomize resolves each option type to its
 * stored item or its default and hands it to UpdateMaterial, which picks the matching method. The
 * shop also calls UpdateMaterial directly with one item, which is how a preview reaches the car
 * without being saved. The material slots and the part keeper are shared by these methods; when
 * one is missing, a warning is logged and the item is skipped.
 */
#include "game/garage/customize_update.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/assets/resources.h"
#include "engine/render/material.h"
#include "game/garage/customize_car_manager.h"
#include "game/garage/customize_stats.h"
#include "game/save/game_stats.h"
#include "game/state/car_parts.h"
#include "game/state/resources_warpper.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// Holds each option type once. A type left out would not be reset by UpdateCarCustomize, so a
// preview of it would stay on the car after the shop closes.
constexpr std::array<EOptionType, 6> kApplyOrder{EOptionType::MainColor,   EOptionType::Rim,  EOptionType::RimColor,
                                                 EOptionType::WindowColor, EOptionType::Skin, EOptionType::CaliperColor};

// A copy of the template under the anchor, at the anchor's place with no rotation of its own, then
// scaled and turned: the right-hand wheels (odd anchors) face the other way.
engine::GameObject* MountOnAnchor(const engine::Prefab* model, engine::Transform* anchor, std::size_t index,
                                  engine::Vector3 scale) {
  engine::GameObject* copy = engine::Instantiate(model, anchor);
  engine::Transform* t = copy->transform();
  t->SetPositionAndRotation(anchor->position(), engine::Quaternion::identity());
  t->set_localScale(scale);
  // Local angles replace the rotation set above, so the copy is turned relative to its anchor:
  // anchors 0 and 2 get 0 degrees, 1 and 3 get 180 about the vertical axis.
  t->set_localEulerAngles({0.f, index % 2 == 1 ? 180.f : 0.f, 0.f});
  return copy;
}

// Returns null after the warning. The caller tests rim and tyre separately, so a missing template
// for one still lets the other be mounted.
const engine::Prefab* FindModel(const std::string& name, const char* what) {
  const engine::Prefab* model = engine::Prefab::Find(name);
  if (!model)
    engine::Debug::LogWarning([&] { return std::string("[CustomizeUpdate] No ") + what + " template \"" + name + "\""; });
  return model;
}

bool MaterialSet(const engine::Material* material, const char* what) {
  if (material) return true;
  engine::Debug::LogWarning([&] { return std::string("[CustomizeUpdate] No ") + what + " material; item not applied"; });
  return false;
}

}  // namespace

// Lets scene data fill the component's fields. An empty material path leaves its slot untouched,
// while a path that fails to load logs an error and leaves the slot null, which MaterialSet later
// catches.
void RegisterCustomizeUpdateComponent() {
  engine::SceneComponents::Register<CustomizeUpdate>("CustomizeUpdate", [](CustomizeUpdate& c,
                                                                          const engine::SceneFields& f) {
    auto material = [&](std::string_view field, engine::Material*& slot) {
      std::string path;
      f.Read(field, path);
      if (path.empty()) return;
      slot = engine::Resources::Load<engine::Material>(path);
      if (!slot) engine::Debug::LogError([&] { return "[CustomizeUpdate] No material \"" + path + "\""; });
    };
    material("carMainMaterial", c.carMainMaterial);
    material("windowMat", c.windowMat);
    material("rimMat", c.rimMat);
    material("caliperMat", c.caliperMat);
    f.Ref("_partKeeperSimple", c._partKeeperSimple);
  });
}

// A null keeper means the car shown before, so a caller that only wants the stored look back need
// not know the car.
void CustomizeUpdate::UpdateCarCustomize(PartKeeperSimple* partKeeper) {
  if (partKeeper) _partKeeperSimple = partKeeper;
  for (EOptionType type : kApplyOrder) UpdateMaterial(GetAppliedStats(type));
}

// The current car matters only for skins, whose folder holds its id; the other types share one
// folder between cars, so the same id finds the same item.
CustomizeStats* CustomizeUpdate::GetStats(EOptionType optionType, std::string_view id) {
  const std::optional<std::string> folder = CustomizeStats::Folder(optionType, TheManager::currentCarID());
  if (!folder) return nullptr;
  return ResourcesWarpper::GetCustomizeStats(*folder, id);
}

// Null has two meanings here: nothing was chosen, or the chosen id has no item. GetAppliedStats
// tells them apart by asking HasUse again, and warns only in the second case.
CustomizeStats* CustomizeUpdate::GetStoredStats(EOptionType optionType) {
  const std::string& carId = TheManager::currentCarID();
  if (!UserCustomize::HasUse(carId, optionType)) return nullptr;
  return GetStats(optionType, UserCustomize::GetUseId(carId, optionType));
}

CustomizeStats* CustomizeUpdate::GetAppliedStats(EOptionType optionType) {
  if (CustomizeStats* stored = GetStoredStats(optionType)) return stored;
  const std::string& carId = TheManager::currentCarID();
  if (UserCustomize::HasUse(carId, optionType)) {
    // A choice saved by another version of the data: the choice stays saved, the car shows its default.
    engine::Debug::LogWarning([&] {
      return "[CustomizeUpdate] Car \"" + carId + "\" has no item \"" + UserCustomize::GetUseId(carId, optionType) +
             "\" of option " + std::to_string(static_cast<int>(optionType)) + "; showing the default";
    });
  }
  return CustomizeCarManager::GetDefaultRefCustomizeStats(optionType);
}

// Null is accepted because a type may have neither a stored item nor a default; what is on the car
// for that type then stays.
void CustomizeUpdate::UpdateMaterial(const CustomizeStats* item) {
  if (!item) return;
  switch (item->OptionType) {
    case EOptionType::MainColor:
      UpdateMainColor(*item);
      break;
    case EOptionType::Rim:
      UpdateRimModel(*item);
      break;
    case EOptionType::RimColor:
      UpdateRimColor(*item);
      break;
    case EOptionType::WindowColor:
      UpdateWindowColor(*item);
      break;
    case EOptionType::Skin:
      UpdateMaterialSkin(*item);
      break;
    case EOptionType::CaliperColor:
      UpdateCaliperColor(*item);
      break;
  }
}

// Writes the item's one colour to both colour properties of the body material. The texture is left
// alone, so a colour and a skin can be combined in either order.
void CustomizeUpdate::UpdateMainColor(const CustomizeStats& item) {
  if (!MaterialSet(carMainMaterial, "body")) return;
  carMainMaterial->SetColor(MainColor1, item.Color);
  carMainMaterial->SetColor(MainColor2, item.Color);
}

void CustomizeUpdate::UpdateMaterialSkin(const CustomizeStats& item) {
  if (!MaterialSet(carMainMaterial, "body")) return;
  carMainMaterial->SetTexture(MainTex, item.Skin);
}

void CustomizeUpdate::UpdateRimColor(const CustomizeStats& item) {
  if (MaterialSet(rimMat, "rim")) rimMat->set_color(item.Color);
}

void CustomizeUpdate::UpdateWindowColor(const CustomizeStats& item) {
  if (MaterialSet(windowMat, "window")) windowMat->set_color(item.Color);
}

void CustomizeUpdate::UpdateCaliperColor(const CustomizeStats& item) {
  if (MaterialSet(caliperMat, "caliper")) caliperMat->set_color(item.Color);
}

// Empties each wheel anchor of all its children, tyres as well as rims, so whatever else is
// parented there goes too. The caller has to mount both again.
void CustomizeUpdate::ClearAllRim() {
  PartKeeperSimple* keeper = _partKeeperSimple.get();
  if (!keeper) return;
  for (const auto& anchor : keeper->wheelPositions) {
    if (!anchor) continue;
    engine::Transform* t = anchor->transform();
    // The children are collected first, because destroying one while walking by index would shift
    // the rest and skip some.
    std::vector<engine::GameObject*> models;
    for (int i = 0; i < t->childCount(); ++i) models.push_back(t->GetChild(i)->gameObject());
    // At once, so that a rim applied twice in one frame leaves one model per anchor.
    for (engine::GameObject* model : models) engine::Object::DestroyImmediate(model);
  }
}

// Rebuilds the complete wheels, since ClearAllRim takes the tyres away with the rims. The keeper
// is checked before the clearing, but the catalogue after it, so a car that is not in the
// catalogue is left with empty anchors.
void CustomizeUpdate::UpdateRimModel(const CustomizeStats& item) {
  PartKeeperSimple* keeper = _partKeeperSimple.get();
  if (!keeper) {
    engine::Debug::LogWarning("[CustomizeUpdate] No part keeper; rim not applied");
    return;
  }
  ClearAllRim();
  GameStats* stats = GameStats::Ins();
  GameStats::CarProperties* car = stats ? stats->GetCarPropertiesById(TheManager::currentCarID()) : nullptr;
  if (!car) {
    engine::Debug::LogWarning(
        [] { return "[CustomizeUpdate] Car \"" + TheManager::currentCarID() + "\" is not in the catalogue; rim not applied"; });
    return;
  }
  const float s = TheManager::RimSize(car->stockTireSizeID);
  const engine::Prefab* rim = FindModel(item.Template, "rim");
  // The tyre comes from the car's stock data and not from the item. A type "Sport" with size "R18"
  // would give "Wheels/Tires/Sport/R18_Tire".
  const engine::Prefab* tire =
      FindModel("Wheels/Tires/" + car->stockTireType + "/" + car->stockTireSizeID + "_Tire", "tyre");
  for (std::size_t i = 0; i < keeper->wheelPositions.size(); ++i) {
    engine::GameObject* anchor = keeper->wheelPositions[i].get();
    if (!anchor) continue;
    // The car's lists may be shorter than the list of anchors. An anchor past the end of either
    // one still gets its models, but they are not recorded.
    const bool recorded = i < car->rimsFirst.size() && i < car->tiresFirst.size();
    if (rim) {
      // Only y and z are scaled, so the rim grows in diameter and keeps its width along x: a size
      // factor of 1.1 makes it 10% taller. The tyre below stays at scale 1, because its template
      // is already picked by size.
      engine::GameObject* made = MountOnAnchor(rim, anchor->transform(), i, {1.f, s, s});
      if (recorded) car->rimsFirst[i] = made;
    }
    if (tire) {
      engine::GameObject* made = MountOnAnchor(tire, anchor->transform(), i, {1.f, 1.f, 1.f});
      if (recorded) car->tiresFirst[i] = made;
    }
  }
}

}  // namespace game
