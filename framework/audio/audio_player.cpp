/*
 * Moves pooled sources between a free list and the channels' lists of current plays. A play takes
 * the first free source or adds one, starts it and, unless it loops, starts a wait for the clip's
 * length; the end of that wait, an explicit stop or a finished fade brings the source back through
 * the same StopAudio. Waits and fades outlive the call that started them, so they hold weak
 * references and the playId of their play, and do nothing once that number has changed. The first
 * call to Ins creates the player and loads its channels.
 */
#include "framework/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/statics.h"
#include "framework/common/ddol.h"
#include "framework/common/delay_call_master.h"
#include "framework/common/load_scene_manager.h"
#include "framework/common/load_source.h"
#include "framework/common/tween_helper.h"

namespace tarn {

namespace {

constexpr float kFadeOutSeconds = 0.75f;

// The weak reference itself is allocated once and not deleted, so it can still be used while other
// statics are destroyed. The reset hook is added on first use and empties the reference, after
// which Ins builds a new player.
engine::WeakRef<AudioPlayer>& Registered() {
  static engine::WeakRef<AudioPlayer>* instance = [] {
    auto* r = new engine::WeakRef<AudioPlayer>();
    engine::Statics::OnReset("tarn.audio_player", [] { Registered().reset(); });
    return r;
  }();
  return *instance;
}

bool Holds(const std::vector<std::shared_ptr<Audio>>& list, const std::shared_ptr<Audio>& audio) {
  return std::find(list.begin(), list.end(), audio) != list.end();
}

}  // namespace

const engine::Prefab* AudioPlayer::RegisterTemplate() {
  return engine::Prefab::Register(std::string(TemplateName),
                                  [](engine::GameObject* root) { root->AddComponent<AudioPlayer>(); });
}

AudioPlayer* AudioPlayer::Ins() {
  if (AudioPlayer* player = Registered().get()) return player;
  engine::Transform* host = DDOL::Instance()->transform();
  const engine::Prefab* source = engine::Prefab::Find(TemplateName);
  engine::GameObject* copy = source ? engine::Instantiate(source, host) : nullptr;
  AudioPlayer* player = copy ? copy->GetComponent<AudioPlayer>() : nullptr;
  if (!player) {
    engine::Debug::LogError("[AudioPlayer] No player in the template \"Audio player\"; built without it");
    player = engine::GameObject::Create(std::string(TemplateName), host)->AddComponent<AudioPlayer>();
  }
  // Registered before SetUp, so a call to Ins made during it finds this player instead of building
  // a second.
  Registered() = player;
  player->SetUp();
  return player;
}

void AudioPlayer::SetUp() {
  // Without the asset setting_ stays nullptr and FindChannel refuses each request with a logged
  // error; plays, stops and volume changes then do nothing.
  setting_ = LoadSource::LoadObject<AudioSetting>(AudioSetting::AssetName);
  if (setting_) {
    setting_->Init();
  } else {
    engine::Debug::LogError("[AudioPlayer] Missing asset \"Audio setting\"");
  }
  beforeExitScene_ = LoadSceneManager::BeforeExitScene().Subscribe([this] { OnBeforeExitScene(); });
}

void AudioPlayer::OnBeforeExitScene() {
  if (!setting_) return;
  for (AudioType& channel : setting_->ListAudioTypes())
    if (channel.IsDestroyOnLoad()) StopAllCurrentAudio(channel);
}

AudioType* AudioPlayer::FindChannel(std::string_view name, std::string_view prefix) {
  AudioType* channel = setting_ ? setting_->GetAudioType(name) : nullptr;
  if (!channel) engine::Debug::LogError([&] { return std::string(prefix) + std::string(name); });
  return channel;
}

// Takes the source at the front of the free list and puts it last on the channel. A source is
// added only when none is free, so the number of sources is the largest number of plays held at
// once.
std::shared_ptr<Audio> AudioPlayer::GetAvailableAudio(AudioType& channel) {
  while (listAvailableAud_.empty()) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    listAvailableAud_.push_back(std::make_shared<Audio>(source));
  }
  std::shared_ptr<Audio> audio = listAvailableAud_.front();
  listAvailableAud_.erase(listAvailableAud_.begin());
  if (engine::AudioSource* source = audio->Source()) source->set_outputAudioMixerGroup(channel.AudioMixerGroup());
  audio->set_IsFadingOut(false);
  // A new number for each play makes waits and fades of the source's earlier plays recognisable as
  // out of date.
  ++audio->playId;
  channel.ListCurrentAud().push_back(audio);
  return audio;
}

