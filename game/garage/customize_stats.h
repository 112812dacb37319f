#pragma once
// One customisation item of the garage's shop: a body colour, rim model, rim colour, window tint, body
// skin or caliper colour, with its two ways to buy it. Items are data assets under "CustomizeData/".

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/scriptable_object.h"
#include "engine/core/math.h"
#include "engine/json/json_fields.h"
#include "game/save/color_json.h"
#include "game/save/game_stats.h"
#include "game/save/user_customize.h"

namespace engine {
class AssetCheck;
}

namespace game {

// A read-only item asset ("$type": "CustomizeStats"); its id is the asset's name.
class CustomizeStats : public engine::ScriptableObject {
 public:
  using EOptionType = game::EOptionType;
  static constexpr std::string_view kAssetType = "CustomizeStats";

  EOptionType OptionType = EOptionType::MainColor;
  engine::Color Color{1.f, 1.f, 1.f, 1.f};  // colour and window items; the window's alpha is its tint
  std::string Template;                     // template name of a rim item's model
  std::string RimIcon;                      // resource names of the pictures and the skin texture
  std::string Skin;
  std::string SkinIcon;
  BuyMethob BuyMethodOptionOne = BuyMethob::Cash;
  int BuyCostOptionOne = 0;
  BuyMethob BuyMethodOptionTwo = BuyMethob::Ads;
  int BuyCostOptionTwo = 0;
  TARN_JSON_FIELDS(OptionType, Color, Template, RimIcon, Skin, SkinIcon, BuyMethodOptionOne, BuyCostOptionOne,
                   BuyMethodOptionTwo, BuyCostOptionTwo)

  // Both costs are authored amounts.
  void CheckValues(engine::AssetCheck& check);

  const std::string& GetId() const { return name(); }
  // The number after the last "_" of the id (0 when there is none): the item's place in its tab.
  int GetIndex() const;
  // Rewarded ads that unlock the item: the second option's cost, whichever option shows the ad button.
  int AdsToUnlock() const { return BuyCostOptionTwo; }

  bool IsColor() const;
  bool IsTemplate() const { return OptionType == EOptionType::Rim; }
  bool IsSkin() const { return OptionType == EOptionType::Skin; }

  // The option type's folder under "CustomizeData/" ("Skins/<carId>" for skins); none outside 0..5.
  static std::optional<std::string> Folder(EOptionType optionType, std::string_view carId);
  // The option type's name in lower case ("maincolor", ..., "calipercolor"); empty outside 0..5.
  static std::string_view LowerName(EOptionType optionType);
};

// Items are the same item when their ids are.
bool SameItem(const CustomizeStats* a, const CustomizeStats* b);

}  // namespace game
