#pragma once
// The coin burst that flies into the wallet after a cash or diamond reward.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/animation_curve.h"

namespace engine {
class Canvas;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Emits a burst of pooled coin icons that spring outward and then home in on the target; all its
// timing is on real time, so it also runs while the game is paused by a time scale of 0.
class MagnetCoinControl : public engine::MonoBehaviour {
 public:
  // One leg of an icon's flight: how long its speed curve runs and how fast it moves.
  struct MoveSession {
    float time = 1.f;
    float speed = 1.f;
    engine::AnimationCurve valueGraph;  // progress 0..1 to a speed factor

    float Time() const { return time; }
    float Speed() const { return speed; }
    const engine::AnimationCurve& ValueGraph() const { return valueGraph; }
  };

  using UnitAction = std::function<void(engine::GameObject*)>;

  // The first effect created; nullptr when there is none.
  static MagnetCoinControl* Ins();

  MoveSession explodeSession;
  MoveSession magnetSession;
  int totalEmission = 10;
  float emissionsPerSecond = 20.f;
  engine::WeakRef<engine::GameObject> templates;  // the icon copied while the pool is empty
  engine::WeakRef<engine::Transform> magnetTrans;
  float minDistance = 1.f;  // arrival radius in canvas units
  bool isRotate = false;
  engine::Vector2 rangeX{-1.f, 1.f};
  engine::Vector2 rangeY{-1.f, 1.f};
  engine::WeakRef<engine::Canvas> parentCanvas;

  engine::Transform* MagnetTrans() const { return magnetTrans.get(); }
  engine::Canvas* ParentCanvas() const { return parentCanvas.get(); }

  // A burst from the effect's own position. onSpawnUnit and onUnitFinish get the icon; onComplete
  // runs once every icon of this burst has reached the target.
  void Play(UnitAction onSpawnUnit = {}, UnitAction onUnitFinish = {}, std::function<void()> onComplete = {});
  // A burst from startTrans's x and y (the effect's own z). The callbacks run as an icon's explode leg
  // ends: onComplete for the burst's last one, onUnitFinish for the others.
  void Play(engine::Transform& startTrans, UnitAction onSpawnUnit, std::function<void()> onUnitFinish = {},
            std::function<void()> onComplete = {});
  void PlayEditor() { Play(); }

  // An idle icon from the pool, or a new copy of the template under the effect.
  engine::GameObject* GetParticleObj();

  // Icons waiting in the pool.
  int pooledCount() const { return static_cast<int>(particlePool_.size()); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Burst;
  engine::Routine Emit(std::shared_ptr<Burst> burst);
  void Spawn(const std::shared_ptr<Burst>& burst);
  engine::Routine Explode(engine::WeakRef<engine::GameObject> icon, std::shared_ptr<Burst> burst);
  engine::Routine Magnet(engine::WeakRef<engine::GameObject> icon, std::shared_ptr<Burst> burst);
  float CanvasScaleX() const;

  std::vector<engine::WeakRef<engine::GameObject>> particlePool_;
  float caledDistance_ = 0.f;  // arrival radius in world units
};

}  // namespace game
