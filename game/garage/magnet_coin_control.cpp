/*
 * Runs bursts of icons as coroutines. Play packs its callbacks into a shared Burst, Emit releases
 * icons at their due times, Spawn places each one, and Explode and then Magnet move it until it is
 * switched off and pooled. The Burst counts its finished icons, so overlapping bursts complete
 * separately, while the pool and the arrival radius belong to the effect. An icon counts as done
 * after Magnet in the first form of Play and after Explode in the start-position form.
 */
#include "game/garage/magnet_coin_control.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace game {
namespace {

// A weak reference, so it does not keep the effect alive; as a function-local static it is created
// on first use.
engine::WeakRef<MagnetCoinControl>& Instance() {
  static engine::WeakRef<MagnetCoinControl> instance;
  return instance;
}

// Degrees between two vectors; 0 when either is too short to have a direction.
float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
  const double lengths = static_cast<double>(a.sqrMagnitude()) * static_cast<double>(b.sqrMagnitude());
  if (lengths < 1e-15) return 0.f;
  // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
  const double cosine = std::clamp(static_cast<double>(engine::Vector3::Dot(a, b)) / std::sqrt(lengths), -1.0, 1.0);
  return static_cast<float>(std::acos(cosine)) * engine::Mathf::Rad2Deg;
}

// At 0.1 s of a 0.5 s leg this is 0.2. A leg without duration counts as finished, which also
// avoids dividing by zero.
float Progress(float t, float time) { return time > 0.f ? engine::Mathf::Clamp01(t / time) : 1.f; }

}  // namespace

// One Play call: its callbacks and how many of its icons are done.
struct MagnetCoinControl::Burst {
  bool fromStart = false;
  engine::Vector3 start;
  int total = 0;
  int count = 0;
  UnitAction onSpawnUnit;
  UnitAction onUnitFinish;                  // first form
  std::function<void()> onUnitFinishPlain;  // start-position form
  std::function<void()> onComplete;
};

MagnetCoinControl* MagnetCoinControl::Ins() { return Instance().get(); }

void MagnetCoinControl::Awake() {
  // The first effect to wake stays the instance; a later one does not replace it.
  if (!Instance()) Instance() = this;
}

void MagnetCoinControl::OnDestroy() {
  // Only the registered effect clears the reference, so destroying a second one leaves the first
  // in place.
  if (Instance() == this) Instance().reset();
}

float MagnetCoinControl::CanvasScaleX() const {
  const engine::Canvas* canvas = parentCanvas.get();
  return canvas ? canvas->transform()->localScale().x : 1.f;
}

void MagnetCoinControl::Play(UnitAction onSpawnUnit, UnitAction onUnitFinish, std::function<void()> onComplete) {
  auto burst = std::make_shared<Burst>();
  burst->onSpawnUnit = std::move(onSpawnUnit);
  burst->onUnitFinish = std::move(onUnitFinish);
  burst->onComplete = std::move(onComplete);
  StartCoroutine(Emit(std::move(burst)));
}

void MagnetCoinControl::Play(engine::Transform& startTrans, UnitAction onSpawnUnit, std::function<void()> onUnitFinish,
                             std::function<void()> onComplete) {
  auto burst = std::make_shared<Burst>();
  burst->fromStart = true;
  const engine::Vector3 from = startTrans.position();
  burst->start = {from.x, from.y, transform()->position().z};
  burst->onSpawnUnit = std::move(onSpawnUnit);
  burst->onUnitFinishPlain = std::move(onUnitFinish);
  burst->onComplete = std::move(onComplete);
  StartCoroutine(Emit(std::move(burst)));
}

// Reuses the icon that has waited longest. Each entry leaves the pool before it is tested, so
// icons destroyed meanwhile drop out.
engine::GameObject* MagnetCoinControl::GetParticleObj() {
  while (!particlePool_.empty()) {
    engine::WeakRef<engine::GameObject> icon = particlePool_.front();
    particlePool_.erase(particlePool_.begin());
    if (icon) return icon.get();
  }
  const engine::GameObject* source = templates.get();
  return source ? engine::Instantiate(source, transform()) : nullptr;
}

engine::Routine MagnetCoinControl::Emit(std::shared_ptr<Burst> burst) {
  // With minDistance 1 and a canvas scale of 1 the radius is 100 world units.
  caledDistance_ = minDistance * CanvasScaleX() * 100.f;
  // Fixed at the start, so changing totalEmission during a burst does not move the count at which
  // it completes.
  burst->total = totalEmission;
  // Each icon is due at its own time from the start of the burst, so waiting for whole frames does
  // not add up over the burst. A rate of 0 or less emits every icon at once.
  const double interval = emissionsPerSecond > 0.f ? 1.0 / emissionsPerSecond : 0.0;
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  for (int i = 0; i < burst->total; ++i) {
    // At 20 icons a second the interval is 0.05 s, so the tenth icon (i = 9) is due 0.45 s after
    // the start. The small slack keeps rounding from costing an extra frame.
    const double due = start + interval * i - 1e-6;
    while (engine::Time::realtimeSinceStartupAsDouble() < due) co_await engine::NextFrame{};
    Spawn(burst);
  }
}

