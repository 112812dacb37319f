#include "framework/common/delay_call_master.h"

#include <utility>

namespace tarn {

engine::Routine DelayCallMaster::WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime) {
  if (isUsingUnscaleTime) {
    co_await engine::WaitForSecondsRealtime{time};
  } else {
    co_await engine::WaitForSeconds{time};
  }
  if (OnComplete) OnComplete();
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void(int)> action, bool isUsingUnscaleTime) {
  for (unsigned count = 0;; ++count) {
    // The counter wraps rather than overflowing on a routine left running for ever.
    if (action) action(static_cast<int>(count));
    if (isUsingUnscaleTime) {
      co_await engine::WaitForSecondsRealtime{timeRate};
    } else {
      co_await engine::WaitForSeconds{timeRate};
    }
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime) {
  for (;;) {
    if (action) action();
    if (isUsingUnscaleTime) {
      co_await engine::WaitForSecondsRealtime{timeRate};
    } else {
      co_await engine::WaitForSeconds{timeRate};
    }
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, int callTimes, std::function<void(int)> action,
                                            bool isUsingUnscaleTime) {
  for (int count = 0; count < callTimes; ++count) {
    if (action) action(count);
    if (isUsingUnscaleTime) {
      co_await engine::WaitForSecondsRealtime{timeRate};
    } else {
      co_await engine::WaitForSeconds{timeRate};
    }
  }
}

engine::Routine DelayCallMaster::WaitForEndOfFrame(std::function<void()> action) {
  co_await engine::WaitForEndOfFrame{};
  if (action) action();
}

engine::Routine DelayCallMaster::WaitForFrame(std::function<void()> action, int frame) {
  for (int left = frame; left > 0; --left) co_await engine::NextFrame{};
  if (action) action();
}

}  // namespace tarn
