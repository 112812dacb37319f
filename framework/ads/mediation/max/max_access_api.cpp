/*
 * Passes the calls of the MAX groups on to the SDK, adding the ad format each adapter was built
 * with. Full-screen adapters and view adapters each pick the SDK's event set for their format and
 * append handlers to it, so adapters of one format share one set. Loads, shows and view calls
 * write their log line before the SDK call, so the log keeps the order of the calls. A view is
 * hidden as soon as it is created and appears only after ShowAd.
 */
#include "framework/ads/mediation/max/max_access_api.h"

#include <utility>

#include "engine/text/format.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;

// Looked up anew for each call, so no adapter holds a reference to the SDK.
platform::IMaxSdk& Sdk() { return platform::Sdks::Max(); }

}  // namespace

// ---- Full-screen ----

platform::MaxFullScreenEvents& Max_FSAccessAPIBase::Events() const { return Sdk().FullScreenEvents(format_); }

// The event name is captured as a view; the callers pass literals, so its text outlives the log
// call.
void Max_FSAccessAPIBase::LogSub(std::string_view title, std::string_view event) const {
  FDS::Log(kLayer, module_, title, [this, event] {
    return "MAX.Callbacks." + std::string(platform::MaxFormatName(format_)) + "." + std::string(event) + " +=";
  });
}

// No earlier subscription is looked for here or in the other Sub methods: subscribing twice adds
// two handlers, and one event would then be handled twice.
void Max_FSAccessAPIBase::SubLoaded(AdHandler handler) {
  LogSub("Sub.Loaded", "OnAdLoadedEvent");
  Events().OnAdLoadedEvent.Add(std::move(handler));
}

void Max_FSAccessAPIBase::SubLoadFailed(ErrorHandler handler) {
  LogSub("Sub.LoadFailed", "OnAdLoadFailedEvent");
  Events().OnAdLoadFailedEvent.Add(std::move(handler));
}

void Max_FSAccessAPIBase::SubDisplayed(AdHandler handler) {
  LogSub("Sub.Displayed", "OnAdDisplayedEvent");
  Events().OnAdDisplayedEvent.Add(std::move(handler));
}

void Max_FSAccessAPIBase::SubClicked(AdHandler handler) {
  LogSub("Sub.Clicked", "OnAdClickedEvent");
  Events().OnAdClickedEvent.Add(std::move(handler));
}

void Max_FSAccessAPIBase::SubRevenuePaid(AdHandler handler) {
  LogSub("Sub.Paid", "OnAdRevenuePaidEvent");
  Events().OnAdRevenuePaidEvent.Add(std::move(handler));
}

void Max_FSAccessAPIBase::SubHidden(AdHandler handler) {
  LogSub("Sub.Hidden", "OnAdHiddenEvent");
  Events().OnAdHiddenEvent.Add(std::move(handler));
}

void Max_FSAccessAPIBase::SubDisplayFailed(DisplayFailedHandler handler) {
  LogSub("Sub.DisplayFailed", "OnAdDisplayFailedEvent");
  Events().OnAdDisplayFailedEvent.Add(std::move(handler));
}

void Max_FSAccessAPIBase::SubReceivedReward(RewardHandler handler) {
  // Returns before the log line too, so the log names only subscriptions that were made. The
  // caller is not told that its handler was dropped.
  if (format_ != platform::MaxFullScreenFormat::Rewarded) return;
  LogSub("Sub.Reward", "OnAdReceivedRewardEvent");
  Events().OnAdReceivedRewardEvent.Add(std::move(handler));
}

void Max_FSAccessAPIBase::RequestAd(const std::string& id) {
  FDS::Log(kLayer, module_, "SDK.Load", [&id] { return "id=" + id; });
  Sdk().LoadAd(format_, id);
}

bool Max_FSAccessAPIBase::GetAdReady(const std::string& id) { return Sdk().IsAdReady(format_, id); }

void Max_FSAccessAPIBase::Show(const std::string& id) {
  FDS::Log(kLayer, module_, "SDK.Show", [&id] { return "id=" + id; });
  Sdk().ShowAd(format_, id, std::string(), std::string());
}

// ---- Views ----

platform::MaxViewEvents& Max_RectAccessAPIBase::Events() const { return Sdk().ViewEvents(format_); }

// Callers capture their locals by reference, so a message has to be built before this call returns
// and must not be kept for later.
void Max_RectAccessAPIBase::LogCall(MessageFactory message) const { FDS::Log(kLayer, module_, "Call", message); }

