/*
 * Runs the attribution sequence as coroutines that share flags on the manager. Start launches
 * StartRoutine, which joins the enable poll outside the editor, sends one request and then starts
 * two separate waits. The SDK's callback ends in OnAttribution, whose flag both waits watch:
 * WaitForNetworkName settles the name and writes the properties, while WaitForAttribution raises
 * the event. Both waits also write the debug label and message, so those hold whatever was written
 * last.
 */
#include "framework/tracking/adjust_manager.h"

#include <utility>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/text/strings.h"
#include "framework/common/master.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/tracking/firebase_analytics_bridge.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

// The weak reference makes Ins() return null once the manager is destroyed. The event lives here
// and not in a manager, so code can subscribe before one exists.
struct AdjustStatics {
  engine::WeakRef<AdjustManager> ins;
  engine::Event<> onNetworkReady;
};

// Built on first use and never deleted. The reset hook is registered once, with the object, and
// empties its contents in place, so references handed out by OnNetworkReady() stay valid while
// their subscribers are dropped.
AdjustStatics& S() {
  static AdjustStatics* statics = [] {
    auto* s = new AdjustStatics();
    engine::Statics::OnReset("tarn.adjust_manager", [] {
      S().ins.reset();
      S().onNetworkReady.Clear();
    });
    return s;
  }();
  return *statics;
}

// A missing remote configuration counts as not ready. The instance is looked up on each call, so
// one created during the wait is picked up.
bool FirebaseReady() {
  const RemoteConfig* rc = RemoteConfig::Ins();
  return rc && rc->IsFirebaseInitialized();
}

// The time fields start at -1, so a negative value means the moment has not come: -1 gives "-", 2
// gives "2.00".
std::string Realtime(float value) { return value < 0 ? std::string("-") : engine::text::ToString(value, "0.00"); }

}  // namespace

AdjustManager* AdjustManager::Ins() { return S().ins.get(); }
engine::Event<>& AdjustManager::OnNetworkReady() { return S().onNetworkReady; }

void AdjustManager::SetPropertyAdjustAttribution(std::string_view propertyName, std::string_view value) {
  engine::PlayerPrefs::SetString(propertyName, value);
  engine::PlayerPrefs::Save();
  FirebaseAnalyticsBridge::SetUserProperty(propertyName, value);
}

// A later manager does not replace a living one, yet it still runs its own sequence from Start.
void AdjustManager::Awake() {
  if (!S().ins) S().ins = this;
  startRealtime_ = engine::Time::realtimeSinceStartup();
  lastDebugMessage_ = "AdjustManager created";
}

void AdjustManager::Start() { StartCoroutine(StartRoutine()); }

engine::Routine AdjustManager::StartRoutine() {
  debugLifecycle_ = "Start";
  // In the editor the poll is skipped and the SDK counts as enabled at once.
  if (engine::Application::isEditor()) {
    isEnable_ = true;
  } else {
    lastDebugMessage_ = "Waiting Adjust enabled";
    // Joined rather than waiting on the flag, so the poll's confirmation is written before the request.
    engine::Coroutine poll = StartCoroutine(EnablePoll());
    co_await poll;
  }

  lastDebugMessage_ = "Requesting attribution";
  // The answer may come after this manager is destroyed; the weak reference then drops it.
  engine::WeakRef<AdjustManager> self(this);
  platform::Sdks::Adjust().GetAttribution([self](std::optional<platform::AdjustAttribution> attribution) {
    if (AdjustManager* manager = self.get()) manager->OnAttribution(std::move(attribution));
  });

  StartCoroutine(WaitForNetworkName());
  StartCoroutine(WaitForAttribution());
}

// Sends a new question each frame until some answer is true. Answers of false are ignored, so the
// flag never falls back. The flag is tested before asking, so the confirmation text is written on
// the pass that first sees it set.
engine::Routine AdjustManager::EnablePoll() {
  engine::WeakRef<AdjustManager> self(this);
  auto answer = [self](bool enabled) {
    if (AdjustManager* manager = self.get(); manager && enabled) manager->isEnable_ = true;
  };
  while (true) {
    if (isEnable_) {
      debugLifecycle_ = "AdjustEnabled";
      lastDebugMessage_ = "Adjust enabled confirmed";
      co_return;
    }
    platform::Sdks::Adjust().IsEnabled(answer);
    co_await engine::NextFrame{};
  }
}

// A null record also sets the flag: it means the SDK has answered, not that there is data.
void AdjustManager::OnAttribution(std::optional<platform::AdjustAttribution> attribution) {
  adjustAttri_ = std::move(attribution);
  attributionFromAdjustReady_ = true;
  attributionReadyRealtime_ = engine::Time::realtimeSinceStartup();
  debugLifecycle_ = "AttributionReady";
  lastDebugMessage_ = adjustAttri_ ? "Adjust attribution received" : "Adjust attribution callback returned null";
}