bool AudioPlayer::CheckSoundPlay(const AudioType& channel, std::string_view clipName) const {
  for (const auto& audio : channel.ListCurrentAud())
    if (audio->NameClip() == clipName) return true;
  return false;
}

// The one way back to the pool. The search by identity makes a second stop of the same play do
// nothing, so a source cannot enter the free list twice.
void AudioPlayer::StopAudio(AudioType& channel, const std::shared_ptr<Audio>& audio) {
  auto& playing = channel.ListCurrentAud();
  auto it = std::find(playing.begin(), playing.end(), audio);
  if (it == playing.end()) return;
  playing.erase(it);
  if (engine::AudioSource* source = audio->Source()) {
    source->Stop();
    source->set_clip(nullptr);
    source->set_outputAudioMixerGroup(nullptr);
  }
  if (audio->Corou()) StopCoroutine(audio->Corou());
  audio->set_Corou({});
  // A fade still running must not write the volume of the source's next play.
  audio->fade.Kill();
  audio->fade = {};
  audio->set_IsFadingOut(false);
  listAvailableAud_.push_back(audio);
}

std::vector<std::shared_ptr<Audio>> AudioPlayer::StopAudio(AudioType& channel, std::string_view clipName) {
  std::vector<std::shared_ptr<Audio>> matching;
  for (const auto& audio : channel.ListCurrentAud())
    if (audio->NameClip() == clipName) matching.push_back(audio);
  for (const auto& audio : matching) StopAudio(channel, audio);
  return matching;
}

void AudioPlayer::StopAllCurrentAudio(AudioType& channel) {
  // A copy, because each StopAudio erases from the channel's own list.
  const std::vector<std::shared_ptr<Audio>> playing = channel.ListCurrentAud();
  for (const auto& audio : playing) StopAudio(channel, audio);
}

void AudioPlayer::PlayAudioClip(const engine::AudioClip* clip, const AudCommonConf& conf,
                                std::function<void()> OnComplete) {
  AudioType* channel = FindChannel(conf.ChannelType);
  if (!channel) return;
  if (!clip) {
    engine::Debug::LogWarning([&] { return "[AudioPlayer] No clip to play on " + conf.ChannelType; });
    return;
  }
  // The order matters: StopAll empties the channel, so the IgnoreIfPlaying check after it finds
  // nothing and the play goes ahead. That check must also come before the replacing stop, which
  // would remove the very play it looks for.
  if (conf.StopAll) StopAllCurrentAudio(*channel);
  if (conf.IgnoreIfPlaying && CheckSoundPlay(*channel, clip->name())) return;
  if (!conf.CanStackPlay) StopAudio(*channel, clip->name());

  std::shared_ptr<Audio> audio = GetAvailableAudio(*channel);
  engine::AudioSource* source = audio->Source();
  source->set_clip(clip);
  source->loop = conf.Loop;
  source->volume = conf.Volume;
  source->pitch = conf.Pitch;
  if (source->isPlaying()) source->Stop();
  source->Play();
  // A looping play gets no wait, so neither conf's callbacks nor OnComplete run for it.
  if (conf.Loop) return;

  // The wait ignores the pitch and runs on scaled game time, so a paused game holds the completion.
  std::weak_ptr<Audio> weak = audio;
  const std::uint64_t play = audio->playId;
  // The channel name and the callbacks are copied, since conf belongs to the caller and may be
  // gone when the clip ends.
  auto ended = [this, weak, play, channelName = conf.ChannelType, callbacks = conf.OnComplete,
                OnComplete = std::move(OnComplete)] {
    std::shared_ptr<Audio> finished = weak.lock();
    if (!finished || finished->playId != play) return;
    // Cleared first, so StopAudio below does not stop the coroutine that is running this very
    // function.
    finished->set_Corou({});
    if (finished->IsFadingOut()) return;  // left to its fade
    if (AudioType* owner = setting_ ? setting_->GetAudioType(channelName) : nullptr) StopAudio(*owner, finished);
    // The source is already back in the pool here, so a callback that starts the next clip, as the
    // playlist does, can reuse it.
    for (const auto& callback : callbacks)
      if (callback) callback();
    if (OnComplete) OnComplete();
  };
  audio->set_Corou(StartCoroutine(DelayCallMaster::WaitAndDoIE(clip->length, std::move(ended))));
}

