/*
 * Turns stored clip paths into calls on the shared audio player. Each play checks its index into
 * the option list, loads the clip by path and hands both over; each stop loads the clip again and
 * passes its name, so no handle to a running play is kept. The random asset remembers its last
 * pick for that purpose, and the playlist its order and position. The playlist moves on through
 * the player's completion callback, so stopping or fading its current clip also ends the chain.
 */
#include "framework/audio/audio_channel_so.h"

#include "engine/assets/asset_check.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/audio/audio_player.h"
#include "framework/common/load_source.h"
#include "framework/common/random_master.h"

namespace tarn {

namespace {

const engine::AudioClip* LoadClip(const std::string& path) {
  return path.empty() ? nullptr : LoadSource::LoadObject<engine::AudioClip>(path);
}

const engine::AudioClip* ClipAt(const std::vector<std::string>& clips, int index) {
  if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
  return LoadClip(clips[static_cast<std::size_t>(index)]);
}

std::string ClipName(const engine::AudioClip* clip) { return clip ? clip->name() : std::string(); }

// Each clip path of a list names a clip asset.
void CheckClips(const engine::AssetCheck& check, const std::vector<std::string>& clips) {
  for (std::size_t i = 0; i < clips.size(); ++i)
    check.Names<engine::AudioClip>("Clip[" + std::to_string(i) + "]", clips[i]);
}

bool InRange(int index, std::size_t size) { return index >= 0 && index < static_cast<int>(size); }

void PlayOn(const engine::AudioClip* clip, const AudCommonConf& conf, std::function<void()> onComplete = nullptr) {
  if (AudioPlayer* player = AudioPlayer::Ins()) player->PlayAudioClip(clip, conf, std::move(onComplete));
}

void StopOn(const engine::AudioClip* clip, std::string_view channel) {
  if (AudioPlayer* player = AudioPlayer::Ins()) player->StopAudioClip(ClipName(clip), channel);
}

}  // namespace

void PlayAudioChannelSO::CheckValues(engine::AssetCheck& check) const { check.Names<engine::AudioClip>("Clip", Clip); }

const engine::AudioClip* PlayAudioChannelSO::GetClip() const { return LoadClip(Clip); }

void PlayAudioChannelSO::Play() const { Play(0); }

void PlayAudioChannelSO::Play(int conf) const {
  if (!InRange(conf, Confs.size())) {
    engine::Debug::LogError([&] { return "Out of index Conf: " + ClipName(GetClip()); });
    return;
  }
  PlayOn(GetClip(), Confs[static_cast<std::size_t>(conf)]);
}

// Only the first options' channel is searched: with options for FX and Music, a clip started on
// Music by Play(1) needs Stop("Music").
void PlayAudioChannelSO::Stop() const {
  if (!Confs.empty()) Stop(Confs.front().ChannelType);
}

void PlayAudioChannelSO::Stop(std::string_view channel) const { StopOn(GetClip(), channel); }

void PlayRandomChannelSO::CheckValues(engine::AssetCheck& check) const { CheckClips(check, Clip); }

const engine::AudioClip* PlayRandomChannelSO::GetClip(int index) const { return ClipAt(Clip, index); }

void PlayRandomChannelSO::Play() { Play(0); }

void PlayRandomChannelSO::Play(int conf) {
  if (!InRange(conf, Confs.size())) {
    engine::Debug::LogError([&] { return "Out of index Conf: " + ClipName(GetClip(currentIndex)); });
    return;
  }
  if (Clip.empty()) return;
  // Stored before playing, because Stop finds the clip by this index; a later pick overwrites it,
  // and Stop then names only the newer clip.
  currentIndex = engine::Random::Range(0, static_cast<int>(Clip.size()));
  PlayOn(GetClip(currentIndex), Confs[static_cast<std::size_t>(conf)]);
}

void PlayRandomChannelSO::Stop() const {
  if (!Confs.empty()) Stop(Confs.front().ChannelType);
}

void PlayRandomChannelSO::Stop(std::string_view channel) const { StopOn(GetClip(currentIndex), channel); }

void PlayListAudioChannelSO::CheckValues(engine::AssetCheck& check) const { CheckClips(check, Clip); }

const engine::AudioClip* PlayListAudioChannelSO::GetClip(int index) const { return ClipAt(Clip, index); }

const engine::AudioClip* PlayListAudioChannelSO::CurrentClip() const {
  // Two lookups: with listOrder {2, 0, 1} and current 1 this is Clip[0]. Before the first Play the
  // order is empty and the answer is nullptr.
  return InRange(current, listOrder.size()) ? GetClip(listOrder[static_cast<std::size_t>(current)]) : nullptr;
}

void PlayListAudioChannelSO::Play() {
  current = 0;
  listOrder.assign(Clip.size(), 0);
  if (Shuffle) {
    ShuffleList();
  } else {
    for (std::size_t i = 0; i < listOrder.size(); ++i) listOrder[i] = static_cast<int>(i);
  }
  PlaySingle();
}

void PlayListAudioChannelSO::ShuffleList() {
  std::vector<int> indices(Clip.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
  RandomNoRepeat<int> picker(indices);
  // One draw per slot from a picker given each index once, so the order is a permutation.
  for (int& slot : listOrder) slot = picker.Random();
}

void PlayListAudioChannelSO::PlaySingle() {
  if (listOrder.empty()) return;
  PlayOn(CurrentClip(), Conf, [this] {
    ++current;
    // With three clips current goes 0, 1, 2, and then 3 wraps to 0. The order is kept, so a
    // shuffled list repeats it.
    if (current >= static_cast<int>(listOrder.size())) current = 0;
    PlaySingle();
  });
}

// PlaySingle plays on Conf's channel but this searches TypeChannel, so both must name the same
// channel for the clip to be found.
void PlayListAudioChannelSO::Stop() const { StopOn(CurrentClip(), TypeChannel); }

void PlayListAudioChannelSO::StopEase(engine::Ease ease, std::function<void()> onFadeComplete) const {
  if (AudioPlayer* player = AudioPlayer::Ins())
    player->StopEaseAudioClip(ClipName(CurrentClip()), Conf, ease, std::move(onFadeComplete));
}

}  // namespace tarn
