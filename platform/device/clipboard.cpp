/*
 * Keeps one text in memory as the clipboard and hands out either that simulation or an installed
 * fake. A mutex guards the text, and a statics reset drops the fake and empties the simulation.
 */
#include "platform/device/clipboard.h"

#include "engine/core/statics.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/service_slot.h"

namespace platform {

namespace {

ServiceSlot<IClipboard, SimClipboard>& R() {
  static auto* slot = [] {
    auto* r = new ServiceSlot<IClipboard, SimClipboard>();
    engine::Statics::OnReset("platform.clipboard", [] {
      R().DropFake();
      R().Simulated().Reset();
    });
    return r;
  }();
  return *slot;
}

}  // namespace

void SimClipboard::SetText(std::string text) {
  // The length only: what testers copy is theirs, not the trace's.
  SdkCalls::Record(kSdk, "SetText", {{"length", text.size()}});
  // The length was logged above, before the move below empties the parameter. The lock covers only
  // the stored text.
  std::lock_guard lock(mutex_);
  text_ = std::move(text);
}

std::string SimClipboard::GetText() {
  std::lock_guard lock(mutex_);
  return text_;
}

void SimClipboard::Reset() {
  std::lock_guard lock(mutex_);
  text_.clear();
}

IClipboard& Clipboard::Current() { return R().Current(); }
SimClipboard& Clipboard::Simulated() { return R().Simulated(); }
engine::Subscription Clipboard::Use(IClipboard& fake) { return R().Use(fake); }

}  // namespace platform
