/*
 * Plays the referenced coin effect on the frame the space key goes down; an empty reference makes
 * the press do nothing.
 */
#include "game/garage/magnet_coin_demo.h"

#include "engine/core/input.h"
#include "game/garage/magnet_coin_control.h"

namespace Tarn_Library::MagnetCoin {

void ManagerDemo::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
  if (game::MagnetCoinControl* effect = magnetCoin.get()) effect->Play();
}

}  // namespace Tarn_Library::MagnetCoin
