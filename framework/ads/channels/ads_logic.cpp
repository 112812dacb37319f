/*
 * Runs the ads start-up and keeps the state shared by the ad code in one process-wide HubStatics,
 * reached through S(). Awake subscribes to the full-screen events and binds the facade, and Start
 * gives listed cores their early plugin start. InitAdsConfig then publishes a document, and
 * InitMediation chooses a core, hands it and the document's records to the channels, and starts
 * mediation. InitAdsConfig should come first: InitMediation acts once, and channels set up without
 * a document receive null records.
 */
#include "framework/ads/channels/ads_logic.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/text/numbers.h"
#include "engine/text/unicode.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/api/ads_core_default.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/channels/channel_texts.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::adslogic;

// The hub state that outlives any one hub object.
struct HubStatics {
  // Weak, so Ins() stops returning the hub once it is destroyed, although this state lives on.
  engine::WeakRef<AdsLogic> ins;
  bool isAlwaysTrackingRev = false;
  bool isTrackingTarnAdImpression = false;
  float lastTimeFSAd = 0;
  bool isCallInitMediation = false;
  // One entry per full-screen ad between its show and its close or show failure.
  std::vector<std::string> openFsAds;
  std::shared_ptr<const AdSystemConfigs> adsConfigIns;
  engine::WeakRef<AdCoreBase> adsCoreIns;
};

// The state is created on first use and never deleted, so it can still be read while other statics
// are being destroyed. A reset assigns a fresh value into the same object: the reference from S()
// stays valid, but pointers to things inside it, such as the document, may not.
HubStatics& S() {
  static HubStatics* s = [] {
    auto* state = new HubStatics();
    engine::Statics::OnReset("tarn.ads_logic", [] { S() = HubStatics(); });
    return state;
  }();
  return *s;
}

using channel_texts::TrueFalse;

// The ad a full-screen event is about. The group name is left out: a failure raised for a fallback
// source that threw does not carry it.
std::string OpenFsAdKey(const AdInfo& info) { return info.mediation + "|" + info.adtype + "|" + info.id; }

// Removes a single entry, so two open ads with the same key need two closing events before the
// list is empty. An unknown key changes nothing.
void ForgetOpenFsAd(const AdInfo& info) {
  std::vector<std::string>& open = S().openFsAds;
  const auto it = std::find(open.begin(), open.end(), OpenFsAdKey(info));
  if (it != open.end()) open.erase(it);
}

// Logs the size of a configuration text in place of its content, counted in UTF-16 units rather
// than UTF-8 bytes.
std::string LengthMessage(std::string_view text) {
  return "len=" + std::to_string(engine::text::Utf16Length(text));
}

// A share of the document that points at one of its records, so a channel keeps the record it was
// given even after the hub applies a newer document.
template <class TConfig>
std::shared_ptr<const TConfig> RecordOf(const std::shared_ptr<const AdSystemConfigs>& document,
                                        const TConfig AdSystemConfigs::*record) {
  if (!document) return nullptr;
  // The aliasing constructor shares ownership of the whole document while pointing at one member,
  // so no record is copied.
  return std::shared_ptr<const TConfig>(document, &((*document).*record));
}

template <class TChannel, class TConfig>
void SetupSlot(const engine::WeakRef<TChannel>& slot, std::string_view slotName, AdCoreBase* core,
               const std::shared_ptr<const AdSystemConfigs>& document, const TConfig AdSystemConfigs::*record) {
  // An empty slot is only logged, so one absent channel does not keep the others from being set
  // up.
  AdChannelSystemOf<TConfig>* channel = slot.get();
  if (!channel) {
    FDS::Warn(kLayer, kModule, "Managers Setup Skip", [slotName] { return std::string(slotName) + "=null"; });
    return;
  }
  channel->Setup(core, RecordOf(document, record));
}

}  // namespace

AdsLogic::AdsLogic() = default;
AdsLogic::~AdsLogic() = default;

// ---- Process-wide state ----

AdsLogic* AdsLogic::Ins() { return S().ins.get(); }
bool AdsLogic::IsAlwaysTrackingRev() { return S().isAlwaysTrackingRev; }
bool AdsLogic::IsTrackingTarnAdImpression() { return S().isTrackingTarnAdImpression; }
float AdsLogic::LastTimeFSAd() { return S().lastTimeFSAd; }
bool AdsLogic::IsFullScreenAdOpen() { return !S().openFsAds.empty(); }
bool AdsLogic::IsCallInitMediation() { return S().isCallInitMediation; }
std::shared_ptr<const AdSystemConfigs> AdsLogic::AdsConfigIns() { return S().adsConfigIns; }
AdCoreBase* AdsLogic::AdsCoreIns() { return S().adsCoreIns.get(); }

