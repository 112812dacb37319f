/*
 * An end-of-frame hook samples the player's car and writes a record whenever a due time, kept
 * between frames, has passed.
 */
#include "app/runner/car_trace.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/wheel_collider.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"

namespace app {

// The hook holds `trace` by reference, so the trace must outlive the hook.
engine::Subscription InstallCarTrace(Trace& trace) {
  // Negative means no due time is set: the first recorded frame with a car then writes at once,
  // also after the car was gone.
  auto next = std::make_shared<double>(-1.0);
  return engine::Engine::AddFrameHook(engine::FramePhase::End, [&trace, next] {
    if (!trace.recording()) return;
    game::VehicleController* car = game::TheManager::vehicle_controller.get();
    if (!car) {
      *next = -1.0;
      return;
    }
    const double now = engine::Time::timeAsDouble();
    if (*next < 0.0) *next = now;
    // The due time moves by exactly one second, so a record due at 5.0 but written at 5.02 is
    // still followed by one due at 6.0.
    if (now + 1e-9 < *next) return;
    *next += 1.0;
    int grounded = 0;
    for (game::VehicleWheel* wheel : car->wheels())
      if (engine::WheelCollider* collider = wheel ? wheel->wheelCollider() : nullptr; collider && collider->isGrounded())
        ++grounded;
    const engine::Vector3 p = car->transform()->position();
    game::MenuController* menu = game::TheManager::menuController.get();
    // The cast truncates, so the half is added away from zero: -1.2346 becomes -1235.1, then
    // -1.235.
    auto round3 = [](double v) { return static_cast<double>(static_cast<long long>(v * 1000.0 + (v < 0 ? -0.5 : 0.5))) / 1000.0; };
    trace.Write("car", {{"position", {round3(p.x), round3(p.y), round3(p.z)}},
                        {"heading", round3(car->transform()->eulerAngles().y)},
                        {"speed", round3(car->speed)},
                        {"gear", car->direction == -1 ? -1 : car->currentGear},
                        {"groundedWheels", grounded},
                        {"tripKM", round3(menu ? menu->driveKM : 0.0)}});
  });
}

}  // namespace app
