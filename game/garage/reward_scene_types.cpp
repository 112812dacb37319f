#include <string>
#include <vector>

#include "engine/core/scene_file.h"
#include "engine/json/json_fields.h"
#include "engine/ui/canvas.h"
#include "game/garage/garage_scene.h"
#include "game/garage/magnet_coin_control.h"

namespace game {
namespace {

using engine::SceneComponents;
using engine::SceneFields;

// A flight leg as the scene writes it: the curve as keys [time, value] or [time, value, in, out].
struct MoveSessionEntry {
  float time = 1.f;
  float speed = 1.f;
  std::vector<std::vector<float>> valueGraph;
  TARN_JSON_FIELDS(time, speed, valueGraph)
};

void ReadMoveSession(const SceneFields& f, std::string_view name, MagnetCoinControl::MoveSession& session) {
  if (!f.Has(name)) return;
  MoveSessionEntry entry{session.time, session.speed, {}};
  f.Read(name, entry);
  session.time = entry.time;
  session.speed = entry.speed;
  std::vector<engine::Keyframe> keys;
  for (const auto& key : entry.valueGraph) {
    if (key.size() < 2) continue;
    keys.push_back({key[0], key[1], key.size() > 2 ? key[2] : 0.f, key.size() > 3 ? key[3] : 0.f});
  }
  if (!keys.empty()) session.valueGraph = engine::AnimationCurve(std::move(keys));
}

}  // namespace

void RegisterRewardComponents() {
  SceneComponents::Register<engine::Canvas>("Canvas");
  SceneComponents::Register<MagnetCoinControl>("MagnetCoinControl", [](MagnetCoinControl& c, const SceneFields& f) {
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
}

}  // namespace game