std::string AdsLogic::AdCoreName() const {
  const auto& document = S().adsConfigIns;
  return document ? document->selectedAdCoreName : std::string();
}

std::string AdsLogic::ScreenName() {
  const std::string sceneName = engine::SceneManager::GetActiveScene().name();
  // Form D splits an accented letter into its base and its marks, which lets the loop drop the
  // marks and keep the letter: "Café 2" ends as "CAFE2". A letter that has no decomposition, such
  // as "Đ", is lost in the final filter instead.
  const std::u16string decomposed =
      engine::text::ToUtf16(engine::text::Normalize(sceneName, engine::text::NormalizationForm::FormD));
  std::u16string kept;
  for (std::size_t i = 0; i < decomposed.size();) {
    UChar32 c = 0;
    const std::size_t start = i;
    // Moves i past a whole code point, so a surrogate pair is classified and copied as one unit.
    U16_NEXT(decomposed.data(), i, decomposed.size(), c);
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    kept.append(decomposed, start, i - start);
  }
  const std::string upper = engine::text::ToUpperInvariant(
      engine::text::Normalize(engine::text::ToUtf8(kept), engine::text::NormalizationForm::FormC));
  std::string out;
  // This walks UTF-8 bytes. The bytes of a non-ASCII character lie outside both ranges, so such a
  // character vanishes completely and the length limit cannot cut one in half.
  for (char ch : upper) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) out += ch;
    if (out.size() == 15) break;
  }
  return out;
}

// ---- Life cycle ----

void AdsLogic::Awake() {
  S().ins = this;
  // One close does two things: it restarts the pacing clock and ends the ad's open state. The
  // handlers capture nothing and touch only static state, so they do not depend on the hub's
  // lifetime.
  onFsClosed_ = NetEventSystem::OnFsClosed().Subscribe([](const AdInfo& info) {
    S().lastTimeFSAd = engine::Time::realtimeSinceStartup();
    ForgetOpenFsAd(info);
  });
  onFsBeforeOpen_ = NetEventSystem::OnFsBeforeOpen().Subscribe(
      [](const AdInfo& info) { S().openFsAds.push_back(OpenFsAdKey(info)); });
  // A failure raised before a show reached the SDK finds no entry and changes nothing.
  onFsShowFailed_ = NetEventSystem::OnFsShowFailed().Subscribe([](const AdInfo& info) { ForgetOpenFsAd(info); });
  AdCoreRegistry::InstallSettingsLookup();
  // The gate looks the channel up on every call, so a document applied later takes effect without
  // setting the gate again.
  NetTrackingSystem::set_ChannelGate([](std::optional<Channel> channel) { return ShouldTrackChannel(channel); });
  NetEventsBinder::Bind();
  FDS::Log(kLayer, kModule, "Awake", [] { return std::string("Ins set, OnFsClosed hooked, facade bound"); });
}

// Without a settings object no core is started early. An entry that asks for the early start but
// has no core is logged and passed over, and the loop goes on.
void AdsLogic::Start() {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  const std::size_t count = settings ? settings->ListAdCoreInfos().size() : 0;
  if (settings) {
    for (const NetConfigsSO::AdCoreInfos& entry : settings->ListAdCoreInfos()) {
      if (!entry.InitPluginAwake()) continue;
      if (AdCoreBase* core = entry.Core()) {
        core->InitPluginAtAwake();
      } else {
        FDS::Warn(kLayer, kModule, "InitPluginAwake Skip", [&entry] { return "core not found: " + entry.core; });
      }
    }
  }
  FDS::Log(kLayer, kModule, "Start", [count] { return "initPluginAwakeCount=" + std::to_string(count); });
}

// Ends the bus subscriptions only. The static state, including the applied document and the flag
// that mediation was started, remains until a statics reset.
void AdsLogic::OnDestroy() {
  onFsClosed_.Disconnect();
  onFsBeforeOpen_.Disconnect();
  onFsShowFailed_.Disconnect();
}

// ---- Configuration ----

