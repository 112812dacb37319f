/*
 * Plays an intro clip once and then a looping one on the same audio source, or the loop at once
 * when there is no intro; a separate button handler quits the application.
 */
#include "game/state/music_player.h"

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "framework/common/delay_call_master.h"

namespace game {

namespace {
constexpr float kLoopLead = 0.02f;
}

void MusicPlayer::Start() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) {
    engine::Debug::LogError("[MusicPlayer] No audio source on " + name());
    return;
  }
  if (!intro) {
    playLoop();
    return;
  }
  source->set_clip(intro);
  source->loop = false;
  source->Play();
  engine::WeakRef<MusicPlayer> self(this);
  // An intro of length 10 hands over at 9.98, just before it ends. The weak reference makes the
  // callback do nothing if the player is gone by then.
  StartCoroutine(tarn::DelayCallMaster::WaitAndDoIE(intro->length - kLoopLead, [self] {
    if (MusicPlayer* player = self.get()) player->playLoop();
  }));
}

void MusicPlayer::playLoop() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  source->set_clip(loop);
  source->loop = true;
  source->Play();
}

void QuitGameButton::OnClick() { engine::Application::Quit(); }

}  // namespace game
