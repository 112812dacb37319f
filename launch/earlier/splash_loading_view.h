#pragma once
// The earlier splash's loading bar: a percentage rounded to whole numbers, eased fill animations and a
// fake loading that walks a list of loading lines between two progress values.

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/task.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace AppBootstrap::Splash {

// The view of the earlier splash bootstrap. Both animations end when the view is destroyed.
class SplashLoadingView : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Text> loadingText;
  engine::WeakRef<engine::Text> processText;
  engine::WeakRef<engine::Image> progressFill;
  float fillAnimationDuration = 0.2f;
  float completeAnimationDuration = 0.65f;
  std::vector<std::string> loadingTextLines = {
      "Preparing startup modules...",      "Checking local profile data...",   "Syncing gameplay parameters...",
      "Verifying downloadable content...", "Warming up rendering pipeline...", "Loading environment descriptors...",
      "Resolving remote dependencies...",  "Building runtime caches...",       "Finalizing session bootstrap...",
      "Optimizing launch sequence...",
  };

  void SetRealLoadingText(const std::string& text);
  // Cancels the fill animation and shows the progress (clamped to 0..1) at once.
  void SetProgressInstant(float progress);
  void SetView(const std::string& text, float progress);
  // Walks the loading lines from start to end over duration seconds of game time.
  void StartFakeLoading(float start, float end, float duration);
  // Ends the fake loading, shows the text unless blank and fills the bar.
  void StopLoadingAndCompleteLoading(const std::string& text);
  // Eases (out-cubic, unscaled time) from the current progress to the target; replaces a running one.
  engine::Task<> AnimateProgressTo(float target, float duration);
  engine::RectTransform* HeaderTextRect() const;

  float currentProgress() const { return _currentProgress; }

 protected:
  void OnDestroy() override;

 private:
  void Apply(float progress);
  engine::Task<> FakeLoadingAsync(float start, float end, float duration, engine::CancellationToken token);
  engine::Task<> AnimateAsync(float start, float target, float duration, engine::CancellationToken token);

  engine::CancellationTokenSource fakeLoading_;
  engine::CancellationTokenSource fillAnimation_;
  float _currentProgress = 0.f;
};

}  // namespace AppBootstrap::Splash
