/*
 * Drives one AdMob rectangle ad, a banner or an MREC, from creation to destruction. The controller
 * answers its shared base class and passes the view work to a logic object, made in
 * MediationSetup, that holds the SDK view. Requests go down through that object to the SDK;
 * results come back on SDK threads, are copied, posted to the main thread and handed to the
 * controller's event methods. A generation number ties each posted result to the view it came
 * from, so an old view cannot report for a newer one. Positions arrive as presets or as engine
 * screen points, and the latter become dp counted from the top left.
 */
#include "framework/ads/mediation/admob/admob_rect_group_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/text/format.h"
#include "framework/ads/mediation/admob/admob_fs_group_controller.h"
#include "framework/ads/mediation/admob/admob_mediation_manager.h"
#include "framework/ads/mediation/base/view_placement.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/common/master.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;
// Steps of the group itself are logged under kModule; direct SDK calls and SDK events go under
// kApiModule, so the two can be told apart on the log.
constexpr Module kModule = Module::rect_group;
constexpr Module kApiModule = Module::admob_api_bn;
// Cap on the response text that OnLoaded passes on, which can otherwise run long.
constexpr int kResponseTextMax = 180;
// The code of a load failure that came without an error.
constexpr std::int32_t kNoErrorCode = -1;


// Writes two decimals, so (12.5, 3) reads "(12.50, 3.00)".
std::string Vec(engine::Vector2 v) { return Format("({0:0.00}, {1:0.00})", v.x, v.y); }

}  // namespace

// ---- Controller ----

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
Admob_RectGroupController<TInfo>::Admob_RectGroupController(TInfo info, std::string format, std::string groupName,
                                                            std::string mediation)
    : Rect_GroupControllerBase<TInfo>(std::move(info), std::move(format), std::move(groupName), std::move(mediation)) {}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
