/*
 * Looks up a mixer's exposed parameters and output groups by name, with a linear search in asset
 * order. Parameters are changed in place, while group objects are built from the name list when a
 * lookup first needs them.
 */
#include "engine/audio/audio_mixer.h"

namespace engine {

bool AudioMixer::SetFloat(std::string_view name, float value) {
  // If a name is listed twice, the first entry is the one set, and GetFloat reads that same one.
  for (ExposedParameter& parameter : exposedParameters) {
    if (parameter.name == name) {
      parameter.value = value;
      return true;
    }
  }
  return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
  for (const ExposedParameter& parameter : exposedParameters)
    if (parameter.name == name) return parameter.value;
  return std::nullopt;
}

// Groups are made on first use because the asset's group list is filled in after construction.
void AudioMixer::EnsureGroups() {
  if (groupObjects_.size() == groups.size()) return;
  // Starts after the groups already made, so pointers handed out earlier stay valid when names are
  // added at the end.
  for (std::size_t i = groupObjects_.size(); i < groups.size(); ++i)
    groupObjects_.push_back(std::make_shared<AudioMixerGroup>(groups[i], this));
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) {
  EnsureGroups();
  std::vector<AudioMixerGroup*> found;
  for (const auto& group : groupObjects_)
    if (group->name().find(subPath) != std::string::npos) found.push_back(group.get());
  return found;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
  EnsureGroups();
  for (const auto& group : groupObjects_)
    if (group->name() == name) return group.get();
  return nullptr;
}

}  // namespace engine
