#pragma once
// The sound assets game code holds: a clip (or clips) with its play options, played through the audio
// player. One clip; one clip picked at random per play; a playlist that chains its clips.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/json/json_fields.h"
#include "engine/tween/ease.h"
#include "framework/audio/audio_setting.h"

namespace engine {
class AssetCheck;
class AudioClip;
}

namespace tarn {

// One clip with a list of play options; entry 0 is the default. Clip is the clip asset's resources path.
class PlayAudioChannelSO : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "PlayAudioChannelSO";

  std::string Clip;
  std::vector<AudCommonConf> Confs;
  TARN_JSON_FIELDS(Clip, Confs)

  // The clip must name a clip asset.
  void CheckValues(engine::AssetCheck& check) const;

  // The clip asset; nullptr when it is missing.
  const engine::AudioClip* GetClip() const;

  void Play() const;
  // Plays with the options at index conf; an index out of range is logged and plays nothing.
  void Play(int conf) const;
  // Stops the clip on the channel of the first options, or on the given channel.
  void Stop() const;
  void Stop(std::string_view channel) const;
};

// Clips of which each play picks one at random.
class PlayRandomChannelSO : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "PlayRandomChannelSO";

  std::vector<std::string> Clip;
  std::vector<AudCommonConf> Confs;
  // The clip picked last.
  int currentIndex = 0;
  TARN_JSON_FIELDS(Clip, Confs)

  // Each clip must name a clip asset.
  void CheckValues(engine::AssetCheck& check) const;

  // The clip at index, or nullptr.
  const engine::AudioClip* GetClip(int index) const;

  void Play();
  void Play(int conf);
  // Stops the clip picked last.
  void Stop() const;
  void Stop(std::string_view channel) const;
};

// A playlist: each clip's end starts the next, wrapping round for ever, in shuffled order when Shuffle
// is set (one order per Play). It ends when its current clip is stopped. With Loop set in Conf the
// first clip loops and the list never moves on.
class PlayListAudioChannelSO : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "PlayListAudioChannelSO";

  std::vector<std::string> Clip;
  // The channel Stop works on.
  std::string TypeChannel;
  bool Shuffle = false;
  // Stored with the asset; playback takes its volume and pitch from Conf.
  float Volume = 1.f;
  float Pitch = 1.f;
  AudCommonConf Conf;
  TARN_JSON_FIELDS(Clip, TypeChannel, Shuffle, Volume, Pitch, Conf)

  // Each clip must name a clip asset.
  void CheckValues(engine::AssetCheck& check) const;

  // The play order (indices into Clip) and the position in it.
  std::vector<int> listOrder;
  int current = 0;

  const engine::AudioClip* GetClip(int index) const;

  void Play();
  void Stop() const;
  void StopEase(engine::Ease ease = engine::Ease::Linear, std::function<void()> onFadeComplete = nullptr) const;

 private:
  void PlaySingle();
  void ShuffleList();
  // The clip at the current position of the order, or nullptr.
  const engine::AudioClip* CurrentClip() const;
};

}  // namespace tarn