Admob_RectGroupController<TInfo>::~Admob_RectGroupController() = default;

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
void Admob_RectGroupController<TInfo>::MediationSetup() {
  // Base members need this-> throughout, because the base class depends on TInfo and the compiler
  // does not search it for plain names.
  auto scope = FDS::Flow(kLayer, kModule, this->Title("Setup "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id(); });
  // A repeated setup keeps the existing logic, and with it the live view and its generation count.
  if (!admobLogic_) admobLogic_ = std::make_unique<Logic>(*this);
  FDS::Log(kLayer, kModule, this->Title("Result "), [this] { return Format("logicCreated={0}", admobLogic_ != nullptr); });
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
bool Admob_RectGroupController<TInfo>::API_MayRequestAds() const {
  // The consent answer belongs to the whole process, so a refusal holds for every banner and MREC
  // group alike.
  return Admob_MediationManager::MayRequestAds();
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
void Admob_RectGroupController<TInfo>::API_RequestAd() {
  // Before MediationSetup there is no logic object, and this and the three calls below do nothing,
  // without a log line. The position updates warn instead.
  if (admobLogic_) admobLogic_->CreateAndLoad();
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
void Admob_RectGroupController<TInfo>::API_Show() {
  if (admobLogic_) admobLogic_->ShowAd();
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
void Admob_RectGroupController<TInfo>::API_Hide() {
  if (admobLogic_) admobLogic_->HideAd();
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
void Admob_RectGroupController<TInfo>::API_DestroyAd() {
  if (admobLogic_) admobLogic_->DestroyAd();
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
engine::Vector2 Admob_RectGroupController<TInfo>::Rect_GetSize() const {
  return admobLogic_ ? admobLogic_->GetSizeWorld() : engine::Vector2();
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
void Admob_RectGroupController<TInfo>::Rect_UpdatePos(std::int32_t position) {
  if (!admobLogic_) {
    FDS::Warn(kLayer, kModule, this->Title("Guard "), [] { return std::string("UpdatePos(preset) logic_null=true"); });
    return;
  }
  // The position travels through the shared base as a plain integer and becomes the SDK's preset
  // again here.
  admobLogic_->UpdatePos(static_cast<platform::AdPosition>(position));
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
void Admob_RectGroupController<TInfo>::Rect_UpdatePos(engine::GameObject* target, engine::Camera* camera) {
  if (!admobLogic_) {
    FDS::Warn(kLayer, kModule, this->Title("Guard "), [] { return std::string("UpdatePos(anchor) logic_null=true"); });
    return;
  }
  admobLogic_->UpdatePos(target, camera);
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
std::string Admob_RectGroupController<TInfo>::ResolveRequestTrackingTarget() const {
  // Only banners have a slot to report; an MREC gives an empty target.
  if (this->GetTrackingAdType() != GroupAdType::Banner) return {};
  // View slots are banner slots plus one, so the range is checked first and one is taken off
  // again: FullBottom, the first banner view slot, becomes banner slot 0. A value outside
  // FullBottom to BottomRight gives an empty target.
  const auto slot = static_cast<std::int32_t>(this->Info().Placement());
  if (slot < static_cast<std::int32_t>(AdmobRectPlacement::FullBottom) ||
      slot > static_cast<std::int32_t>(AdmobRectPlacement::BottomRight))
    return {};
  return std::string(NetTrackingSystem::BannerPlacementToken(static_cast<BannerPlacement>(slot - 1)));
}

template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
std::string Admob_RectGroupController<TInfo>::GetDebugInfo() const {
  std::string s = Rect_GroupControllerBase<TInfo>::GetDebugInfo();
  s += "\n=== Admob Rect Extra ===";
  s += Format("\nlogicCreated: {0}", admobLogic_ != nullptr);
  // The view details exist only once setup has run; until then the text ends with logicCreated.
  if (admobLogic_) {
    s += Format("\nviewCreated: {0}", admobLogic_->HasView());
    s += "\nplacement: " + std::string(ToString(admobLogic_->Placement()));
    s += "\nsizeWorld(px): " + Vec(admobLogic_->GetSizeWorld());
    s += "\nsizeDp: " + Vec(admobLogic_->GetSizeDp());
    s += "\nresp: " + admobLogic_->GetResponseInfoShort();
  }
  return s;
}

// ---- Logic ----

template <class TInfo>
Admob_RectLogic<TInfo>::Admob_RectLogic(Controller& core)
    : core(core), idKey(core.Id()), placement(core.Info().Placement()) {}

// Reports one refusal twice: as a message for the controller and as a short key on the flow log.
// It returns nothing, which lets callers leave with "return Guard(...)" in a single statement.
template <class TInfo>
void Admob_RectLogic<TInfo>::Guard(std::string_view message, std::string_view guard) const {
  core.Message([message] { return std::string(message); }, LogLevel::Warning);
  FDS::Warn(kLayer, kModule, core.Title("Guard "), [guard] { return std::string(guard); });
}

template <class TInfo>
float Admob_RectLogic<TInfo>::Density() {
  const float density = Master::GetScreenDensity();
  // The result is used as a divisor, so a density of zero or less is replaced by 1, which treats
  // pixels as dp.
  return density > 0 ? density : 1.f;
}

template <class TInfo>
platform::AdSize Admob_RectLogic<TInfo>::ResolveAdSize() const {
  switch (placement) {
    case AdmobRectPlacement::Mrec: return platform::AdSize::MediumRectangle();
    case AdmobRectPlacement::FullBottom:
    case AdmobRectPlacement::FullTop:
      // The full-width slots take an adaptive size, whose height the SDK picks for the device and
      // its current orientation, so their height is known only from the view itself.
      return platform::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(platform::AdSize::FullWidth);
    // Reached by the four corner slots, which use the standard 320x50 banner.
    default: return platform::AdSize::Banner();
  }
}

template <class TInfo>
platform::AdPosition Admob_RectLogic<TInfo>::ResolveAdPosition() const {
  switch (placement) {
    // An MREC starts in the bottom right corner and stays there until an UpdatePos moves it.
    case AdmobRectPlacement::Mrec: return platform::AdPosition::BottomRight;
    case AdmobRectPlacement::FullBottom: return platform::AdPosition::Bottom;
    case AdmobRectPlacement::FullTop: return platform::AdPosition::Top;
    case AdmobRectPlacement::TopLeft: return platform::AdPosition::TopLeft;
    case AdmobRectPlacement::TopRight: return platform::AdPosition::TopRight;
    case AdmobRectPlacement::BottomLeft: return platform::AdPosition::BottomLeft;
    case AdmobRectPlacement::BottomRight: return platform::AdPosition::BottomRight;
  }
  // Reached only by a value that matches none of the cases above; it is placed like a full-bottom
  // banner.
  return platform::AdPosition::Bottom;
}

template <class TInfo>
void Admob_RectLogic<TInfo>::CreateAndLoad() {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("SDK.CreateAndLoad "),
                         [this] { return "adtype=" + core.Adtype() + " id=" + idKey; });
  // One view at a time: a second request while a view exists is refused, and DestroyAd has to come
  // first. Replacing the view here would leave the old one on screen with nobody holding it.
  if (adView) return Guard("CreateAndLoad skip. AdView already created", "view_exists=true");
  if (idKey.empty()) return Guard("CreateAndLoad fail. idKey empty", "id_empty=true");
  core.Message([] { return std::string("CreateAndLoad"); }, LogLevel::Info);
  const platform::AdSize size = ResolveAdSize();
  const platform::AdPosition position = ResolveAdPosition();
  FDS::Log(kLayer, kApiModule, core.Title("Call "), [&] {
    return Format("new AdView placement={0} pos={1}", ToString(placement), platform::AdPositionName(position));
  });
  adView = platform::Sdks::GoogleMobileAds().CreateBannerView(idKey, size, position);
  if (!adView) return;
  // Has to come before ListenToBnAdEvents, which copies the number into the callbacks. Subscribing
  // first would stamp them with the previous value, and every event of the new view would be
  // dropped as stale.
  ++viewGeneration_;
  FDS::Log(kLayer, kApiModule, core.Title("Call "), [] { return std::string("AdView.Hide()"); });
  // An SDK banner appears by itself once it has loaded, so it is hidden before the load begins and
  // stays so until ShowAd.
  adView->Hide();
  // Subscribed before LoadAd, so that even an immediate answer finds its listener.
  ListenToBnAdEvents(*adView);
  FDS::Log(kLayer, kApiModule, core.Title("Call "), [] { return std::string("AdView.LoadAd()"); });
  adView->LoadAd(platform::AdRequest{});
}

template <class TInfo>
void Admob_RectLogic<TInfo>::ListenToBnAdEvents(platform::BannerView& view) {
  // The weak reference lets the group be destroyed while a step waits in the queue; the step then
  // finds nothing and ends.
  engine::WeakRef<Controller> group(&core);
  // Copied now, not read when the step runs: the copy names the view that raised the event, while
  // viewGeneration_ by then names the current one.
  const std::uint64_t generation = viewGeneration_;
  // Each runs on the SDK's thread: copy, then post.
  const auto post = [group, generation](auto step) {
    // The group is looked up inside the queued step, on the main thread, because it may vanish
    // between posting and running. The lambda is mutable so that a step can move its strings out;
    // each runs once.
    MainThreadDispatcher::EnqueueCallback([group, generation, step = std::move(step)]() mutable {
      Controller* c = group.get();
      if (c && c->admobLogic_) step(*c->admobLogic_, generation);
    });
  };
  view.OnBannerAdLoaded.Add([post] { post([](Admob_RectLogic& logic, std::uint64_t g) { logic.OnLoaded(g); }); });
  // Code and text are copied out within the callback, so the queued step holds no pointer into the
  // SDK's error object. Without an error both stay empty, and OnLoadFailed fills in defaults.
  view.OnBannerAdLoadFailed.Add([post](const platform::LoadAdError* error) {
    std::optional<std::int32_t> code;
    std::optional<std::string> text;
    if (error) {
      code = error->GetCode();
      text = error->ToString();
    }
    post([code, text = std::move(text)](Admob_RectLogic& logic, std::uint64_t g) mutable {
      logic.OnLoadFailed(g, code, std::move(text));
    });
  });
  view.OnAdPaid.Add([post](const platform::AdValue* value) {
    std::optional<std::int64_t> micros;
    // Used when the payment event brings no value; micros stays empty then, so OnPaid can tell "no
    // value" from a payment of zero.
    std::string currency = "USD";
    if (value) {
      micros = value->Value;
      currency = value->CurrencyCode;
    }
    post([micros, currency = std::move(currency)](Admob_RectLogic& logic, std::uint64_t g) mutable {
      logic.OnPaid(g, micros, std::move(currency));
    });
  });
  view.OnAdClicked.Add([post] { post([](Admob_RectLogic& logic, std::uint64_t g) { logic.OnClicked(g); }); });
}

// The source is the class name of the mediation adapter that filled the ad. A missing view, a
// missing response and an exception from the SDK all give an empty name, so tracking details
// cannot stop an event from being reported.
template <class TInfo>
std::string Admob_RectLogic<TInfo>::AdSource() const {
  if (!adView) return {};
  try {
    const std::optional<platform::ResponseInfo> info = adView->GetResponseInfo();
    return info ? info->GetMediationAdapterClassName() : std::string();
  } catch (...) {
    return {};
  }
}

template <class TInfo>
void Admob_RectLogic<TInfo>::OnLoaded(std::uint64_t generation) {
  // Drops events of an earlier view. Example: the first view has generation 1, DestroyAd raises it
  // to 2 and the next view gets 3; a late event carrying 1 matches neither and ends here. The
  // other event methods open with the same test.
  if (generation != viewGeneration_ || !adView) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.Loaded "),
                            [this] { return "adtype=" + core.Adtype() + " id=" + idKey; });
  std::string text;
  // The response text is extra information: if reading it throws, the load is still reported, with
  // an empty text.
  try {
    if (const std::optional<platform::ResponseInfo> info = adView->GetResponseInfo()) text = info->ToString();
  } catch (...) {
    text.clear();
  }
  core.OnAdLoadedEvent(Trunc(text, kResponseTextMax), AdSource());
}

template <class TInfo>
void Admob_RectLogic<TInfo>::OnLoadFailed(std::uint64_t generation, std::optional<std::int32_t> code,
                                          std::optional<std::string> text) {
  if (generation != viewGeneration_ || !adView) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.LoadFailed "),
                            [this] { return "adtype=" + core.Adtype() + " id=" + idKey; });
  // A failure without an error object still reaches the controller, as code -1 with a fixed text,
  // so the load does not stay open.
  core.OnAdLoadFailedEvent(code.value_or(kNoErrorCode), text ? std::move(*text) : std::string("AdLoadFailed_ErrorNull"));
}

template <class TInfo>
void Admob_RectLogic<TInfo>::OnPaid(std::uint64_t generation, std::optional<std::int64_t> valueMicros,
                                    std::string currencyCode) {
  if (generation != viewGeneration_ || !adView) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.Paid "),
                            [this] { return "adtype=" + core.Adtype() + " id=" + idKey; });
  // A payment without a value is still reported, with revenue 0 in USD.
  const double revenue = valueMicros ? AdmobMicrosToRevenue(*valueMicros) : 0.0;
  core.OnAdRevenuePaidEvent(revenue, valueMicros ? std::move(currencyCode) : std::string("USD"), AdSource());
}

template <class TInfo>
void Admob_RectLogic<TInfo>::OnClicked(std::uint64_t generation) {
  if (generation != viewGeneration_ || !adView) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.Clicked "),
                            [this] { return "adtype=" + core.Adtype() + " id=" + idKey; });
  core.OnAdClickedEvent(AdSource());
}

template <class TInfo>
void Admob_RectLogic<TInfo>::ShowAd() {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("SDK.Show "),
                         [this] { return Format("adtype={0} hasView={1}", core.Adtype(), adView != nullptr); });
  // Showing does not create a view: without an earlier CreateAndLoad this only warns.
  if (!adView) return Guard("ShowAd fail. View null", "view_null=true");
  FDS::Log(kLayer, kApiModule, core.Title("Call "), [] { return std::string("AdView.Show()"); });
  adView->Show();
}

template <class TInfo>
void Admob_RectLogic<TInfo>::HideAd() {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("SDK.Hide "),
                         [this] { return Format("adtype={0} hasView={1}", core.Adtype(), adView != nullptr); });
  if (!adView) return Guard("HideAd fail. View null", "view_null=true");
  FDS::Log(kLayer, kApiModule, core.Title("Call "), [] { return std::string("AdView.Hide()"); });
  adView->Hide();
}

template <class TInfo>
void Admob_RectLogic<TInfo>::DestroyAd() {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("SDK.Destroy "),
                         [this] { return Format("adtype={0} hasView={1}", core.Adtype(), adView != nullptr); });
  if (!adView) return Guard("DestroyAd skip. View null", "view_null=true");
  core.Message([] { return std::string("DestroyAd"); }, LogLevel::Info);
  FDS::Log(kLayer, kApiModule, core.Title("Call "), [] { return std::string("AdView.Destroy()"); });
  // The view moves to a local before the SDK is called, so anything that looks at adView during
  // Destroy already sees none, while the local keeps the object alive until the method ends.
  std::shared_ptr<platform::BannerView> view = std::move(adView);
  adView = nullptr;
  // A late callback of this view must not reach the next one.
  ++viewGeneration_;
  // An exception from the SDK is dropped here. The view is already detached and the generation
  // raised, so a new CreateAndLoad can follow either way.
  try {
    view->Destroy();
  } catch (...) {
  }
}

template <class TInfo>
engine::Vector2 Admob_RectLogic<TInfo>::GetSizeWorld() const {
  if (!adView) return {};
  // These are device pixels as the SDK reports them; without a view the result is the default
  // vector.
  return engine::Vector2(adView->GetWidthInPixels(), adView->GetHeightInPixels());
}

template <class TInfo>
engine::Vector2 Admob_RectLogic<TInfo>::GetSizeDp() const {
  if (!adView) return {};
  // Pixels divided by density give dp: a view 640 pixels wide at density 2 is 320 dp wide.
  const float d = Density();
  return engine::Vector2(adView->GetWidthInPixels() / d, adView->GetHeightInPixels() / d);
}

template <class TInfo>
void Admob_RectLogic<TInfo>::UpdatePos(platform::AdPosition position) {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("SDK.UpdatePos(preset) "), [&] {
    return Format("adtype={0} loaded={1} hasView={2} pos={3}", core.Adtype(), core.IsLoaded(), adView != nullptr,
                  platform::AdPositionName(position));
  });
  // Moving needs a loaded ad as well as a view; an earlier request is refused and not remembered,
  // so the caller has to repeat it after the load.
  if (!adView || !core.IsLoaded())
    return Guard("UpdatePos fail. View null or Ad not ready", "view_null_or_not_loaded=true");
  FDS::Log(kLayer, kApiModule, core.Title("Call "),
           [&] { return Format("AdView.SetPosition({0})", platform::AdPositionName(position)); });
  adView->SetPosition(position);
  core.Message([&] { return Format("UpdatePos | adPosition={0}", platform::AdPositionName(position)); },
               LogLevel::Info);
}

