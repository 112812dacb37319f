/*
 * Runs the callback proxies and their events across real threads. The first test raises two events
 * from two threads while the main thread changes the handler lists; the second follows a callback
 * from the SDK's thread through CrossThreadValue and MainThreadDispatcher to the main thread. What
 * the raising threads write is atomic or locked, while plain containers are left to the main
 * thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/ads/bridge/callback_proxies.h"
#include "framework/ads/bridge/native_wrappers.h"
#include "framework/common/main_thread_dispatcher.h"
#include "platform/android/sim_android_ads.h"
#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/sdk_scheduler.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using platform::JavaValue;

class CallbackProxyThreadedTest : public testsupport::EngineTest {};

// Two Java threads call the proxy while the main thread keeps adding and removing handlers: a handler
// that stays sees every call, and handlers come and go without a torn list.
TEST_F(CallbackProxyThreadedTest, JavaThreadsRaiseWhileTheMainThreadSubscribes) {
  auto proxy = std::make_shared<BNNACallback>();
  auto ad = platform::JavaBridge::SimulatedAds().MakeAdObject("u");
  auto paid = platform::JavaBridge::SimulatedAds().MakePaidInfo("u");
  // Handlers run on the raising threads, so their counters are atomic. The transient count is not
  // checked, because it depends on how the threads interleave.
  std::atomic<int> loads{0}, paids{0}, transient{0};
  std::atomic<std::int64_t> micros{0};
  // Counts a load only if the source id arrived intact, so a damaged record would leave the total
  // short.
  proxy->OnBNNALoaded.Add([&](const NativeAdInfo& info) {
    if (info.adSourceId == "sim-source-1") loads.fetch_add(1);
  });
  proxy->OnBNNAPaidImpression.Add([&](const NativeAdInfo&, const NativeAdPaidInfo& p) {
    paids.fetch_add(1);
    micros.fetch_add(p.revenueMicros);
  });
  constexpr int kEach = 2000;
  // Holds both threads back until they exist, so that their calls overlap with each other and with
  // the subscription loop.
  std::atomic<bool> go{false};
  std::thread loader([&] {
    while (!go.load()) std::this_thread::yield();
    const std::vector<JavaValue> args{JavaValue::Object(ad)};
    for (int i = 0; i < kEach; ++i) proxy->Dispatch("onBNNALoaded", &args);
  });
  std::thread payer([&] {
    while (!go.load()) std::this_thread::yield();
    const std::vector<JavaValue> args{JavaValue::Object(ad), JavaValue::Object(paid)};
    for (int i = 0; i < kEach; ++i) proxy->Dispatch("onBNNAPaidImpression", &args);
  });
  go.store(true);
  for (int i = 0; i < 500; ++i) {
    // The subscription ends with each pass of the loop, which removes its handler while the loader
    // may be walking an older list.
    engine::Subscription s = proxy->OnBNNALoaded.Subscribe([&](const NativeAdInfo&) { transient.fetch_add(1); });
    const engine::HandlerKey key = proxy->OnBNNAPaidImpression.Add([](const NativeAdInfo&, const NativeAdPaidInfo&) {});
    EXPECT_TRUE(proxy->OnBNNAPaidImpression.Remove(key));
  }
  loader.join();
  payer.join();
  EXPECT_EQ(loads.load(), kEach);
  EXPECT_EQ(paids.load(), kEach);
  // The simulated paid record carries 1500 micros, so 2000 calls must add up to 3,000,000.
  EXPECT_EQ(micros.load(), std::int64_t{kEach} * 1500);
  // Only the permanent handler may be left after 500 rounds of adding and removing.
  EXPECT_EQ(proxy->OnBNNALoaded.Count(), 1u);
  EXPECT_EQ(proxy->OnBNNAPaidImpression.Count(), 1u);
}

// The SDK answers on its own thread; a subscriber notes the record there and hands the work to the main
// thread, where it reads what the SDK thread wrote.
TEST_F(CallbackProxyThreadedTest, SdkCallbacksArriveOffTheMainThreadAndHandOver) {
  MainThreadDispatcher::Bootstrap();
  platform::Sdks::Install();
  FSNAInstance fs(AndroidNAConfig({"unit-a"}, true));
  CrossThreadValue<std::optional<std::string>> source;
  std::atomic<bool> raisedOffMain{false};
  // Touched just by the queued callbacks and the final check, so it needs no lock.
  std::vector<std::string> onMain;
  fs.OnFSNALoaded().Add([&](const NativeAdInfo& info) {
    raisedOffMain.store(!MainThreadDispatcher::IsMainThread());
    source.Store(info.adSourceId);
    MainThreadDispatcher::EnqueueCallback([&] { onMain.push_back("loaded " + source.Load().value_or("?")); });
  });
  fs.OnFSNAClosed().Add([&](const NativeAdInfo&) {
    MainThreadDispatcher::EnqueueCallback([&] { onMain.push_back("closed"); });
  });
  // The handlers are attached before this call, as a load event raised earlier would be lost.
  fs.PreloadAll();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  ASSERT_TRUE(fs.IsReady());
  fs.ShowSingle({"layout_a"}, 5, "portrait");
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  EXPECT_TRUE(raisedOffMain.load());
  EXPECT_EQ(onMain, (std::vector<std::string>{"loaded sim-source-1", "closed"}));
}

}  // namespace
}  // namespace tarn
