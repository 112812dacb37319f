/*
 * Builds the AdMob ad groups from the configuration and runs the SDK's start-up for the process.
 * The constructor fills the app-open, rewarded, interstitial, banner and MREC groups, and the
 * lookups return pointers to groups that the manager keeps owning. InitMediation goes through
 * consent to SDK initialisation, each step continuing in the callback of the one before, possibly
 * on another thread. Its progress lives in state shared by the whole process, not in the manager,
 * so the static queries need no instance. A refused consent also ends the start-up, but from then
 * on MayRequestAds returns false.
 */
#include "framework/ads/mediation/admob/admob_mediation_manager.h"

#include <atomic>
#include <memory>
#include <utility>

#include "engine/core/statics.h"
#include "engine/text/format.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/mediation/admob/admob_test_devices.h"
#include "framework/ads/mediation/admob/google_mobile_ads_consent_controller.h"
#include "framework/ads/mediation/base/group_lookup.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::adcore;
constexpr Module kModule = Module::med_admob;
constexpr std::string_view kInit = Admob_MediationManager::TITLE_INIT;

// The SDK initialisation state: never started, in progress, done.
enum SdkInitState : int { kAbsent = 0, kInProgress = 1, kDone = 2 };

// The per-process start-up state. The flags are written on the consent platform's and the SDK's
// threads and read on the main thread, hence atomics.
struct StartState {
  // Set when a start-up begins, so that a second call is skipped; cleared when the SDK reports a
  // null status, which lets a later call try again.
  std::atomic<bool> isCallInit{false};
  // Means that the start-up has ended, not that the SDK runs: it is set after a refused consent
  // too.
  std::atomic<bool> isInitComplete{false};
  // Holds an SdkInitState value. It goes from absent to in progress to done, or back to absent
  // when the SDK reports a null status.
  std::atomic<int> isInitialized{kAbsent};
  // Set only when consent does not allow requests, and cleared only by the statics reset.
  std::atomic<bool> adsRefused{false};
  std::atomic<bool> refusalLogged{false};
  // Main thread only; the callbacks hold their own reference.
  std::shared_ptr<GoogleMobileAdsConsentController> consentController;
};

// The state is created on first use and never deleted, so a late SDK callback still finds it. The
// reset hook is registered in the same one-time initialiser and clears the fields in place, so
// references to the state stay valid.
StartState& S() {
  static StartState* state = [] {
    auto* s = new StartState();
    engine::Statics::OnReset("tarn.admob_mediation_manager", [] {
      StartState& st = S();
      st.isCallInit = false;
      st.isInitComplete = false;
      st.isInitialized = kAbsent;
      st.adsRefused = false;
      st.refusalLogged = false;
      st.consentController.reset();
    });
    return s;
  }();
  return *state;
}

// Asks for the SDK on each call and keeps no reference, so an SDK swapped in through
// platform::Sdks is picked up.
platform::IGoogleMobileAds& Sdk() { return platform::Sdks::GoogleMobileAds(); }

const std::string kMediation(Tarn_ConstValue::mediation_admob);

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Puts the separator before every item but the first: "a" and "b" with ", " give "a, b", and
    // an empty list gives an empty string.
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

// Runs before consent is gathered, so the request configuration is in place before the SDK is
// started. Without settings, or with the flag off, nothing is set here, and that includes the
// rating and the two age tags.
void SetupTestDeviceIfNeeded() {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  if (!settings || !settings->Admob_TestDevice()) {
    FDS::Log(kLayer, kModule, kInit, [] { return std::string("SetupTestDevice skip (Admob_TestDevice=false)"); });
    return;
  }
  const std::vector<std::string> ids = AdmobTestDevices::GetAutoTestDeviceIds(true);
  platform::RequestConfiguration configuration;
  configuration.TestDeviceIds = ids;
  configuration.MaxAdContentRating = platform::MaxAdContentRating::T;
  configuration.TagForChildDirectedTreatment = platform::TagForChildDirectedTreatment::Unspecified;
  configuration.TagForUnderAgeOfConsent = platform::TagForUnderAgeOfConsent::False;
  FDS::Log(kLayer, kModule, kInit, [] { return std::string("SetupTestDevice"); }, [&](FlowLogDetail& d) {
    d.AddKV("count", ids.size())
        .AddKV("ids", Join(ids, ", "))
        .AddKV("simulator", AdmobTestDevices::kSimulator)
        .AddKV("rating", platform::MaxAdContentRatingName(configuration.MaxAdContentRating));
  });
  Sdk().SetRequestConfiguration(configuration);
}

