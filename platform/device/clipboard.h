#pragma once
// The system clipboard as our code reaches it. The simulation keeps the last text and records every
// write as the SDK call "Clipboard" / "SetText" with the text's length (not the text).

#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"

namespace platform {

// Text copied out of the app and read back.
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual void SetText(std::string text) = 0;
  virtual std::string GetText() = 0;
};

// The simulation: one text, every write recorded.
class SimClipboard final : public IClipboard {
 public:
  static constexpr std::string_view kSdk = "Clipboard";

  void SetText(std::string text) override;
  std::string GetText() override;
  void Reset();

 private:
  std::mutex mutex_;
  std::string text_;
};

// The installed clipboard: the simulation unless a test put a fake in its place.
class Clipboard {
 public:
  static IClipboard& Current();
  static SimClipboard& Simulated();
  // Puts a fake in the simulation's place until the subscription ends or the next statics reset.
  [[nodiscard]] static engine::Subscription Use(IClipboard& fake);
};

}  // namespace platform
