/*
 * Drives a loading bar with its percent label and status text. Each change of the bar goes through
 * Apply, which records the progress and mirrors it to the widgets that still exist. Two
 * cancellation sources run side by side, one for the walk over the loading lines and one for the
 * fill animation. A new fill cancels the one before it, so a single animation moves the bar at a
 * time.
 */
#include "launch/earlier/splash_loading_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace AppBootstrap::Splash {

namespace {
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

void SplashLoadingView::SetRealLoadingText(const std::string& text) {
  if (engine::Text* label = loadingText.get()) label->set_text(text);
}

// Expects a progress already within 0..1, as nothing is clamped here. 0.125 gives 12.5 and shows
// 12%, while 0.375 gives 37.5 and shows 38%.
void SplashLoadingView::Apply(float progress) {
  _currentProgress = progress;
  if (engine::Image* fill = progressFill.get()) fill->set_fillAmount(progress);
  // Nearest whole percent, halves to even.
  const int percent = static_cast<int>(std::nearbyint(static_cast<double>(progress) * 100.0));
  if (engine::Text* label = processText.get()) label->set_text(std::to_string(percent) + "%");
}

void SplashLoadingView::SetProgressInstant(float progress) {
  fillAnimation_.Cancel();
  // The cancelled source is replaced so that the next animation gets a token that is not cancelled
  // yet.
  fillAnimation_ = engine::CancellationTokenSource();
  Apply(std::clamp(progress, 0.f, 1.f));
}

void SplashLoadingView::SetView(const std::string& text, float progress) {
  SetRealLoadingText(text);
  SetProgressInstant(progress);
}

engine::Task<> SplashLoadingView::AnimateProgressTo(float target, float duration) {
  fillAnimation_.Cancel();
  fillAnimation_ = engine::CancellationTokenSource();
  target = std::clamp(target, 0.f, 1.f);
  // The floor keeps the division by duration in AnimateAsync away from zero.
  duration = std::max(duration, 0.01f);
  // Without a fill image nothing is eased: the label jumps to the target and the returned task is
  // already complete.
  if (!progressFill) {
    Apply(target);
    return engine::CompletedTask();
  }
  return AnimateAsync(_currentProgress, target, duration, fillAnimation_.Token());
}

engine::Task<> SplashLoadingView::AnimateAsync(float start, float target, float duration,
                                               engine::CancellationToken token) {
  const double began = engine::Time::unscaledTimeAsDouble();
  for (;;) {
    const double t = std::clamp((engine::Time::unscaledTimeAsDouble() - began) / duration, 0.0, 1.0);
    // Fast at first, slow at the end: halfway through, 1 - 0.5^3 = 0.875, so a fill from 0.2 to
    // 0.6 already stands at 0.55.
    const double eased = 1.0 - std::pow(1.0 - t, 3.0);
    Apply(static_cast<float>(start + (target - start) * eased));
    if (t >= 1.0) co_return;
    co_await engine::NextFrameAsync(token);
  }
}

void SplashLoadingView::StartFakeLoading(float start, float end, float duration) {
  fakeLoading_.Cancel();
  fakeLoading_ = engine::CancellationTokenSource();
  SetProgressInstant(start);
  FakeLoadingAsync(start, end, duration, fakeLoading_.Token()).Forget();
}

engine::Task<> SplashLoadingView::FakeLoadingAsync(float start, float end, float duration,
                                                   engine::CancellationToken token) {
  if (loadingTextLines.empty()) {
    AnimateProgressTo(end, duration).Forget();
    co_return;
  }
  // A copy, because loadingTextLines is public and may change while this coroutine is suspended.
  const std::vector<std::string> lines = loadingTextLines;
  double total = 0;
  // Each line weighs its length in bytes, at least 1, so an empty line still gets a share and
  // total is not zero.
  for (const std::string& line : lines) total += static_cast<double>(std::max<std::size_t>(line.size(), 1));
  double shown = 0;
  for (const std::string& line : lines) {
    const double characters = static_cast<double>(std::max<std::size_t>(line.size(), 1));
    SetRealLoadingText(Blank(line) ? "Loading..." : line);
    shown += characters;
    // With lines of 10 and 30 bytes, 0 to 0.8 over 4 s, the first line heads for 0.2 and stays 1
    // s, the second heads for 0.8 and stays 3 s.
    AnimateProgressTo(static_cast<float>(start + (end - start) * (shown / total)), fillAnimationDuration).Forget();
    co_await engine::Delay(duration * (characters / total), engine::TimeKind::Scaled, token);
  }
}

void SplashLoadingView::StopLoadingAndCompleteLoading(const std::string& text) {
  // The walk has to stop first, or its next line would replace the final text and pull the bar to
  // a lower target.
  fakeLoading_.Cancel();
  fakeLoading_ = engine::CancellationTokenSource();
  if (!Blank(text)) SetRealLoadingText(text);
  AnimateProgressTo(1.f, completeAnimationDuration).Forget();
}

engine::RectTransform* SplashLoadingView::HeaderTextRect() const {
  engine::Text* label = loadingText.get();
  return label ? label->rectTransform() : nullptr;
}

void SplashLoadingView::OnDestroy() {
  fakeLoading_.Cancel();
  fillAnimation_.Cancel();
}

}  // namespace AppBootstrap::Splash
