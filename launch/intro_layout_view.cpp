#include "launch/intro_layout_view.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/text/strings.h"
#include "launch/launch_records_names.h"
#include "launch/splash_logger.h"

namespace AppBootstrap::Splash {

bool IntroPictureExists(std::string_view name) {
  if (!IsPlainAssetName(name)) return false;
  std::error_code error;
  const std::filesystem::path file =
      engine::Resources::AssetRoot() / std::string(IntroLayoutView::kPictureFolder) / (std::string(name) + ".png");
  return std::filesystem::is_regular_file(file, error);
}

void IntroLayoutView::Awake() {
  if (engine::Button* button = _introNextButton.get())
    clickSubscription_ = button->onClick().Subscribe([this] { HandleNextClicked(); });
}

void IntroLayoutView::OnDestroy() {
  clickSubscription_ = {};
  // A screen waiting for its Next button is released rather than left waiting for ever.
  if (_nextClickSource) {
    std::optional<engine::TaskCompletionSource<>> pending = std::move(_nextClickSource);
    _nextClickSource.reset();
    pending->TrySetCanceled();
  }
}

void IntroLayoutView::SetVisible(bool visible) { gameObject()->SetActive(visible); }

void IntroLayoutView::ApplyTextIfNeeded(engine::Text* text, const std::string& value) {
  if (text && !engine::text::IsNullOrWhiteSpace(value)) text->set_text(value);
}

void IntroLayoutView::ApplySpriteIfNeeded(engine::Image* image, const std::string& name, std::string_view what) {
  if (!image || engine::text::IsNullOrWhiteSpace(name)) return;
  if (!IsPlainAssetName(name)) {
    SplashLogger::Warn("Refused " + std::string(what) + " sprite name=" + name + " reason=not-a-plain-name");
    return;
  }
  if (!IntroPictureExists(name)) {
    SplashLogger::Warn("Missing " + std::string(what) + " sprite name=" + name);
    return;
  }
  image->set_sprite(std::string(kPictureFolder) + name);
}

void IntroLayoutView::ApplyEntry(const IntroEntry* entry) {
  if (!entry) return;
  ApplyTextIfNeeded(_introText.get(), entry->introText);
  ApplySpriteIfNeeded(_introBackground.get(), entry->introBackgroundName, "intro background");
  ApplySpriteIfNeeded(_introCover.get(), entry->introCoverName, "intro cover");
  if (engine::GameObject* backdrop = _blackBackgroundRoot.get()) backdrop->SetActive(entry->showBlackBackground);
  _shouldShowCountdownText = entry->showCountDownText;
  if (engine::Text* line = _introCountdownText.get()) line->gameObject()->SetActive(_shouldShowCountdownText);
  ShowNextButton(false);
}

void IntroLayoutView::ShowNextButton(bool visible) {
  if (engine::Button* button = _introNextButton.get()) {
    button->gameObject()->SetActive(visible);
    button->set_interactable(visible);
  }
  if (engine::Text* line = _introCountdownText.get())
    line->gameObject()->SetActive(!visible && _shouldShowCountdownText);
}

engine::Task<> IntroLayoutView::WaitForNextClickAsync() {
  if (!_introNextButton.get()) return engine::CompletedTask();
  if (_nextClickSource) _nextClickSource->TrySetCanceled();
  _nextClickSource.emplace();
  return _nextClickSource->GetTask();
}

void IntroLayoutView::SetCountdown(int seconds) {
  if (engine::Text* line = _introCountdownText.get())
    line->set_text("Next in " + std::to_string(std::max(0, seconds)) + "s.");
}

void IntroLayoutView::HandleNextClicked() {
  if (!_nextClickSource) return;
  std::optional<engine::TaskCompletionSource<>> pending = std::move(_nextClickSource);
  _nextClickSource.reset();
  pending->TrySetResult();
}

}  // namespace AppBootstrap::Splash
