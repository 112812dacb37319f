#pragma once
// Sound clips as data: headless runs produce no sound, but a clip keeps its name and its length so that
// sources can "play" it for as long as it would last.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/scriptable_object.h"
#include "engine/json/json_fields.h"

namespace engine {

// A clip asset, "assets/<path>.json" with "$type": "AudioClip" and its length in seconds.
class AudioClip : public ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "AudioClip";

  float length = 0.f;
  TARN_JSON_FIELDS(length)

  // A clip made in code rather than loaded (generated sounds, tests).
  static std::unique_ptr<AudioClip> Create(std::string name, float lengthSeconds) {
    auto clip = std::make_unique<AudioClip>();
    clip->set_name(std::move(name));
    clip->length = lengthSeconds;
    return clip;
  }
};

}  // namespace engine