// Starts the SDK unless it is started or starting; onInitialized runs once it is (at once when it
// already is). Runs on whichever thread the consent answer came on.
void InitializeGoogleMobileAds(std::function<void()> onInitialized) {
  int state = S().isInitialized.load();
  for (;;) {
    if (state == kDone) {
      FDS::Log(kLayer, kModule, kInit, [] { return std::string("MobileAds.Initialize skip (already initialized)"); });
      if (onInitialized) onInitialized();
      return;
    }
    if (state == kInProgress) {
      FDS::Warn(kLayer, kModule, kInit, [] { return std::string("MobileAds.Initialize already in progress"); });
      return;
    }
    // Only the thread that moves the state from absent to in progress leaves the loop and starts
    // the SDK. A failed exchange writes the current value into state, so the next pass sees what
    // another thread did: in progress or done returns above. The weak form may also fail with the
    // state still absent, and then the loop simply tries again.
    if (S().isInitialized.compare_exchange_weak(state, kInProgress)) break;
  }
  FDS::Log(kLayer, kModule, kInit, [] { return std::string("MobileAds.Initialize..."); });
  Sdk().Initialize([onInitialized = std::move(onInitialized)](const platform::InitializationStatus* status) {
    // SDK thread: the status is read here and not kept.
    if (!status) {
      FDS::Error(kLayer, kModule, kInit, [] { return std::string("MobileAds init failed (initstatus null)"); });
      // The SDK state goes back to absent before isCallInit is cleared. In the other order, a new
      // start-up could get past the isCallInit check and still find the SDK marked as in progress.
      // onInitialized does not run on this path, so isInitComplete stays false.
      S().isInitialized = kAbsent;
      S().isCallInit = false;
      return;
    }
    const auto& adapters = status->getAdapterStatusMap();
    // Skips the walk over the adapters when the verbose log is off.
    if (FDS::Verbose()) {
      for (const auto& [name, adapter] : adapters) {
        FDS::Log(kLayer, kModule, kInit, [] { return std::string("Adapter"); }, [&](FlowLogDetail& d) {
          d.AddKV("name", name).AddKV("state", platform::AdapterStateName(adapter.InitializationState));
        });
      }
    }
    // The count is copied, so the log lambda does not refer to the SDK's record.
    const std::size_t count = adapters.size();
    FDS::Log(kLayer, kModule, kInit, [count] { return Format("MobileAds initialization complete (adapters={0})", count); });
    // Marked done before the callback runs, so a nested call to this function takes the
    // already-initialized path.
    S().isInitialized = kDone;
    if (onInitialized) onInitialized();
  });
}

// Turns the consent answer into the end of the start-up or the start of the SDK. A null controller
// counts as a refusal, and a refusal still runs onComplete, so the caller is not left waiting.
void OnConsentDone(const std::shared_ptr<GoogleMobileAdsConsentController>& consent, std::function<void()> onComplete) {
  const bool canRequest = consent && consent->CanRequestAds();
  FDS::Log(kLayer, kModule, kInit, [canRequest] { return Format("Consent done -> CanRequestAds={0}", canRequest); });
  if (!canRequest) {
    S().adsRefused = true;  // before the start-up reads as complete, so no group starts loading
    S().isInitComplete = true;
    FDS::Warn(kLayer, kModule, kInit, [] { return std::string("complete (CannotRequestAds)"); });
    if (onComplete) onComplete();
    return;
  }
  InitializeGoogleMobileAds([onComplete = std::move(onComplete)] {
    // Set before onComplete, so that IsInitComplete already reads true inside it. Both run on the
    // thread that delivered the SDK's answer.
    S().isInitComplete = true;
    FDS::Log(kLayer, kModule, kInit, [] { return std::string("complete (SDK initialized)"); });
    if (onComplete) onComplete();
  });
}

}  // namespace

// Creates the groups from the configuration and leaves the process-wide start-up state alone;
// InitMediation is a separate call. App-open and rewarded get budget 0, which means unlimited
// shows.
Admob_MediationManager::Admob_MediationManager(const IAdmob_Configs& configs) {
  FDS::Log(kLayer, kModule, "Constructor", [] { return std::string("create groups"); }, [](FlowLogDetail& d) {
    d.AddKV("aoGroup", GroupName_Ao)
        .AddKV("rwGroup", GroupName_Rw)
        .AddKV("bnGroup", "admob_banner_full_bottom")
        .AddKV("mrecGroup", "admob_mrec");
  });
  FDS::Log(kLayer, kModule, TITLE_AO,
           [] { return std::string("create groupName=admob_appopen mediation=admob_sdk format=AppOpen"); });
  aoGroup_ = std::make_unique<Admob_AOGroupController>(configs.GetAdmobAOInfo(), std::string(Tarn_ConstValue::adtype_ao),
                                                       std::string(GroupName_Ao), kMediation, 0);
  FDS::Log(kLayer, kModule, TITLE_RW,
           [] { return std::string("create groupName=admob_rewarded mediation=admob_sdk format=Rewarded"); });
  rwGroup_ = std::make_unique<Admob_RWGroupController>(configs.GetAdmobRWInfo(), std::string(Tarn_ConstValue::adtype_rw),
                                                       std::string(GroupName_Rw), kMediation, 0);
  FA_Init(configs);
  BN_Init(configs);
  FDS::Log(kLayer, kModule, TITLE_MREC,
           [] { return std::string("create groupName=admob_mrec mediation=admob_sdk format=Mrec"); });
  mrecGroup_ = std::make_unique<Admob_MrecGroupController>(configs.GetAdmobMrecId(), std::string(Tarn_ConstValue::adtype_mrec),
                                                           std::string(GroupName_Mrec), kMediation);
}