template <class TInfo>
void Admob_RectLogic<TInfo>::UpdatePos(engine::GameObject* target, engine::Camera* camera) {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("SDK.UpdatePos(anchor) "), [&] {
    return Format("adtype={0} loaded={1} hasView={2} target={3} camera={4}", core.Adtype(), core.IsLoaded(),
                  adView != nullptr, target != nullptr, camera != nullptr);
  });
  if (!adView || !core.IsLoaded())
    return Guard("UpdatePos fail. View null or Ad not ready", "view_null_or_not_loaded=true");
  // Has to come before the next line, which dereferences the target. The camera is passed on as it
  // is, null or not.
  if (ViewTargetMissing(target)) return Guard("UpdatePos fail. Target object null", "target_null=true");
  const engine::Vector2 screen = ViewTargetScreenPoint(*target, camera);
  const engine::Vector2 dp = ConvertScreenPosToDpTopLeft(screen.x, screen.y);
  // The SDK takes whole dp, so the fraction is cut off: 50.9 becomes 50. The message below still
  // shows the exact value.
  const int x = static_cast<int>(dp.x);
  const int y = static_cast<int>(dp.y);
  FDS::Log(kLayer, kApiModule, core.Title("Call "), [x, y] { return Format("AdView.SetPosition(xDp={0}, yDp={1})", x, y); });
  adView->SetPosition(x, y);
  core.Message([&] { return "UpdatePos | dp=" + Vec(dp); }, LogLevel::Info);
}

