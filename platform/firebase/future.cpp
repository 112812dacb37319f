/*
 * Runs one continuation and logs whatever it throws, so the thread that completes a future can go
 * on to the next.
 */
#include "platform/firebase/future.h"

#include "engine/core/log.h"

namespace platform::detail {

void RunContinuation(const std::function<void()>& call) noexcept {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  } catch (...) {
    engine::Debug::LogException(std::string_view("unknown exception in a future continuation"));
  }
}

}  // namespace platform::detail