engine::Routine AdjustManager::WaitForNetworkName() {
  debugLifecycle_ = "WaitDetectedNetwork";
  // Scaled time: a wait begun at 1.0 gives up on the first frame at or past 8.0.
  const float startTime = engine::Time::time();
  while (!attributionFromAdjustReady_ && engine::Time::time() - startTime < kAttributionWaitSeconds)
    co_await engine::NextFrame{};
  // Fixed before the Firebase wait, so it stays true even if a late attribution is applied
  // afterwards.
  didAdjustWaitTimeout_ = !attributionFromAdjustReady_;

  co_await engine::WaitUntil{&FirebaseReady};

  // Tests the arrival flag again, not the timeout: an answer at 8 seconds with Firebase ready at
  // 10 is still applied.
  if (!attributionFromAdjustReady_) {
    networkName_ = std::string(kTimeOutNetwork);
    debugLifecycle_ = "AttributionTimeout";
    lastDebugMessage_ = "Adjust attribution timeout after 7 seconds";
    co_return;
  }
  ApplyAttribution();
}

// Only networkName_ is normalised; the stored properties keep the raw text. A null record still
// gives the name a value, then returns before touching properties saved by earlier runs.
void AdjustManager::ApplyAttribution() {
  networkName_ = Master::ConvertString(adjustAttri_ ? std::string_view(adjustAttri_->network) : std::string_view());
  debugLifecycle_ = "AttributionApplied";
  lastDebugMessage_ = "Adjust attribution applied | network=" + *networkName_;
  if (!adjustAttri_) return;
  const platform::AdjustAttribution& attribution = *adjustAttri_;
  SetPropertyAdjustAttribution(user_network, attribution.network);
  SetPropertyAdjustAttribution(user_campaign, attribution.campaign);
  SetPropertyAdjustAttribution(user_creative, attribution.creative);
  // Without a cost the key is not written, so an earlier amount remains.
  if (attribution.costAmount)
    SetPropertyAdjustAttribution(user_cost, engine::text::ToString(*attribution.costAmount));
}

// Has neither a time limit nor a Firebase condition, so the event can follow a timeout or come
// before the properties are written.
engine::Routine AdjustManager::WaitForAttribution() {
  co_await engine::WaitUntil{[this] { return attributionFromAdjustReady_; }};
  // The state is updated before Invoke, so subscribers already see it.
  networkReadyRaised_ = true;
  networkReadyRealtime_ = engine::Time::realtimeSinceStartup();
  debugLifecycle_ = "OnNetworkReady";
  lastDebugMessage_ = "OnNetworkReady invoked";
  OnNetworkReady().Invoke();
}

std::string AdjustManager::GetDebugInfo() const {
  using engine::text::Format;
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += '\n';
  };
  line("Adjust manager");
  line("- lifecycle: " + debugLifecycle_);
  line("- last message: " + lastDebugMessage_);
  line(Format("- adjust enabled: {0}", isEnable_));
  line(Format("- attribution ready: {0}", attributionFromAdjustReady_));
  line(Format("- wait timeout: {0}", didAdjustWaitTimeout_));
  line(Format("- network ready raised: {0}", networkReadyRaised_));
  line(Format("- user source order: {0}", userSourceOrder_));
  line("- normalized network: " + networkName_.value_or(std::string()));
  line(Format("- start realtime: {0:0.00}", startRealtime_));
  line("- attribution realtime: " + Realtime(attributionReadyRealtime_));
  line("- network ready realtime: " + Realtime(networkReadyRealtime_));
  line("");
  line("Stored attribution properties");
  // Read from the preference store, so these may be values of an earlier run, unlike the raw
  // record below.
  for (std::string_view key : {user_network, user_campaign, user_creative, user_cost})
    line("- " + std::string(key) + ": " + engine::PlayerPrefs::GetString(key, ""));
  line("");
  line("Raw attribution");
  line("- network: " + (adjustAttri_ ? adjustAttri_->network : std::string()));
  line("- campaign: " + (adjustAttri_ ? adjustAttri_->campaign : std::string()));
  line("- creative: " + (adjustAttri_ ? adjustAttri_->creative : std::string()));
  line("- cost amount: " + (adjustAttri_ && adjustAttri_->costAmount ? engine::text::ToString(*adjustAttri_->costAmount)
                                                                     : std::string()));
  // Removes the last newline and, when there is no cost, the space after "cost amount:".
  return engine::text::TrimEnd(out);
}

}  // namespace tarn