template <class TInfo>
engine::Vector2 Admob_RectLogic<TInfo>::ConvertScreenPosToDpTopLeft(float screenX, float screenY) const {
  // Engine screen points count y upwards from the bottom edge, the SDK counts downwards from the
  // top, so y is flipped before the division. On a screen 2000 pixels high at density 2, the point
  // (400, 500) becomes (200, 750) dp.
  const float d = Density();
  float x = screenX / d;
  float y = (static_cast<float>(engine::Screen::height()) - screenY) / d;
  // Shifts by half of the 300x250 MREC, so that it is centred on the point: (200, 750) becomes
  // (50, 625). Other slots use the point as the view's top-left corner.
  if (placement == AdmobRectPlacement::Mrec) {
    x -= 150.f;
    y -= 125.f;
  }
  return engine::Vector2(x, y);
}

template <class TInfo>
engine::Vector2 Admob_RectLogic<TInfo>::ClampDpInSafeArea(engine::Vector2 topLeftDp, engine::Vector2 adSizeDp) const {
  const float d = Density();
  const engine::Rect safe = engine::Screen::safeArea();
  const float h = static_cast<float>(engine::Screen::height());
  // A view larger than the safe area keeps its top-left corner on the area's top-left edge.
  const auto clamp = [](float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); };
  const float minX = safe.xMin() / d, maxX = safe.xMax() / d - adSizeDp.x;
  const float minY = (h - safe.yMax()) / d, maxY = (h - safe.yMin()) / d - adSizeDp.y;
  return engine::Vector2(clamp(topLeftDp.x, minX, maxX), clamp(topLeftDp.y, minY, maxY));
}

