#pragma once
// The only place where the MAX back-end's groups touch the MAX SDK: one adapter per full-screen
// format (IMax_FSAccessAPI) and one per view format (IMax_RectAccessAPI). The adapters keep no state
// and check nothing; results come back through the SDK's global per-format events, whose handlers
// the adapters add (and never remove). The handlers run on the SDK's thread and receive records the
// SDK frees when they return.

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "framework/ads/mediation/max/max_unit_info.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "platform/max/max_sdk.h"

namespace tarn {

// The full-screen adapter contract.
class IMax_FSAccessAPI {
 public:
  using AdHandler = std::function<void(std::string, const platform::MaxAdInfo*)>;
  using ErrorHandler = std::function<void(std::string, const platform::MaxErrorInfo*)>;
  using DisplayFailedHandler =
      std::function<void(std::string, const platform::MaxErrorInfo*, const platform::MaxAdInfo*)>;
  using RewardHandler = std::function<void(std::string, const platform::MaxReward*, const platform::MaxAdInfo*)>;

  virtual ~IMax_FSAccessAPI() = default;
  virtual void SubLoaded(AdHandler handler) = 0;
  virtual void SubLoadFailed(ErrorHandler handler) = 0;
  virtual void SubDisplayed(AdHandler handler) = 0;
  virtual void SubClicked(AdHandler handler) = 0;
  virtual void SubRevenuePaid(AdHandler handler) = 0;
  virtual void SubHidden(AdHandler handler) = 0;
  virtual void SubDisplayFailed(DisplayFailedHandler handler) = 0;
  virtual void SubReceivedReward(RewardHandler handler) = 0;
  virtual void RequestAd(const std::string& id) = 0;
  virtual bool GetAdReady(const std::string& id) = 0;
  virtual void Show(const std::string& id) = 0;
};

// The SDK calls of one full-screen format; the three adapters differ only in format and module.
class Max_FSAccessAPIBase : public IMax_FSAccessAPI {
 public:
  void SubLoaded(AdHandler handler) override;
  void SubLoadFailed(ErrorHandler handler) override;
  void SubDisplayed(AdHandler handler) override;
  void SubClicked(AdHandler handler) override;
  void SubRevenuePaid(AdHandler handler) override;
  void SubHidden(AdHandler handler) override;
  void SubDisplayFailed(DisplayFailedHandler handler) override;
  // Only the rewarded format has a reward event; the others add nothing.
  void SubReceivedReward(RewardHandler handler) override;
  void RequestAd(const std::string& id) override;
  bool GetAdReady(const std::string& id) override;
  void Show(const std::string& id) override;

 protected:
  Max_FSAccessAPIBase(platform::MaxFullScreenFormat format, Module module) : format_(format), module_(module) {}

 private:
  platform::MaxFullScreenEvents& Events() const;
  void LogSub(std::string_view title, std::string_view event) const;

  platform::MaxFullScreenFormat format_;
  Module module_;
};

class Max_AOAccessAPI final : public Max_FSAccessAPIBase {
 public:
  Max_AOAccessAPI() : Max_FSAccessAPIBase(platform::MaxFullScreenFormat::AppOpen, Module::max_api_ao) {}
};

class Max_FAAccessAPI final : public Max_FSAccessAPIBase {
 public:
  Max_FAAccessAPI() : Max_FSAccessAPIBase(platform::MaxFullScreenFormat::Interstitial, Module::max_api_fa) {}
};

class Max_RWAccessAPI final : public Max_FSAccessAPIBase {
 public:
  Max_RWAccessAPI() : Max_FSAccessAPIBase(platform::MaxFullScreenFormat::Rewarded, Module::max_api_rw) {}
};

// The view adapter contract.
class IMax_RectAccessAPI {
 public:
  using AdHandler = IMax_FSAccessAPI::AdHandler;
  using ErrorHandler = IMax_FSAccessAPI::ErrorHandler;

  virtual ~IMax_RectAccessAPI() = default;
  virtual void ShowAd(const std::string& id) = 0;
  virtual void HideAd(const std::string& id) = 0;
  virtual void RequestAd(const std::string& id) = 0;
  virtual void DestroyAd(const std::string& id) = 0;
  // dp from the top-left corner of the safe area.
  virtual void UpdatePosition(const std::string& id, float x, float y) = 0;
  // A MAX view position, 0 to 8.
  virtual void UpdatePosition(const std::string& id, int position) = 0;
  // Width and height in pixels.
  virtual engine::Vector2 GetSize(const std::string& id) = 0;
  virtual void SubLoaded(AdHandler handler) = 0;
  virtual void SubLoadFailed(ErrorHandler handler) = 0;
  virtual void SubClicked(AdHandler handler) = 0;
  virtual void SubRevenuePaid(AdHandler handler) = 0;
};

// What the two view adapters share: the format's events and calls.
class Max_RectAccessAPIBase : public IMax_RectAccessAPI {
 public:
  void ShowAd(const std::string& id) override;
  void HideAd(const std::string& id) override;
  void DestroyAd(const std::string& id) override;
  void UpdatePosition(const std::string& id, float x, float y) override;
  void UpdatePosition(const std::string& id, int position) override;
  void SubLoaded(AdHandler handler) override;
  void SubLoadFailed(ErrorHandler handler) override;
  void SubClicked(AdHandler handler) override;
  void SubRevenuePaid(AdHandler handler) override;

 protected:
  // word names the view in the log ("Banner", "MRec").
  Max_RectAccessAPIBase(platform::MaxViewFormat format, Module module, std::string word)
      : format_(format), module_(module), word_(std::move(word)) {}
  // The message is built only when the line is written.
  void LogCall(MessageFactory message) const;
  platform::MaxViewFormat ViewFormat() const { return format_; }

 private:
  platform::MaxViewEvents& Events() const;

  platform::MaxViewFormat format_;
  Module module_;
  std::string word_;
};

class Max_BNAccessAPI final : public Max_RectAccessAPIBase {
 public:
  Max_BNAccessAPI() : Max_RectAccessAPIBase(platform::MaxViewFormat::Banner, Module::max_api_bn, "Banner") {}
  // Creates the banner at the placement's preset, hides it at once and gives it a white background.
  void RequestAd(const std::string& id, MaxRectPlacement placement);
  void RequestAd(const std::string& id) override { RequestAd(id, MaxRectPlacement::FullBottom); }
  engine::Vector2 GetSize(const std::string& id) override;
  // The preset position of a banner slot.
  static int PresetOf(MaxRectPlacement placement);
};

class Max_MrecAccessAPI final : public Max_RectAccessAPIBase {
 public:
  Max_MrecAccessAPI() : Max_RectAccessAPIBase(platform::MaxViewFormat::MRec, Module::max_api_mrec, "MRec") {}
  // Creates the MREC at bottom-centre and hides it at once.
  void RequestAd(const std::string& id) override;
  // 300 x 250 dp in pixels at the SDK's density.
  engine::Vector2 GetSize(const std::string& id) override;
};

}  // namespace tarn
