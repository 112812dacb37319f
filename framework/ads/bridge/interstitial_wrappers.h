#pragma once
// The interstitial bridge wrappers: each owns one interstitial of the native ad SDK under one alias
// ("interstitial_" and a number per class) and turns our calls into bridge calls. Load failures and
// everything after a show come back as events, raised on the Java caller's thread. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fields.h"
#include "framework/ads/bridge/bridge_class.h"
#include "framework/ads/bridge/callback_proxies.h"

namespace tarn {

// The config JSON of createInterstitial: {"ids": [...], "autoReload": .., "preloadBufferSize": ..}.
struct InterstitialBridgeConfig {
  std::vector<std::string> ids;
  bool autoReload = true;
  std::int32_t preloadBufferSize = 1;

  InterstitialBridgeConfig() = default;
  // Absent ids become the empty list; a buffer size below 2 becomes 1.
  InterstitialBridgeConfig(std::optional<std::vector<std::string>> ids, bool autoReload,
                           std::int32_t preloadBufferSize);
  std::int32_t PreloadBufferSize() const { return preloadBufferSize; }

  TARN_JSON_FIELDS(ids, autoReload, preloadBufferSize)
};

// The show-options JSON of showInterstitial: {"immersiveMode": ..}.
struct InterstitialBridgeShowOptions {
  bool immersiveMode = false;
  explicit InterstitialBridgeShowOptions(bool immersiveMode) : immersiveMode(immersiveMode) {}

  TARN_JSON_FIELDS(immersiveMode)
};

// What the two interstitial wrappers share: the alias, the proxy and its events, readiness, the show
// and the clear.
class InterstitialBridgeWrapper {
 public:
  virtual ~InterstitialBridgeWrapper() = default;
  InterstitialBridgeWrapper(const InterstitialBridgeWrapper&) = delete;
  InterstitialBridgeWrapper& operator=(const InterstitialBridgeWrapper&) = delete;

  const std::string& Alias() const { return alias; }
  // isReady(alias).
  bool IsReady() const;
  // destroy(alias); the flag is dropped. Later calls still go out under the same alias.
  void Clear();

  using InfoEvent = InterstitialCallback::InfoEvent;
  InfoEvent& OnInterstitialLoaded() { return callback->OnInterstitialLoaded; }
  InfoEvent& OnInterstitialDisplayed() { return callback->OnInterstitialDisplayed; }
  InfoEvent& OnInterstitialOpened() { return callback->OnInterstitialOpened; }
  InfoEvent& OnInterstitialClosed() { return callback->OnInterstitialClosed; }
  InfoEvent& OnInterstitialClicked() { return callback->OnInterstitialClicked; }
  InterstitialCallback::FailedEvent& OnInterstitialFailedToLoad() { return callback->OnInterstitialFailedToLoad; }
  InterstitialCallback::PaidEvent& OnInterstitialPaidImpression() { return callback->OnInterstitialPaidImpression; }
  InterstitialCallback::PlainEvent& OnInterstitialDisplayable() { return callback->OnInterstitialDisplayable; }
  ConcurrentEvent<const platform::LoadAdError&>& OnAdLoadFailedCompat() { return callback->OnAdLoadFailedCompat; }
  ConcurrentEvent<const platform::AdValue&>& OnAdPaid() { return callback->OnAdPaid; }
  ConcurrentEvent<>& OnAdClicked() { return callback->OnAdClicked; }
  ConcurrentEvent<>& OnAdFullScreenContentOpened() { return callback->OnAdFullScreenContentOpened; }
  ConcurrentEvent<>& OnAdFullScreenContentClosed() { return callback->OnAdFullScreenContentClosed; }
  ConcurrentEvent<const platform::AdError&>& OnAdFullScreenContentFailed() {
    return callback->OnAdFullScreenContentFailed;
  }

 protected:
  // Sets the class up, takes the next alias, creates the proxy, sends createInterstitial with the
  // config's JSON and setInterstitialCallback, and logs
  // "<tag> create={0} setCallback={1} alias={2} config={3}".
  InterstitialBridgeWrapper(BridgeWrapperClass& cls, std::string logTag, const InterstitialBridgeConfig& config);

  // loadInterstitial(activity, alias, size), logged "<tag> load={0} alias={1} preloadBufferSize={2}".
  void SendLoad(std::int32_t preloadBufferSize);
  // showInterstitial(activity, alias, options JSON), logged "<tag> show={0} alias={1} options={2}".
  void SendShow(bool immersiveMode);

  BridgeWrapperClass& cls;
  const std::string logTag;
  std::string alias;
  std::shared_ptr<InterstitialCallback> callback;
};

// The wrapper of the plain native interstitial; its ids are sent as given.
class InterstitialAdInstance final : public InterstitialBridgeWrapper {
 public:
  using InterstitialConfig = InterstitialBridgeConfig;
  using InterstitialShowOptionsConfig = InterstitialBridgeShowOptions;

  // Without a config: no ids, autoReload true, buffer size 1.
  explicit InterstitialAdInstance(const std::optional<InterstitialConfig>& config = std::nullopt);

  // loadInterstitial with the buffer size of the config (at least 1).
  void Load();
  // A size below 2 is sent as 1.
  void Load(std::int32_t customPreloadBufferSize);
  void Show(bool immersiveMode) { SendShow(immersiveMode); }

  std::int32_t preloadBufferSizeValue() const { return preloadBufferSize; }

 private:
  std::int32_t preloadBufferSize = 1;
};

// The wrapper the launch sequence uses; its ids are cleaned (blanks skipped, trimmed, repeats
// dropped) before they are sent.
class InterstitialAndroidInstance final : public InterstitialBridgeWrapper {
 public:
  using InterstitialAndroidConfig = InterstitialBridgeConfig;
  using InterstitialShowOptions = InterstitialBridgeShowOptions;

  explicit InterstitialAndroidInstance(const std::optional<InterstitialAndroidConfig>& config = std::nullopt);

  // loadInterstitial(activity, alias) without a size, logged "[InterstitialAndroidInstance] load={0} alias={1}".
  void LoadInterstitial();
  // A size below 2 is sent as 1.
  void LoadInterstitial(std::int32_t customPreloadBufferSize);
  void ShowInterstitial(bool immersiveMode) { SendShow(immersiveMode); }

  // In order: blank entries skipped, the others trimmed, repeats (exact comparison) skipped.
  static std::vector<std::string> CleanIds(const std::vector<std::string>& ids);
};

}  // namespace tarn
