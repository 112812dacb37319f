#pragma once
// The sound channels of the game as the "Audio setting" asset lists them, each with its mixer, its
// output group and the sources playing on it, and the play options that the sound assets carry.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/json/json_fields.h"
#include "engine/tween/tween.h"

namespace tarn {

// How one sound is played: on which channel, looping or not, and what it does to other sounds there.
struct AudCommonConf {
  std::string ChannelType;
  bool Loop = false;
  bool StopAll = false;
  bool IgnoreIfPlaying = false;
  bool CanStackPlay = false;
  float Volume = 1.f;
  float Pitch = 1.f;
  // Run when a play that does not loop ends by itself; set in code, not read from the asset.
  std::vector<std::function<void()>> OnComplete;
  TARN_JSON_FIELDS(ChannelType, Loop, StopAll, IgnoreIfPlaying, CanStackPlay, Volume, Pitch)
};

// One pooled audio source, with the state of its current play.
class Audio {
 public:
  explicit Audio(engine::AudioSource* source) : source_(source) {}

  engine::AudioSource* Source() const { return source_.get(); }
  // The pending end-of-clip wait of a play that does not loop; empty when there is none.
  engine::Coroutine Corou() const { return corou_; }
  void set_Corou(engine::Coroutine corou) { corou_ = corou; }
  bool IsFadingOut() const { return isFadingOut_; }
  void set_IsFadingOut(bool fading) { isFadingOut_ = fading; }
  // The name of the clip now set on the source; empty when none.
  std::string NameClip() const;

  // The fade-out now writing the source's volume, so that a release can stop it.
  engine::Tween fade;
  // Counts the plays the source was taken for, so that a late callback can tell its play is over.
  std::uint64_t playId = 0;

 private:
  engine::WeakRef<engine::AudioSource> source_;
  engine::Coroutine corou_;
  bool isFadingOut_ = false;
};

// One channel: its name, whether leaving a scene silences it, its mixer and output group, and the
// sources now playing on it.
class AudioType {
 public:
  std::string name;
  bool isDestroyOnLoad = false;
  // The resources path of the mixer whose exposed parameter "V_" + name holds the channel volume.
  std::string audioMixer;
  // The name of the mixer group the channel's sources play into.
  std::string audioMixerGroup;
  TARN_JSON_FIELDS(name, isDestroyOnLoad, audioMixer, audioMixerGroup)

  const std::string& Name() const { return name; }
  bool IsDestroyOnLoad() const { return isDestroyOnLoad; }
  // Loaded on first use; nullptr when the asset is missing.
  engine::AudioMixer* AudioMixer() const;
  engine::AudioMixerGroup* AudioMixerGroup() const;

  // The sources now playing on the channel, in the order they were taken.
  const std::vector<std::shared_ptr<Audio>>& ListCurrentAud() const { return listCurrentAud_; }
  std::vector<std::shared_ptr<Audio>>& ListCurrentAud() { return listCurrentAud_; }

 private:
  std::vector<std::shared_ptr<Audio>> listCurrentAud_;
};

// The asset "Audio setting": the channels of the game.
class AudioSetting : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "AudioSetting";
  static constexpr std::string_view AssetName = "Audio setting";

  std::vector<AudioType> listAudioTypes;
  TARN_JSON_FIELDS(listAudioTypes)

  std::vector<AudioType>& ListAudioTypes() { return listAudioTypes; }
  const std::vector<AudioType>& ListAudioTypes() const { return listAudioTypes; }

  // Empties every channel's list of playing sources.
  void Init();
  // The first channel named exactly typeName, or nullptr.
  AudioType* GetAudioType(std::string_view typeName);
};

}  // namespace tarn
