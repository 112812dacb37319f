#pragma once
// Test fixture of the native back-end: the simulated Java side and native ad SDK behind it, the
// main-thread dispatcher the callbacks come back through, the ads hub and the journal of every
// full-screen event of the full-screen group fixture, and readers of the bridge calls the SDK got.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "framework/ads/core/configs.h"
#include "framework/ads/mediation/base/fs_group_test_fixture.h"
#include "framework/common/main_thread_dispatcher.h"
#include "platform/android/java_bridge.h"
#include "platform/android/sim_android_ads.h"
#include "platform/android/sim_java_bridge.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"

namespace tarn::testing {

class NativeAdsTest : public FSGroupTest {
 protected:
  void SetUp() override {
    FSGroupTest::SetUp();
    MainThreadDispatcher::CreateHiddenInstance();
    platform::Sdks::Install();
  }

  static platform::SimAndroidAds& Sdk() { return platform::JavaBridge::SimulatedAds(); }
  static void Script(const std::string& unit, const std::function<void(platform::AndroidAdsUnitScript&)>& edit) {
    platform::AndroidAdsUnitScript script = Sdk().script().ForUnit(unit);
    edit(script);
    Sdk().SetUnitScript(unit, script);
  }
  static bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
    return engine::Engine::RunUntil(condition, seconds);
  }

  // The option JSON of every show the bridge class got, in order.
  static std::vector<nlohmann::json> Shows() {
    std::vector<nlohmann::json> out;
    for (const platform::SdkCall& call : platform::SdkCalls::Of(platform::SimJavaBridge::kSdk, "AdsPublicApi.show")) {
      const nlohmann::json& args = call.args["args"];
      if (args.is_array() && args.size() == 3 && args[2].is_string())
        out.push_back(nlohmann::json::parse(args[2].get<std::string>()));
    }
    return out;
  }
  static std::size_t BridgeCalls(std::string_view method) {
    return platform::SdkCalls::Count(platform::SimJavaBridge::kSdk, "AdsPublicApi." + std::string(method));
  }

  // A layout group of layouts of the given names, each shown for seconds.
  static LayoutGroupConfig Layouts(const std::vector<std::string>& names, float seconds = 5) {
    LayoutGroupConfig group;
    group.groupName = "native_full";
    for (const std::string& name : names) group.layouts.push_back(LayoutConfig{name, seconds});
    return group;
  }
};

}  // namespace tarn::testing
