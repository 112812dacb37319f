#include "framework/audio/audio_setting.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "framework/common/load_source.h"

namespace tarn {

std::string Audio::NameClip() const {
  const engine::AudioSource* source = source_.get();
  return source && source->clip() ? source->clip()->name() : std::string();
}

engine::AudioMixer* AudioType::AudioMixer() const {
  return audioMixer.empty() ? nullptr : LoadSource::LoadObject<engine::AudioMixer>(audioMixer);
}

engine::AudioMixerGroup* AudioType::AudioMixerGroup() const {
  engine::AudioMixer* mixer = AudioMixer();
  return mixer ? mixer->FindGroup(audioMixerGroup) : nullptr;
}

void AudioSetting::Init() {
  for (AudioType& type : listAudioTypes) type.ListCurrentAud().clear();
}

AudioType* AudioSetting::GetAudioType(std::string_view typeName) {
  for (AudioType& type : listAudioTypes)
    if (type.name == typeName) return &type;
  return nullptr;
}

}  // namespace tarn