template <class TInfo>
engine::Vector2 Admob_RectLogic<TInfo>::GetAdSizeDpFallback() const {
  switch (placement) {
    case AdmobRectPlacement::Mrec: return engine::Vector2(300, 250);
    case AdmobRectPlacement::TopLeft:
    case AdmobRectPlacement::TopRight:
    case AdmobRectPlacement::BottomLeft:
    case AdmobRectPlacement::BottomRight: return engine::Vector2(320, 50);
    default: return engine::Vector2(0, 0);
  }
}

template <class TInfo>
std::string Admob_RectLogic<TInfo>::GetResponseInfoShort() const {
  if (!adView) return "(null view)";
  // Runs for the debug text only, so an exception from the SDK gives an empty string and the rest
  // of the text still appears.
  try {
    const std::optional<platform::ResponseInfo> info = adView->GetResponseInfo();
    if (!info) return "(null response)";
    return "adapter=" + Trunc(info->GetMediationAdapterClassName(), 40) + " respId=" + Trunc(info->GetResponseId(), 24);
  } catch (...) {
    return {};
  }
}

template <class TInfo>
std::string Admob_RectLogic<TInfo>::Trunc(std::string_view text, int maxLength) {
  // The length is tested for zero or less before the cast below, where a negative number would
  // turn into a huge limit.
  if (text.empty() || maxLength <= 0) return {};
  // Cuts without adding a mark: "abcdef" with a limit of 4 gives "abcd".
  if (text.size() > static_cast<std::size_t>(maxLength)) return std::string(text.substr(0, static_cast<std::size_t>(maxLength)));
  return std::string(text);
}

// The template bodies live in this source file, so other files can link only against the versions
// named here. A further info type needs its own pair of lines, one for the controller and one for
// the logic.
template class Admob_RectGroupController<Admob_BNInfo>;
template class Admob_RectGroupController<Admob_MrecInfo>;
template class Admob_RectLogic<Admob_BNInfo>;
template class Admob_RectLogic<Admob_MrecInfo>;

}  // namespace tarn