void AdsLogic::InitAdsConfig(std::string_view adsConfigJson) {
  auto scope = FDS::Flow(kLayer, kModule, "InitAdsConfig", [adsConfigJson] { return LengthMessage(adsConfigJson); });
  // Parsing fills a local first, so the shared state is untouched until a complete document,
  // parsed or default, is ready.
  std::shared_ptr<const AdSystemConfigs> document;
  try {
    document = std::make_shared<const AdSystemConfigs>(AdSystemConfigs::Parse(adsConfigJson));
  } catch (const std::exception& e) {
    // A broken remote text must not stop the remote-configuration apply that called us.
    const std::string reason = e.what();
    engine::Debug::LogError([&reason] { return "[AdsLogic] ads_config is not valid JSON; the defaults apply: " + reason; });
    FDS::Error(kLayer, kModule, "InitAdsConfig Fail", [&reason] { return "invalid json -> defaults: " + reason; });
    document = std::make_shared<const AdSystemConfigs>(AdSystemConfigs::CreateWithoutDocument());
  }
  // The document and the two flags copied from it change together here; the copies let the static
  // getters answer without a document. Applying a newer document after InitMediation changes what
  // GetChannelConfig returns, but the channels keep the records they were set up with.
  HubStatics& s = S();
  s.adsConfigIns = document;
  s.isAlwaysTrackingRev = document->alwaysTrackRevenue;
  s.isTrackingTarnAdImpression = document->trackTarnAdImpression;
  FDS::Log(kLayer, kModule, "InitAdsConfig Done", [this] {
    return "adcore=" + AdCoreName() + " trackRev=" + std::string(TrueFalse(S().isAlwaysTrackingRev)) +
           " trackTarnImp=" + std::string(TrueFalse(S().isTrackingTarnAdImpression));
  });
}

void AdsLogic::InitMediation(std::string_view mediation_config) {
  auto scope =
      FDS::Flow(kLayer, kModule, "InitMediation", [mediation_config] { return LengthMessage(mediation_config); });
  HubStatics& s = S();
  if (s.isCallInitMediation) {
    FDS::Warn(kLayer, kModule, "InitMediation Skip", [] { return std::string("already called"); });
    return;
  }
  // Set before any work, so a call that arrives while the setup is still running is skipped as
  // well. Nothing clears it here, even if a later step throws.
  s.isCallInitMediation = true;
  // Only a warning: a core is still chosen and started, but the channels get null records.
  if (!s.adsConfigIns) {
    FDS::Warn(kLayer, kModule, "InitMediation NoConfig", [] { return std::string("ads_config not applied -> channels disabled"); });
  }

  // ChooseCore does not return null, so the calls below need no check. The core is published
  // before the channels are set up, so AdsCoreIns() already answers during their Setup.
  AdCoreBase* core = ChooseCore();
  s.adsCoreIns = core;
  SetupChannels(core);

  FDS::Log(kLayer, kModule, "Managers Setup", [] { return std::string("done"); });
  FDS::Log(kLayer, kModule, "Mediation Init", [] { return std::string("InitStats"); });
  // The mediation text reaches the core only through this call, so it must come before
  // InitializeMediation, which takes no arguments. The channels are already set up by then.
  core->InitStats(mediation_config);
  FDS::Log(kLayer, kModule, "Mediation Init", [] { return std::string("InitializeMediation"); });
  core->InitializeMediation();
  FDS::Log(kLayer, kModule, "InitMediation Done", [this] { return "adcore=" + AdCoreName(); });
}

// Picks the first listed core whose name equals the document's choice. The fallback is worked out
// first because the editor and a failed search both need it.
AdCoreBase* AdsLogic::ChooseCore() {
  AdCoreBase* fallback = adsCoreDefault.get();
  if (!fallback) {
    // Created once and then kept by the hub, because the shared state holds only a weak reference
    // to the chosen core.
    if (!ownedDefaultCore_) ownedDefaultCore_ = std::make_unique<AdsCoreDefault>();
    fallback = ownedDefaultCore_.get();
    FDS::Warn(kLayer, kModule, "AdCore Default", [] { return std::string("adsCoreDefault not set -> built-in no-op core"); });
  }
  if (engine::Application::isEditor()) {
    FDS::Warn(kLayer, kModule, "AdCore Choose", [] { return std::string("editor -> adsCoreDefault"); });
    return fallback;
  }
  // Without a document the wanted name is "", so unless a listed core reports an empty name the
  // search ends at the fallback.
  const std::string wanted = AdCoreName();
  if (const NetConfigsSO* settings = NetConfigsSO::Ins()) {
    for (const NetConfigsSO::AdCoreInfos& entry : settings->ListAdCoreInfos()) {
      AdCoreBase* core = entry.Core();  // an entry without a core is passed over
      if (core && core->AdCoreName() == wanted) {
        FDS::Log(kLayer, kModule, "AdCore Choose", [&wanted] { return "success -> " + wanted; });
        return core;
      }
    }
  }
  FDS::Warn(kLayer, kModule, "AdCore Choose", [] { return std::string("not found -> adsCoreDefault"); });
  return fallback;
}

