/*
 * Applies the push anew each physics step, and does nothing once the weakly held body is gone.
 */
#include "game/drive/speed_booster.h"

namespace game {

void SpeedBooster::FixedUpdate() {
  if (engine::Rigidbody* body = carRigidbody.get()) body->AddRelativeForce({0.f, 0.f, kPush});
}

}  // namespace game
