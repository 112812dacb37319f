#pragma once
// Puts customisation items on a car: the body, window, rim and caliper materials and the rim and tyre
// models of every wheel anchor. The garage car, the shop's previews and the drive scene's car build
// all go through it, so the same stored choices give the same look everywhere.

#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/save/user_customize.h"

namespace engine {
class Material;
}

namespace game {

class CustomizeStats;
class PartKeeperSimple;

// Applies items to the car materials set with the scene and to the wheels of the part keeper it holds.
class CustomizeUpdate : public engine::MonoBehaviour {
 public:
  // Material property names.
  static constexpr std::string_view MainTex = "_MainTex";
  static constexpr std::string_view MainColor1 = "_MainColor1";
  static constexpr std::string_view MainColor2 = "_MainColor2";

  // Shared materials (changing one changes every car drawn with it); set with the scene.
  engine::Material* carMainMaterial = nullptr;
  engine::Material* windowMat = nullptr;
  engine::Material* rimMat = nullptr;
  engine::Material* caliperMat = nullptr;
  engine::WeakRef<PartKeeperSimple> _partKeeperSimple;

  // Applies the current car's stored choice of every option type; a stored id that names no item,
  // like no choice at all, gives the car's default item. A part keeper replaces the one held.
  // Virtual so that the car build's tests can watch when the build asks for it.
  virtual void UpdateCarCustomize(PartKeeperSimple* partKeeper);
  // Applies one item by its option type; nothing for none or for a type outside 0..5.
  void UpdateMaterial(const CustomizeStats* item);

  // The item of that id in the option type's folder (skins of the current car), or none.
  static CustomizeStats* GetStats(EOptionType optionType, std::string_view id);
  // The current car's stored choice of the type when it names an item, else none.
  static CustomizeStats* GetStoredStats(EOptionType optionType);
  // The item the current car shows for the type: its stored choice when that names an item, else the
  // car's default item (none when the catalogue gives none either).
  static CustomizeStats* GetAppliedStats(EOptionType optionType);

  void UpdateMainColor(const CustomizeStats& item);
  void UpdateMaterialSkin(const CustomizeStats& item);
  void UpdateRimModel(const CustomizeStats& item);
  void UpdateRimColor(const CustomizeStats& item);
  void UpdateWindowColor(const CustomizeStats& item);
  void UpdateCaliperColor(const CustomizeStats& item);
  // Removes every model under every wheel anchor of the part keeper.
  void ClearAllRim();
};

// Registers the scene type "CustomizeUpdate"; its materials are named by asset path.
void RegisterCustomizeUpdateComponent();

}  // namespace game