void Max_RectAccessAPIBase::ShowAd(const std::string& id) {
  // The stored word completes the SDK call's name in the log: "Banner" gives MAX.ShowBanner.
  LogCall([&] { return "MAX.Show" + word_ + " id=" + id; });
  Sdk().ShowView(format_, id);
}

void Max_RectAccessAPIBase::HideAd(const std::string& id) {
  LogCall([&] { return "MAX.Hide" + word_ + " id=" + id; });
  Sdk().HideView(format_, id);
}

void Max_RectAccessAPIBase::DestroyAd(const std::string& id) {
  LogCall([&] { return "MAX.Destroy" + word_ + " id=" + id; });
  Sdk().DestroyView(format_, id);
}

void Max_RectAccessAPIBase::UpdatePosition(const std::string& id, float x, float y) {
  // The number format shapes only the log text; the SDK gets x and y as they came in.
  LogCall([&] { return Format("MAX.Update{0}Position id={1} x={2:0.##} y={3:0.##}", word_, id, x, y); });
  Sdk().UpdateViewPosition(format_, id, x, y);
}

void Max_RectAccessAPIBase::UpdatePosition(const std::string& id, int position) {
  LogCall([&] {
    return Format("MAX.Update{0}Position id={1} preset={2}", word_, id, platform::MaxViewPositionName(position));
  });
  Sdk().UpdateViewPosition(format_, id, position);
}

// Unlike the full-screen subscriptions, those of views write no log line.
void Max_RectAccessAPIBase::SubLoaded(AdHandler handler) { Events().OnAdLoadedEvent.Add(std::move(handler)); }
void Max_RectAccessAPIBase::SubLoadFailed(ErrorHandler handler) { Events().OnAdLoadFailedEvent.Add(std::move(handler)); }
void Max_RectAccessAPIBase::SubClicked(AdHandler handler) { Events().OnAdClickedEvent.Add(std::move(handler)); }
void Max_RectAccessAPIBase::SubRevenuePaid(AdHandler handler) { Events().OnAdRevenuePaidEvent.Add(std::move(handler)); }

// The positions count row by row from the top left: 0 to 2 are the top row, 6 to 8 the bottom row.
// The middle row, 3 to 5, is never returned, and a placement without its own case, such as
// FullBottom, becomes 7, bottom-centre.
int Max_BNAccessAPI::PresetOf(MaxRectPlacement placement) {
  switch (placement) {
    case MaxRectPlacement::FullTop: return 1;
    case MaxRectPlacement::TopLeft: return 0;
    case MaxRectPlacement::TopRight: return 2;
    case MaxRectPlacement::BottomLeft: return 6;
    case MaxRectPlacement::BottomRight: return 8;
    default: return 7;
  }
}

void Max_BNAccessAPI::RequestAd(const std::string& id, MaxRectPlacement placement) {
  const int position = PresetOf(placement);
  LogCall([&] {
    return Format("MAX.CreateBanner id={0} placement={1} pos={2}", id, ToString(placement),
                  platform::MaxViewPositionName(position));
  });
  // Creation comes first because the hide and the colour call address the banner by its id.
  Sdk().CreateView(ViewFormat(), id, position);
  LogCall([&] { return "MAX.HideBanner id=" + id + " (hide immediately after create)"; });
  Sdk().HideView(ViewFormat(), id);
  LogCall([&] { return "MAX.SetBannerBackgroundColor id=" + id; });
  // All four channels at 1 make an opaque white.
  Sdk().SetBannerBackgroundColor(id, 1, 1, 1, 1);
}

engine::Vector2 Max_BNAccessAPI::GetSize(const std::string& id) {
  const engine::Rect layout = Sdk().GetBannerLayout(id);
  // Only the extent is kept; the position in the layout is dropped.
  return engine::Vector2(layout.width, layout.height);
}

void Max_MrecAccessAPI::RequestAd(const std::string& id) {
  LogCall([&] { return "MAX.CreateMRec id=" + id; });
  // The same bottom-centre position that PresetOf falls back to; an MREC has no choice of slot
  // here.
  Sdk().CreateView(ViewFormat(), id, 7);
  LogCall([&] { return "MAX.HideMRec id=" + id + " (hide immediately after create)"; });
  Sdk().HideView(ViewFormat(), id);
}

// The id is ignored because the size is the same for each MREC: at a density of 2 it is 600 x 500
// pixels, at 3 it is 900 x 750. The density is read on each call and not stored.
engine::Vector2 Max_MrecAccessAPI::GetSize(const std::string&) {
  const float d = Sdk().GetScreenDensity();
  return engine::Vector2(300.f * d, 250.f * d);
}

}  // namespace tarn
