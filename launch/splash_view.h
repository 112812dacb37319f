#pragma once
// The splash's other views: the video, the app label and the music.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/ui/layout.h"

namespace engine {
class RectTransform;
class VideoPlayer;
}  // namespace engine
namespace tarn {
class PlayListAudioChannelSO;
}

namespace launch {

// Starts the splash video once its player has prepared it, showing its display object only then.
class VideoLoader : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::VideoPlayer> videoPlayer;
  engine::WeakRef<engine::GameObject> videoRenderer;

 protected:
  void Awake() override;

 private:
  void OnPrepared();
  engine::Subscription prepared_;
};

// A small label with the app's version (and, for testers with the debug preset on, the device id),
// drawn over a target rectangle or across the screen's middle.
class AppIdViewer : public engine::MonoBehaviour {
 public:
  // How the label is drawn.
  struct LabelStyle {
    int fontSize = 0;
    engine::Color textColor = engine::Color::white();
    engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft;
    bool wordWrap = false;
  };
  // What the last immediate-mode pass drew.
  struct DrawnLabel {
    std::string text;
    engine::Rect rect;
    LabelStyle style;
  };

  // Scene reference: the UI rectangle to label; none for a band across the screen.
  engine::WeakRef<engine::RectTransform> _target;

  // Sets the text; replaces the target only when one is given.
  void Show(std::string text, engine::RectTransform* target = nullptr);

  const std::string& text() const { return _text; }
  const engine::RectOffset& margin() const { return _margin; }
  // The label of the last draw; nullopt when nothing was drawn (no text).
  const std::optional<DrawnLabel>& lastDrawn() const { return lastDrawn_; }
  // The rectangle the label takes now, margin applied, in screen pixels with y growing downwards.
  engine::Rect LabelRect() const;

 protected:
  void Start() override;
  // The immediate-mode pass: draws the label once a frame while there is text.
  void LateUpdate() override;

 private:
  engine::Rect TargetRect() const;

  std::string _text;
  int _fontSize = 26;
  engine::Color _color = engine::Color::white();
  engine::TextAnchor _alignment = engine::TextAnchor::MiddleLeft;
  engine::RectOffset _margin;  // pixels: left, right, top, bottom
  std::optional<LabelStyle> _style;
  std::optional<DrawnLabel> lastDrawn_;
};

// Applies the stored music and effect volumes and starts the splash music on its first frame.
class Splash : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view kMusicVolumeKey = "AudioVolume";
  static constexpr std::string_view kSoundFxVolumeKey = "SoundFxVolume";
  static constexpr float kDefaultVolume = 0.75f;

  tarn::PlayListAudioChannelSO* bgMusic = nullptr;

 protected:
  void Start() override;
};

}  // namespace launch