std::string_view Admob_MediationManager::BannerGroupName(AdmobRectPlacement placement) {
  switch (placement) {
    case AdmobRectPlacement::FullTop: return "admob_banner_full_top";
    case AdmobRectPlacement::TopLeft: return "admob_banner_top_left";
    case AdmobRectPlacement::TopRight: return "admob_banner_top_right";
    case AdmobRectPlacement::BottomLeft: return "admob_banner_bottom_left";
    case AdmobRectPlacement::BottomRight: return "admob_banner_bottom_right";
    // Covers FullBottom and also any value outside the named placements.
    default: return "admob_banner_full_bottom";
  }
}

void Admob_MediationManager::BN_Init(const IAdmob_Configs& configs) {
  const std::vector<Admob_BNInfo> infos = configs.GetAdmobBNInfos();
  // Placements are numbered 1 to 6 and slots 0 to 5, so slot 0 holds placement 1 and slot 5 holds
  // placement 6. Each slot gets a group, configured or not.
  for (int i = 0; i < 6; ++i)
    bnGroups_[i] = CreateBannerGroup(infos, static_cast<AdmobRectPlacement>(i + 1));
}

// The first record for the placement wins, and later duplicates are ignored. A placement without a
// record gets one with an empty unit id, so its slot is still filled.
std::unique_ptr<Admob_BNGroupController> Admob_MediationManager::CreateBannerGroup(const std::vector<Admob_BNInfo>& infos,
                                                                                   AdmobRectPlacement placement) {
  const Admob_BNInfo* found = nullptr;
  for (const Admob_BNInfo& info : infos) {
    if (info.Placement() == placement) {
      found = &info;
      break;
    }
  }
  // Copies the record, because found points into the caller's const list; the copy can then be
  // moved into the group.
  Admob_BNInfo info = found ? *found : Admob_BNInfo("", placement);
  const std::string name(BannerGroupName(placement));
  FDS::Log(kLayer, kModule, TITLE_BN, [&] {
    return Format("create groupName={0} placement={1} mediation={2} format={3}", name,
                  ToString(placement),
                  kMediation, Tarn_ConstValue::adtype_bn);
  });
  return std::make_unique<Admob_BNGroupController>(std::move(info), std::string(Tarn_ConstValue::adtype_bn), name,
                                                   kMediation);
}

Admob_BNGroupController* Admob_MediationManager::GetBNGroup(BannerPlacement placement) const {
  return GetBNGroup(ToAdmobRectPlacement(placement));
}

Admob_BNGroupController* Admob_MediationManager::GetBNGroup(AdmobRectPlacement placement) const {
  const int slot = static_cast<int>(placement);
  // Guards the array index: 0 or 7 gives null, while 6 reads slot 5.
  if (slot < 1 || slot > 6) return nullptr;
  return bnGroups_[slot - 1].get();
}

AdmobRectPlacement Admob_MediationManager::ToAdmobRectPlacement(BannerPlacement placement) {
  const int value = static_cast<int>(placement);
  // Values 1 to 5 move up by one, so 5 becomes 6; every other value falls back to FullBottom.
  if (value >= 1 && value <= 5) return static_cast<AdmobRectPlacement>(value + 1);
  return AdmobRectPlacement::FullBottom;
}

// Destroys the groups it owns. The start-up state belongs to the process and stays as it is, so a
// new manager finds an earlier start-up already made.
Admob_MediationManager::~Admob_MediationManager() = default;

