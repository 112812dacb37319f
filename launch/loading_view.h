#pragma once
// The splash's loading bar: its fill, its percentage and a rotating line of loading texts.

#include <array>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/tween/tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace launch {

// The loading bar the launch sequence drives: SetProgress animates the fill toward a target while the
// loading line changes every _timeNextTexting seconds of game time.
class LoadingViewer : public engine::MonoBehaviour {
 public:
  static constexpr std::size_t kLoadingTextCount = 50;
  static const std::array<std::string_view, kLoadingTextCount> LoadingTexts;

  // Scene references and settings.
  engine::WeakRef<engine::Text> _loadingText;
  engine::WeakRef<engine::Text> _processText;
  float _timeNextTexting = 2.f;
  engine::WeakRef<engine::Image> _fill;

  // Stops the running fill animation where it stands and animates from there to target over duration
  // seconds of game time; the percentage follows every step.
  void SetProgress(float target, float duration);

  float time() const { return _time; }
  int currentLoadingTextIndex() const { return _currentLoadingTextIndex; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowPercent(float fill) const;

  float _time = 0.f;
  int _currentLoadingTextIndex = 0;
  engine::Tween fillTween_;
};

}  // namespace launch