void AudioPlayer::StopAudioClip(std::string_view name, std::string_view channelName) {
  if (AudioType* channel = FindChannel(channelName)) StopAudio(*channel, name);
}

void AudioPlayer::StopEaseAudioClip(std::string_view name, const AudCommonConf& conf, engine::Ease ease,
                                    std::function<void()> onFadeComplete) {
  AudioType* channel = FindChannel(conf.ChannelType);
  if (!channel) return;
  std::shared_ptr<Audio> audio;
  for (const auto& candidate : channel->ListCurrentAud()) {
    if (candidate->NameClip() == name) {
      audio = candidate;
      break;
    }
  }
  if (!audio) return;

  // From here the natural end of the clip leaves the play alone: a 0.5 s clip faded from 0.3 s
  // stays on its channel until 1.05 s, and its completion callbacks never run.
  audio->set_IsFadingOut(true);
  audio->fade.Kill();
  engine::WeakRef<engine::AudioSource> source = audio->Source();
  std::weak_ptr<Audio> weak = audio;
  const std::uint64_t play = audio->playId;
  audio->fade = TweenHelper::TweenFloatTime(conf.Volume, 0.f, kFadeOutSeconds, [source](float value) {
    if (engine::AudioSource* target = source.get()) target->volume = value;
  });
  audio->fade.SetEase(ease);
  engine::WeakRef<AudioPlayer> self(this);
  audio->fade.OnComplete([self, weak, play, channelName = conf.ChannelType, onFadeComplete = std::move(onFadeComplete)] {
    std::shared_ptr<Audio> faded = weak.lock();
    AudioPlayer* player = self.get();
    if (!player || !faded || faded->playId != play) return;  // released meanwhile: it may play something else
    // Dropped before StopAudio, which would otherwise kill the tween from inside its own
    // completion.
    faded->fade = {};
    faded->set_IsFadingOut(false);
    AudioType* owner = player->setting_ ? player->setting_->GetAudioType(channelName) : nullptr;
    if (owner && Holds(owner->ListCurrentAud(), faded)) player->StopAudio(*owner, faded);
    if (onFadeComplete) onFadeComplete();
  });
}

void AudioPlayer::PauseAllCurrentAudio(std::string_view chanelName) {
  if (AudioType* channel = FindChannel(chanelName))
    for (const auto& audio : channel->ListCurrentAud())
      if (engine::AudioSource* source = audio->Source()) source->Pause();
}

void AudioPlayer::UnPauseAllCurrentAudio(std::string_view chanelName) {
  if (AudioType* channel = FindChannel(chanelName))
    for (const auto& audio : channel->ListCurrentAud())
      if (engine::AudioSource* source = audio->Source()) source->UnPause();
}

void AudioPlayer::StopAllCurrentAudio(std::string_view chanelName) {
  if (AudioType* channel = FindChannel(chanelName)) StopAllCurrentAudio(*channel);
}

void AudioPlayer::ChangeMusicVolume(float value) { ChangeVol("Music", value); }
void AudioPlayer::ChangeFXVolume(float value) { ChangeVol("FX", value); }

// Halving the value costs about 6 dB: 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB. Values
// above 1 are not capped and ask for a level above 0 dB.
void AudioPlayer::ChangeVol(std::string_view typeName, float value) {
  AudioType* channel = FindChannel(typeName, "CANNOT FIND TYPE: ");
  if (!channel) return;
  // Below 0 is no volume at all; the logarithm would give no number.
  const float decibels = value <= 0.f ? kSilenceDecibels : 20.f * std::log10(value);
  engine::AudioMixer* mixer = channel->AudioMixer();
  if (!mixer) {
    engine::Debug::LogError([&] { return "[AudioPlayer] The channel " + std::string(typeName) + " has no mixer"; });
    return;
  }
  mixer->SetFloat("V_" + std::string(typeName), decibels);
}

}  // namespace tarn
