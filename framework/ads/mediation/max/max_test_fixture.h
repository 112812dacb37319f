#pragma once
// Test fixture of the MAX back-end: the simulated MAX SDK, the main-thread dispatcher its callbacks come
// back through, the ads hub that hosts the retry timers, and the flow log's lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/common/main_thread_dispatcher.h"
#include "platform/max/sim_max_sdk.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn::testing {

class MaxTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    MainThreadDispatcher::CreateHiddenInstance();
    engine::GameObject::Create("AdsRoot")->AddComponent<AdsLogic>();
    platform::Sdks::Install();
  }
  // Lines of the engine log that hold the fragment.
  int CountLog(std::string_view fragment) const {
    const auto messages = log.Messages();
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
      return m.find(fragment) != std::string::npos;
    }));
  }
  static bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
    return engine::Engine::RunUntil(condition, seconds);
  }
  static std::size_t SdkCount(std::string_view call) {
    return platform::SdkCalls::Count(platform::SimMaxSdk::kSdk, call);
  }

  platform::SimMaxSdk& sdk = platform::Sdks::SimulatedMax();
};

}  // namespace tarn::testing