void Admob_MediationManager::FA_Init(const IAdmob_Configs& configs) {
  FDS::Log(kLayer, kModule, TITLE_FA, [] { return std::string("init"); },
           [](FlowLogDetail& d) { d.Add("build FA_Groups[] from configs.GetAdmobFAInfo()"); });
  std::vector<Admob_FAInfo> infos = configs.GetAdmobFAInfo();
  // Rebuilds the list from scratch; this destroys earlier groups, so pointers from FA_GetGroup do
  // not survive another call.
  faGroups_.clear();
  if (infos.empty()) {
    FDS::Warn(kLayer, kModule, TITLE_FA, [] { return std::string("infos empty -> FA_Groups=Empty"); });
    return;
  }
  faGroups_.reserve(infos.size());
  for (std::size_t i = 0; i < infos.size(); ++i) {
    Admob_FAInfo& info = infos[i];
    FDS::Log(kLayer, kModule, TITLE_FA,
             [&] { return Format("create[{0}] groupName={1} budget={2}", i, info.GroupName(), info.MaxShowCount()); },
             [&](FlowLogDetail& d) {
               d.AddKV("group", info.GroupName())
                   .AddKV("format", Tarn_ConstValue::adtype_fa)
                   .AddKV("mediation", kMediation)
                   .AddKV("preload", info.PreloadAd())
                   .AddKV("buffer", info.AdBufferSize())
                   .AddKV("unit", info.Id());
             });
    // The budget and the name are read out before the record is moved into the group, since a
    // moved-from record may no longer hold its name. The log above reads the record for the same
    // reason before the move.
    const std::int32_t budget = info.MaxShowCount();
    std::string groupName = info.GroupName();
    faGroups_.push_back(std::make_unique<Admob_FAGroupController>(
        std::move(info), std::string(Tarn_ConstValue::adtype_fa), std::move(groupName), kMediation, budget));
  }
  FDS::Log(kLayer, kModule, TITLE_FA, [this] { return Format("done count={0}", faGroups_.size()); });
}

IFSGroup* Admob_MediationManager::FA_GetGroup(std::string_view groupName) const {
  return FindGroupByName(faGroups_, groupName, kLayer, kModule, "FA_GetGroup", "FA_Groups empty -> return null");
}

// Starts consent and then the SDK, and returns before they need be finished; onComplete reports
// the end. It may run on the consent platform's or the SDK's thread, so it must not assume the
// main thread.
void Admob_MediationManager::InitMediation(std::function<void()> onComplete) {
  StartState& s = S();
  // A call made during or after a start-up does nothing more, and its onComplete is not run.
  if (s.isInitComplete || s.isCallInit) {
    FDS::Log(kLayer, kModule, kInit, [&s] {
      return Format("skip (IsInitComplete={0} IsCallInit={1})", s.isInitComplete.load(), s.isCallInit.load());
    });
    return;
  }
  // Set before the asynchronous work begins, so a second call while consent is still pending is
  // skipped.
  s.isCallInit = true;
  auto scope = FDS::Flow(kLayer, kModule, kInit, [] { return std::string("InitMediation"); });
  auto consent = std::make_shared<GoogleMobileAdsConsentController>();
  s.consentController = consent;
  Sdk().SetiOSAppPauseOnBackground(true);
  SetupTestDeviceIfNeeded();
  FDS::Log(kLayer, kModule, kInit, [] { return std::string("GatherConsent..."); });
  // The lambda is mutable because it moves onComplete on to the next step, which makes it good for
  // one run.
  consent->GatherConsent([consent, onComplete = std::move(onComplete)](std::optional<std::string> error) mutable {
    // A missing error and an empty one both count as success.
    if (!error || error->empty()) {
      const platform::ConsentStatus status = platform::Sdks::UserMessagingPlatform().ConsentStatus();
      FDS::Log(kLayer, kModule, kInit,
               [status] { return Format("Consent updated: {0}", platform::ConsentStatusName(status)); });
    } else {
      FDS::Warn(kLayer, kModule, kInit, [] { return std::string("GatherConsent error"); },
                [&error](FlowLogDetail& d) { d.AddKV("error", *error); });
    }
    // Reached after a consent error as well: the error is only logged, and CanRequestAds decides
    // whether the SDK starts.
    OnConsentDone(consent, std::move(onComplete));
  });
}

bool Admob_MediationManager::IsCallInit() { return S().isCallInit; }

bool Admob_MediationManager::IsInitComplete() { return S().isInitComplete; }

// True means only that consent has not been refused, so it is also true before the start-up has
// ended.
bool Admob_MediationManager::MayRequestAds() {
  StartState& s = S();
  if (!s.adsRefused) return true;
  // The exchange returns the old value, so just one caller sees false and logs, even if several
  // ask at once. Later refusals are silent until the statics reset.
  if (!s.refusalLogged.exchange(true)) {
    FDS::Warn(kLayer, kModule, "Consent",
              [] { return std::string("CannotRequestAds -> every load and show refused (NotReady)"); });
  }
  return false;
}

std::string Admob_MediationManager::GetDeviceId() { return AdmobTestDevices::GetDeviceId(); }

}  // namespace tarn
