/*
 * Teaches the scene loader to build the reward components: each type is registered under the name
 * scene files use, mostly with a reader that copies the scene's fields into the component.
 * RegisterDriveRewardComponents is the way in; it registers the coin icon template, fills in
 * Canvas and Button where they are absent, then adds the pickups and offer through RegisterPickups
 * and finally the coin fly effect. The registrations go into the shared SceneComponents and Prefab
 * registries, so they have to be made before a scene that names these types is loaded.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_file.h"
#include "engine/json/json_fields.h"
#include "engine/assets/resources.h"
#include "engine/core/prefab.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/audio/audio_channel_so.h"
#include "game/garage/cash_pickup.h"
#include "game/garage/garage_scene.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/magnet_coin_demo.h"
#include "game/garage/reward_offer.h"
#include "game/garage/reward_scene_types.h"
#include "game/save/money.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {
namespace {

using engine::SceneComponents;
using engine::SceneFields;

// A flight leg as the scene writes it: the curve as keys [time, value] or [time, value, in, out].
struct MoveSessionEntry {
  float time = 1.f;
  float speed = 1.f;
  // One inner list per key; ReadMoveSession turns them into keyframes.
  std::vector<std::vector<float>> valueGraph;
  TARN_JSON_FIELDS(time, speed, valueGraph)
};

// Reads one flight leg over the defaults in session; a scene without the field leaves the session
// as it is.
void ReadMoveSession(const SceneFields& f, std::string_view name, MagnetCoinControl::MoveSession& session) {
  if (!f.Has(name)) return;
  // Starts from the session's own time and speed, so that a scene giving just one of them need not
  // reset the other.
  MoveSessionEntry entry{session.time, session.speed, {}};
  f.Read(name, entry);
  session.time = entry.time;
  session.speed = entry.speed;
  std::vector<engine::Keyframe> keys;
  for (const auto& key : entry.valueGraph) {
    // A key needs at least a time and a value; a shorter one is dropped and the rest of the curve
    // is kept.
    if (key.size() < 2) continue;
    // Missing tangents become 0: [0.5, 1] gives {0.5, 1, 0, 0}, and [0.5, 1, 2] gives {0.5, 1, 2,
    // 0}.
    keys.push_back({key[0], key[1], key.size() > 2 ? key[2] : 0.f, key.size() > 3 ? key[3] : 0.f});
  }
  // Without a usable key the component keeps its default curve instead of getting an empty one.
  if (!keys.empty()) session.valueGraph = engine::AnimationCurve(std::move(keys));
}

void RegisterPickups() {
  SceneComponents::Register<Gold>("Gold", [](Gold& c, const SceneFields& f) {
    money::Read(f, "_cashValue", c._cashValue);
    f.Ref("_goldRenderer", c._goldRenderer);
    f.Asset("_hideMaterial", c._hideMaterial);
    f.Asset("_showMaterial", c._showMaterial);
    f.Ref("_flash", c._flash);
    f.Ref("_countDownParent", c._countDownParent);
    f.Ref("_countDownTxt", c._countDownTxt);
    f.Ref("_animation", c._animation);
    f.Ref("_triggerCollider", c._triggerCollider);
    f.AssetPath<tarn::PlayAudioChannelSO>("_earnCoin", c._earnCoin);
    f.Ref("_icon", c._icon);
  });
  SceneComponents::Register<GoldManager>("GoldManager",
                                         [](GoldManager& c, const SceneFields& f) { f.Read("update_time", c.update_time); });
  SceneComponents::Register<GoldFly>("GoldFly", [](GoldFly& c, const SceneFields& f) {
    f.Ref("_valueTxt", c._valueTxt);
    f.Ref("_tweenAnimationBase", c._tweenAnimationBase);
  });
  SceneComponents::Register<MoreGold>("MoreGold", [](MoreGold& c, const SceneFields& f) {
    f.Read("_duration", c._duration);
    // Both limits can be drawn: 2 and 5 allow the factors 2, 3, 4 and 5.
    money::ReadMultiplier(f, "_minXGold", c._minXGold);
    money::ReadMultiplier(f, "_maxXGold", c._maxXGold);
    f.Ref("_moreGoldTxt", c._moreGoldTxt);
    f.Ref("_claimBtn", c._claimBtn);
    f.Ref("_fill", c._fill);
    f.Ref("_moreGoldAnimation", c._moreGoldAnimation);
  });
}

}  // namespace

// Canvas and Button are registered only when absent; the other types are registered
// unconditionally.
void RegisterDriveRewardComponents() {
  // The coin icon the fly effect copies while its pool is empty.
  engine::Prefab::Register(
      "Misc/CoinIcon", [](engine::GameObject* root) { root->AddComponent<engine::Image>(); },
      [] { return std::make_unique<engine::RectTransform>(); });
  // Plain engine kinds the reward pieces need, unless a fuller reader is registered already.
  if (!SceneComponents::Has("Canvas")) SceneComponents::Register<engine::Canvas>("Canvas");
  // This registration has no field reader, so replacing a fuller one would lose the fields that
  // one reads.
  if (!SceneComponents::Has("Button")) SceneComponents::Register<engine::Button>("Button");
  RegisterPickups();
  SceneComponents::Register<MagnetCoinControl>("MagnetCoinControl", [](MagnetCoinControl& c, const SceneFields& f) {
    // Both legs go through ReadMoveSession, so a scene may give one and leave the other at its
    // defaults.
    ReadMoveSession(f, "explodeSession", c.explodeSession);
    ReadMoveSession(f, "magnetSession", c.magnetSession);
    f.Read("totalEmission", c.totalEmission);
    f.Read("emissionsPerSecond", c.emissionsPerSecond);
    f.Ref("templates", c.templates);
    f.Ref("magnetTrans", c.magnetTrans);
    f.Read("minDistance", c.minDistance);
    f.Read("isRotate", c.isRotate);
    f.Read("rangeX", c.rangeX);
    f.Read("rangeY", c.rangeY);
    f.Ref("parentCanvas", c.parentCanvas);
  });
  // The scene file uses the bare type name, without the namespaces.
  SceneComponents::Register<Tarn_Library::MagnetCoin::ManagerDemo>(
      "ManagerDemo", [](Tarn_Library::MagnetCoin::ManagerDemo& c, const SceneFields& f) {
        f.Ref("trans", c.trans);
        f.Ref("magnetCoin", c.magnetCoin);
      });
}

// Forwards to the same set, so a type added for the drive scene is registered here as well.
void RegisterRewardComponents() { RegisterDriveRewardComponents(); }

}  // namespace game
