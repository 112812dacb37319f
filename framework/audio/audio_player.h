#pragma once
// The game's music and sound effects: clips played on pooled audio sources in named channels, each
// channel routed to its own mixer group with its volume as a mixer parameter in decibels.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/tween/ease.h"
#include "framework/audio/audio_setting.h"

namespace engine {
class AudioClip;
class Prefab;
}  // namespace engine

namespace tarn {

// The persistent player on a copy of the template "Audio player" under the persistent host. Every
// pooled source is either free (in the pool) or playing on exactly one channel; sources are made on
// demand and never destroyed. Leaving a scene silences the channels marked destroy-on-load.
class AudioPlayer : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view TemplateName = "Audio player";
  // The channel volume of a switched-off channel.
  static constexpr float kSilenceDecibels = -80.f;

  // The player; the first access sets it up. Never nullptr: without its template the player is built
  // bare (an error is logged).
  static AudioPlayer* Ins();
  // Registers the template "Audio player": an object carrying the player.
  static const engine::Prefab* RegisterTemplate();

  // Plays the clip on the channel named by conf. OnComplete runs after the conf's own callbacks when a
  // play that does not loop ends by itself (after the clip's length in scaled game time).
  void PlayAudioClip(const engine::AudioClip* clip, const AudCommonConf& conf,
                     std::function<void()> OnComplete = nullptr);
  // Stops every play of the clip called name on the channel.
  void StopAudioClip(std::string_view name, std::string_view channelName);
  // Fades the first play of the clip called name on conf's channel from conf's volume to silence over
  // 0.75 s of scaled game time, then stops it and runs onFadeComplete. Nothing happens, and the callback
  // does not run, when the clip is not playing. A fade cut short because its play was stopped another
  // way ends there, without the callback.
  void StopEaseAudioClip(std::string_view name, const AudCommonConf& conf, engine::Ease ease = engine::Ease::Linear,
                         std::function<void()> onFadeComplete = nullptr);
  // Pause or resume every source of the channel where it is; their end-of-clip waits keep running.
  void PauseAllCurrentAudio(std::string_view chanelName);
  void UnPauseAllCurrentAudio(std::string_view chanelName);
  void StopAllCurrentAudio(std::string_view chanelName);

  // Linear 0..1 volumes of the channels "Music" and "FX", and the general form: the mixer parameter
  // "V_" + typeName becomes 20 log10(value) dB, or -80 dB for 0 (and for what lies below it).
  void ChangeMusicVolume(float value);
  void ChangeFXVolume(float value);
  void ChangeVol(std::string_view typeName, float value);

  void Preload() const {}

  AudioSetting* Setting() const { return setting_; }
  // The free sources, in the order they will be taken.
  const std::vector<std::shared_ptr<Audio>>& ListAvailableAud() const { return listAvailableAud_; }

 private:
  void SetUp();
  // Logs the missing channel with the player's tag text and answers nullptr.
  AudioType* FindChannel(std::string_view name, std::string_view prefix = "AUDIO PLAYER => CANNOT FIND TYPE: ");
  std::shared_ptr<Audio> GetAvailableAudio(AudioType& channel);
  bool CheckSoundPlay(const AudioType& channel, std::string_view clipName) const;
  std::vector<std::shared_ptr<Audio>> StopAudio(AudioType& channel, std::string_view clipName);
  void StopAudio(AudioType& channel, const std::shared_ptr<Audio>& audio);
  void StopAllCurrentAudio(AudioType& channel);
  void OnBeforeExitScene();

  AudioSetting* setting_ = nullptr;
  std::vector<std::shared_ptr<Audio>> listAvailableAud_;
  engine::Subscription beforeExitScene_;
};

}  // namespace tarn
