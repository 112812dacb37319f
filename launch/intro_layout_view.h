#pragma once
// One screen view of the onboarding intro: backdrop, background and cover pictures, text, count-down
// line and Next button, filled from an "intro_config" entry. Any of its pieces may be missing.

#include <optional>
#include <string>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "launch/launch_records.h"

namespace AppBootstrap::Splash {

// A screen view of the intro, one per IntroLayoutType.
class IntroLayoutView : public engine::MonoBehaviour {
 public:
  // The folder the pictures of intro entries are read from.
  static constexpr std::string_view kPictureFolder = "Intro/";

  IntroLayoutType LayoutType() const { return _introLayoutType; }
  void SetVisible(bool visible);
  void ApplyEntry(const IntroEntry* entry);
  void ShowNextButton(bool visible);
  // Completes on the next click; at once without a button. Destroying the view cancels the wait.
  engine::Task<> WaitForNextClickAsync();
  // "Next in {0}s." with max(0, seconds).
  void SetCountdown(int seconds);

  // Scene fields.
  IntroLayoutType _introLayoutType = IntroLayoutType::IntroLayoutAL;
  engine::WeakRef<engine::GameObject> _blackBackgroundRoot;
  engine::WeakRef<engine::Image> _introBackground;
  engine::WeakRef<engine::Image> _introCover;
  engine::WeakRef<engine::Text> _introText;
  engine::WeakRef<engine::Text> _introCountdownText;
  engine::WeakRef<engine::Button> _introNextButton;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleNextClicked();
  static void ApplyTextIfNeeded(engine::Text* text, const std::string& value);
  static void ApplySpriteIfNeeded(engine::Image* image, const std::string& name, std::string_view what);

  std::optional<engine::TaskCompletionSource<>> _nextClickSource;
  bool _shouldShowCountdownText = false;
  engine::Subscription clickSubscription_;
};

// Whether a picture of that name exists under the intro's picture folder; a name that is not a plain
// file name is never looked up.
bool IntroPictureExists(std::string_view name);

}  // namespace AppBootstrap::Splash
