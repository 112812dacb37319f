/*
 * Runs the loading bar: a line of text that changes on a timer and a fill that is animated on
 * request. Awake shows the first line and Update moves through the rest, wrapping at the end.
 * SetProgress keeps one tween at a time, whose update callback writes the percentage from the
 * fill. Text references are checked before use, so a missing text is skipped.
 */
#include "launch/loading_view.h"

#include <string>

#include "engine/core/time.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/graphic.h"

namespace launch {

// The array's size is fixed, so with fewer texts than kLoadingTextCount the remaining places would
// be empty and show as blank lines.
const std::array<std::string_view, LoadingViewer::kLoadingTextCount> LoadingViewer::LoadingTexts = {
    "Starting the engine...",      "Warming up the engine...",      "Fueling up the tank...",
    "Checking tire pressure...",   "Adjusting the mirrors...",      "Buckling up your seatbelt...",
    "Revving the engine...",       "Polishing the paint...",        "Tuning the radio...",
    "Mapping the city streets...", "Charging the battery...",       "Calibrating the GPS...",
    "Painting the road lines...",  "Syncing the traffic lights...", "Parking the AI drivers...",
    "Waxing the hood...",          "Inflating the tires...",        "Loading horsepower...",
    "Greasing the gears...",       "Cleaning the windshield...",    "Building the city...",
    "Unlocking the garage...",     "Shifting into gear...",         "Releasing the handbrake...",
    "Testing the brakes...",       "Aligning the wheels...",        "Heating the seats...",
    "Paving the highway...",       "Counting parking spots...",     "Tuning the horn...",
    "Setting up traffic...",       "Drawing the road map...",       "Spawning pedestrians...",
    "Filling the potholes...",     "Turning on the headlights...",  "Loading the open world...",
    "Pumping the brakes...",       "Tightening the bolts...",       "Loading your dream car...",
    "Cooling the engine...",       "Buffing the rims...",           "Rolling out the asphalt...",
    "Topping up the oil...",       "Booting the dashboard...",      "Connecting the speakers...",
    "Loading nitro boost...",      "Opening the city gates...",     "Almost ready to drive...",
    "Just a few more miles...",    "Hitting the road...",
};

void LoadingViewer::Awake() {
  if (engine::Text* text = _loadingText.get()) text->set_text(std::string(LoadingTexts[0]));
  _currentLoadingTextIndex = 1;
}

void LoadingViewer::Update() {
  _time += engine::Time::deltaTime();
  if (_time < _timeNextTexting) return;
  // Starts again from zero instead of subtracting the interval, so one long frame changes the line
  // once and the excess is dropped.
  _time = 0.f;
  if (engine::Text* text = _loadingText.get()) text->set_text(std::string(LoadingTexts[_currentLoadingTextIndex]));
  // Wraps after the last line: (49 + 1) % 50 is 0.
  _currentLoadingTextIndex = (_currentLoadingTextIndex + 1) % static_cast<int>(kLoadingTextCount);
}

void LoadingViewer::SetProgress(float target, float duration) {
  engine::Image* fill = _fill.get();
  if (!fill) return;
  // Killed without completing, so the new animation starts where the bar stands.
  fillTween_.Kill(false);
  fillTween_ = engine::DOFillAmount(fill, target, duration);
  // The tween may outlive the image, so the callback holds a weak reference and looks it up at
  // each step.
  engine::WeakRef<engine::Image> weakFill = fill;
  fillTween_.OnUpdate([this, weakFill] {
    if (engine::Image* image = weakFill.get()) ShowPercent(image->fillAmount());
  });
}

void LoadingViewer::ShowPercent(float fill) const {
  // Cut, not rounded (0.999 shows 99%); the small allowance keeps a tween's last step that lands a hair
  // under its target (0.19999999 for 0.2) from showing one percent less.
  constexpr float kFloatAllowance = 1e-4f;
  if (engine::Text* text = _processText.get())
    text->set_text(std::to_string(static_cast<int>(fill * 100.f + kFloatAllowance)) + "%");
}

// The tween's callback holds this, so it must end before the viewer goes.
void LoadingViewer::OnDestroy() { fillTween_.Kill(false); }

}  // namespace launch