void MagnetCoinControl::Spawn(const std::shared_ptr<Burst>& burst) {
  engine::GameObject* icon = GetParticleObj();
  if (!icon) {
    // No template to copy: the icon is done before it flies, so the burst still completes.
    if (++burst->count == burst->total && burst->onComplete) burst->onComplete();
    return;
  }
  // A pooled icon still lies where it last arrived. It is placed before onSpawnUnit runs, so the
  // callback sees the real start position.
  icon->transform()->set_localPosition(engine::Vector3::zero());
  icon->SetActive(true);
  if (burst->fromStart) icon->transform()->set_position(burst->start);
  if (burst->onSpawnUnit) burst->onSpawnUnit(icon);
  StartCoroutine(Explode(icon, burst));
}

engine::Routine MagnetCoinControl::Explode(engine::WeakRef<engine::GameObject> icon, std::shared_ptr<Burst> burst) {
  engine::Vector3 direction(engine::Random::Range(rangeX.x, rangeX.y), engine::Random::Range(rangeY.x, rangeY.y), 0.f);
  // Only the direction is random: a draw of (0.3, 0.4) becomes (0.6, 0.8), so every icon gets the
  // same speed.
  direction = direction.normalized();
  const MoveSession& leg = explodeSession;
  float t = 0.f;
  while (t < leg.time) {
    // The icon can be destroyed between frames, so it is tested after each wait before being
    // touched.
    if (!icon) co_return;
    const float dt = engine::Time::unscaledDeltaTime();
    t += dt;
    const float k = leg.valueGraph.Evaluate(Progress(t, leg.time));
    // With curve value, speed and scale all 1, an icon moves 500 units a second.
    icon->transform()->set_position(icon->transform()->position() +
                                    direction * (k * leg.speed * CanvasScaleX() * dt * 500.f));
    co_await engine::NextFrame{};
  }
  if (!icon) co_return;
  if (!burst->fromStart) {
    // Magnet has pooled and switched off the icon by the time it returns, so onUnitFinish receives
    // an inactive icon.
    co_await Magnet(icon, burst);
    if (!icon) co_return;
    if (burst->onUnitFinish) burst->onUnitFinish(icon.get());
    if (++burst->count == burst->total && burst->onComplete) burst->onComplete();
    co_return;
  }
  // Not awaited: the callbacks below run while the icon is still flying. In a burst of three, two
  // icons report onUnitFinishPlain and the last reports onComplete instead.
  StartCoroutine(Magnet(icon, burst));
  if (++burst->count == burst->total) {
    if (burst->onComplete) burst->onComplete();
  } else if (burst->onUnitFinishPlain) {
    burst->onUnitFinishPlain();
  }
}

engine::Routine MagnetCoinControl::Magnet(engine::WeakRef<engine::GameObject> icon, std::shared_ptr<Burst> burst) {
  (void)burst;
  const MoveSession& leg = magnetSession;
  float t = 0.f;
  auto apart = [&]() -> engine::Vector3 {
    const engine::Transform* target = magnetTrans.get();
    // Without a target the gap is zero, so the icon counts as arrived at once.
    return target ? target->position() - icon->transform()->position() : engine::Vector3::zero();
  };
  while (icon) {
    const engine::Vector3 gap = apart();
    // Only x and y decide arrival, since the icon never changes its z.
    if (std::hypot(gap.x, gap.y) <= caledDistance_) break;
    const float dt = engine::Time::unscaledDeltaTime();
    t += dt;
    const engine::Vector3 heading = gap.normalized();
    const engine::Vector3 toward(heading.x, heading.y, 0.f);
    // Progress stops at 1 but the flight does not: past the leg's time the icon goes on at the
    // curve's end value until it arrives.
    const float k = leg.valueGraph.Evaluate(Progress(t, leg.time));
    const engine::Vector3 displacement = toward * (k * leg.speed * CanvasScaleX() * dt * 500.f);
    engine::Transform* moving = icon->transform();
    moving->set_position(moving->position() + displacement);
    if (isRotate)
      moving->Rotate(engine::Vector3(0.f, 0.f, AngleBetween(displacement, engine::Vector3::up())));
    else
      moving->set_localRotation(engine::Quaternion::identity());
    co_await engine::NextFrame{};
  }
  if (!icon) co_return;
  // Switched off before it is pooled, so waiting icons stay hidden until Spawn activates them.
  icon->SetActive(false);
  particlePool_.push_back(icon);
}

}  // namespace game
