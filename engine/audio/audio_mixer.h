#pragma once
// Audio mixers: output groups that sources play into, and exposed parameters (group volumes in
// decibels) that game code sets by name.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/json/json_fields.h"

namespace engine {

class AudioMixer;

// One output of a mixer. Owned by its mixer; sources hold it weakly.
class AudioMixerGroup : public std::enable_shared_from_this<AudioMixerGroup> {
 public:
  AudioMixerGroup(std::string name, AudioMixer* mixer) : name_(std::move(name)), mixer_(mixer) {}
  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }

 private:
  std::string name_;
  AudioMixer* mixer_;
};

// A mixer asset, "$type": "AudioMixer": its group names and its exposed parameters with their stored
// values. Loaded mixers are shared, so a value set through one holder is heard by every source routed
// into the mixer for the rest of the run.
class AudioMixer : public ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "AudioMixer";
  // The level of a group that is switched off.
  static constexpr float kSilenceDecibels = -80.f;

  // A parameter the mixer lets code set, with its value as stored in the asset.
  struct ExposedParameter {
    std::string name;
    float value = 0.f;
    TARN_JSON_FIELDS(name, value)
  };

  std::vector<std::string> groups;
  std::vector<ExposedParameter> exposedParameters;
  TARN_JSON_FIELDS(groups, exposedParameters)

  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Sets an exposed parameter; false, with nothing changed, when the mixer exposes none of that name.
  bool SetFloat(std::string_view name, float value);
  // The parameter's current value, or nothing when it is not exposed.
  std::optional<float> GetFloat(std::string_view name) const;

  // The groups whose name contains subPath (all of them for an empty one), in asset order.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath);
  // The group of exactly that name, or nullptr.
  AudioMixerGroup* FindGroup(std::string_view name);

 private:
  void EnsureGroups();
  std::vector<std::shared_ptr<AudioMixerGroup>> groupObjects_;
};

}  // namespace engine