void AdsLogic::SetupChannels(AdCoreBase* core) {
  // A reference into the shared state, which may hold null; RecordOf turns that into a null record
  // for each channel.
  const std::shared_ptr<const AdSystemConfigs>& doc = S().adsConfigIns;
  SetupSlot(AR_ManagerIns, "AR_ManagerIns", core, doc, &AdSystemConfigs::appResumeChannel);
  SetupSlot(AL_ManagerIns, "AL_ManagerIns", core, doc, &AdSystemConfigs::appLaunchChannel);
  SetupSlot(engine::WeakRef<AdChannelSystemOf<ForceAdChannelConfig>>(FA_ManagerIns), "FA_ManagerIns", core, doc,
            &AdSystemConfigs::forceAdChannel);
  SetupSlot(engine::WeakRef<AdChannelSystemOf<RewardedChannelConfig>>(RW_ManagerIns), "RW_ManagerIns", core, doc,
            &AdSystemConfigs::rewardedChannel);
  SetupSlot(BN_ManagerIns, "BN_ManagerIns", core, doc, &AdSystemConfigs::bannerChannel);
  SetupSlot(Mrec_ManagerIns, "Mrec_ManagerIns", core, doc, &AdSystemConfigs::mrecChannel);
  SetupSlot(PU_ManagerIns, "PU_ManagerIns", core, doc, &AdSystemConfigs::popupChannel);
  SetupSlot(CL_ManagerIns, "CL_ManagerIns", core, doc, &AdSystemConfigs::collapChannel);
}

// ---- Queries ----

const BaseChannelConfig* AdsLogic::GetChannelConfig(std::optional<Channel> channel) {
  const AdSystemConfigs* doc = S().adsConfigIns.get();
  if (!channel || !doc) return nullptr;
  // Each case points into the document without owning it. The return after the switch covers a
  // value that matches no enumerator.
  switch (*channel) {
    case Channel::AppLaunch: return &doc->appLaunchChannel;
    case Channel::AppResume: return &doc->appResumeChannel;
    case Channel::ForceAd: return &doc->forceAdChannel;
    case Channel::Rewarded: return &doc->rewardedChannel;
    case Channel::Banner: return &doc->bannerChannel;
    case Channel::Mrec: return &doc->mrecChannel;
    case Channel::Popup: return &doc->popupChannel;
    case Channel::Collap: return &doc->collapChannel;
  }
  return nullptr;
}

bool AdsLogic::ShouldTrackChannel(std::optional<Channel> channel) {
  const BaseChannelConfig* record = GetChannelConfig(channel);
  // Tracking is the default: with no channel, no document or no matching record the answer is
  // true, so events raised before the configuration arrives are tracked.
  return !record || record->trackChannel;
}

// Builds a multi-line text from the shared state and the active scene. An absent document and a
// scene name that folds to nothing both appear as "(null)", and the text ends with an empty line.
std::string AdsLogic::GetDebugInfo() const {
  const HubStatics& s = S();
  const std::string scene = ScreenName();
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += '\n';
  };
  line("=== ADS LOGIC DEBUG ===");
  line("- selectedAdCoreName  : " + (s.adsConfigIns ? s.adsConfigIns->selectedAdCoreName : std::string("(null)")));
  line("- alwaysTrackRevenue  : " + std::string(TrueFalse(s.isAlwaysTrackingRev)));
  line("- trackTarnAdImpression : " + std::string(TrueFalse(s.isTrackingTarnAdImpression)));
  line("- IsCallInitMediation : " + std::string(TrueFalse(s.isCallInitMediation)));
  line("- LastTimeFSAd        : " + channel_texts::Fixed3(s.lastTimeFSAd));
  line("---");
  line("- Scene               : " + (scene.empty() ? std::string("(null)") : scene));
  line("");
  return out;
}

}  // namespace tarn
