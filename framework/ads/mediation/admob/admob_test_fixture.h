/*
 * Turns the ads event stream into plain data a test can compare. SetUp subscribes a handler to the
 * full-screen events, and the handlers write to one journal through Note, so the order between
 * events and completions is visible in a single list. Load and paid events also keep their records
 * for checks on the details. The helpers then count journal entries, SDK calls and log messages,
 * or run the engine until a condition holds.
 */
#pragma once
// Test fixture of the AdMob back-end: the simulated SDK and consent platform, the main-thread
// dispatcher the callbacks come back through, the ads hub that hosts the retry timers, and a journal
// of every full-screen event (with whether it was raised on the main thread).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/common/main_thread_dispatcher.h"
#include "platform/admob/sim_google_mobile_ads.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "platform/ump/sim_user_messaging_platform.h"
#include "testsupport/engine_fixture.h"

namespace tarn::testing {

class AdmobTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The dispatcher exists before the hub and before the test body, so callbacks sent to the main
    // thread have somewhere to go from the start.
    MainThreadDispatcher::CreateHiddenInstance();
    hub = engine::GameObject::Create("AdsRoot")->AddComponent<AdsLogic>();
    // Makes a handler that writes the event name and the placement, such as "closed:menu". Load
    // requests are raised with an empty placement, so theirs reads "request:".
    const auto note = [this](std::string what) {
      return [this, what](const AdInfo& info) { Note(what + ":" + info.pos); };
    };
    subs.push_back(NetEventSystem::OnFsRequest().Subscribe(note("request")));
    // The entry carries no placement; the full record is kept in loadedInfos instead.
    subs.push_back(NetEventSystem::OnFsLoaded().Subscribe([this](const AdInfo& info) {
      Note("loaded");
      loadedInfos.push_back(info);
    }));
    // The entry ends in the error text. A back-end that gives no message shows up as
    // "loadFailed:AdLoadFailed_ErrorMessageNull".
    subs.push_back(NetEventSystem::OnFsLoadFailed().Subscribe(
        [this](const AdInfo&, const std::string& message) { Note("loadFailed:" + message); }));
    subs.push_back(NetEventSystem::OnFsBeforeOpen().Subscribe(note("beforeOpen")));
    subs.push_back(NetEventSystem::OnFsDisplayed().Subscribe(note("displayed")));
    subs.push_back(NetEventSystem::OnFsClosed().Subscribe(note("closed")));
    subs.push_back(NetEventSystem::OnFsClicked().Subscribe(note("clicked")));
    subs.push_back(NetEventSystem::OnFsRewarded().Subscribe(note("rewarded")));
    subs.push_back(NetEventSystem::OnFsShowFailed().Subscribe(note("showFailed")));
    subs.push_back(NetEventSystem::OnFsPaid().Subscribe([this](const AdInfo& info, const AdValueInfo& value) {
      Note("paid:" + info.pos);
      paid.push_back(value);
      paidInfos.push_back(info);
    }));
  }

  void Note(std::string entry) {
    // Counts instead of failing at once, so a test can assert at the end that the number is 0.
    if (!engine::Engine::IsMainThread()) ++offMainThread;
    journal.push_back(std::move(entry));
  }
  // A show completion that leaves its tag in the journal, so its place among the events can be
  // checked: after "closed:menu" on a normal close, but before "showFailed:menu" on a display
  // failure.
  AdAction Completion(std::string tag = "complete") {
    return [this, tag] { Note(tag); };
  }
  // Compares whole entries: "closed" does not count "closed:menu".
  int CountJournal(std::string_view entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
  static std::size_t SdkCount(std::string_view call) {
    return platform::SdkCalls::Count(platform::SimGoogleMobileAds::kSdk, call);
  }
  bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
    return engine::Engine::RunUntil(condition, seconds);
  }
  // Counts messages that contain the fragment, so a message with the fragment twice still counts
  // once.
  int CountLog(std::string_view fragment) const {
    const auto messages = log.Messages();
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
      return m.find(fragment) != std::string::npos;
    }));
  }

  platform::SimGoogleMobileAds& sdk = platform::Sdks::SimulatedGoogleMobileAds();
  platform::SimUserMessagingPlatform& ump = platform::Sdks::SimulatedUserMessagingPlatform();
  // Null until SetUp has run; the component lives on its game object and is not deleted here.
  AdsLogic* hub = nullptr;
  std::vector<std::string> journal;
  std::vector<AdValueInfo> paid;
  std::vector<AdInfo> paidInfos;
  std::vector<AdInfo> loadedInfos;
  int offMainThread = 0;
  // Declared last and therefore destroyed first, before the journal and lists that the handlers
  // write to.
  std::vector<engine::Subscription> subs;
};

}  // namespace tarn::testing
