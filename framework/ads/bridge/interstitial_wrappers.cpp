/*
 * Turns interstitial calls into calls on the Java bridge class and logs their flags. The shared
 * base constructor gets an alias, sends the config as JSON and registers one callback proxy; later
 * loads, shows and clears name the ad by that alias. The two subclasses differ in their class
 * object, in whether the ids are cleaned, and in how a load without a size is sent. A false flag
 * is logged or returned and never raised as an error here.
 */
#include "framework/ads/bridge/interstitial_wrappers.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/json/json_utility.h"
#include "engine/text/format.h"
#include "framework/ads/bridge/text_lists.h"

namespace tarn {

using platform::JavaValue;

namespace {

// Built on first use and shared by all instances of this wrapper. The Android wrapper has an
// object of its own, so the two number their aliases separately even though the prefix is the
// same.
BridgeWrapperClass& PlainClass() {
  static BridgeWrapperClass cls("InterstitialAdInstance", "interstitial_");
  return cls;
}

BridgeWrapperClass& AndroidClass() {
  static BridgeWrapperClass cls("InterstitialAndroidInstance", "interstitial_");
  return cls;
}

InterstitialBridgeConfig OrDefault(const std::optional<InterstitialBridgeConfig>& config) {
  return config ? *config : InterstitialBridgeConfig(std::vector<std::string>(), true, 1);
}

}  // namespace

// In the initialisers ids and preloadBufferSize name the parameters, not the members. Sizes -3, 0
// and 1 are all stored as 1, while 4 stays 4.
InterstitialBridgeConfig::InterstitialBridgeConfig(std::optional<std::vector<std::string>> ids, bool autoReload,
                                                   std::int32_t preloadBufferSize)
    : ids(ids ? std::move(*ids) : std::vector<std::string>()),
      autoReload(autoReload),
      preloadBufferSize(preloadBufferSize < 2 ? 1 : preloadBufferSize) {}

InterstitialBridgeWrapper::InterstitialBridgeWrapper(BridgeWrapperClass& cls, std::string logTag,
                                                     const InterstitialBridgeConfig& config)
    : cls(cls), logTag(std::move(logTag)) {
  // Must come before the alias is taken: if the setup throws, no number is used up and the next
  // instance still gets "interstitial_1".
  cls.EnsureSetUp();
  alias = cls.NextAlias();
  callback = std::make_shared<InterstitialCallback>();
  const std::string json = engine::JsonUtility::ToJson(config);
  // A false result does not stop the constructor; the callback is registered regardless and both
  // flags go to the log.
  const bool created = cls.CallFlag("createInterstitial", {cls.Activity(), JavaText(alias), JavaText(json)});
  const bool registered =
      cls.CallFlag("setInterstitialCallback", {cls.Activity(), JavaText(alias), JavaValue::Proxy(callback)});
  // The parameter logTag was moved from and hides the member, so the lambda has to say
  // this->logTag to get the text.
  engine::Debug::Log([&] {
    return engine::text::Format("{0} create={1} setCallback={2} alias={3} config={4}", this->logTag, created,
                                registered, alias, json);
  });
}

bool InterstitialBridgeWrapper::IsReady() const { return cls.CallFlag("isReady", {JavaText(alias)}); }

void InterstitialBridgeWrapper::Clear() { (void)cls.CallFlag("destroy", {JavaText(alias)}); }

void InterstitialBridgeWrapper::SendLoad(std::int32_t preloadBufferSize) {
  const bool ok = cls.CallFlag("loadInterstitial", {cls.Activity(), JavaText(alias), JavaValue::Int(preloadBufferSize)});
  engine::Debug::Log([&] {
    return engine::text::Format("{0} load={1} alias={2} preloadBufferSize={3}", logTag, ok, alias, preloadBufferSize);
  });
}

void InterstitialBridgeWrapper::SendShow(bool immersiveMode) {
  const std::string json = engine::JsonUtility::ToJson(InterstitialBridgeShowOptions(immersiveMode));
  const bool ok = cls.CallFlag("showInterstitial", {cls.Activity(), JavaText(alias), JavaText(json)});
  engine::Debug::Log(
      [&] { return engine::text::Format("{0} show={1} alias={2} options={3}", logTag, ok, alias, json); });
}

// The base class does not keep the config, so the size is stored here for later loads. It is
// clamped again because the field is public and may have been changed since the config's
// constructor ran.
InterstitialAdInstance::InterstitialAdInstance(const std::optional<InterstitialConfig>& config)
    : InterstitialBridgeWrapper(PlainClass(), "[InterstitialAdInstance]", OrDefault(config)),
      preloadBufferSize(config ? std::max(1, config->PreloadBufferSize()) : 1) {}

void InterstitialAdInstance::Load() { SendLoad(preloadBufferSize); }

// The custom size applies to this call alone; a later Load() goes back to the stored one.
void InterstitialAdInstance::Load(std::int32_t customPreloadBufferSize) {
  SendLoad(customPreloadBufferSize < 2 ? 1 : customPreloadBufferSize);
}

std::vector<std::string> InterstitialAndroidInstance::CleanIds(const std::vector<std::string>& ids) {
  return CleanTextList(ids, true);
}

namespace {

// Works on a copy, so the caller's config keeps its ids. It runs before the base constructor,
// which puts the cleaned list straight into the JSON.
InterstitialBridgeConfig Cleaned(const std::optional<InterstitialBridgeConfig>& config) {
  InterstitialBridgeConfig c = OrDefault(config);
  c.ids = InterstitialAndroidInstance::CleanIds(c.ids);
  return c;
}

}  // namespace

InterstitialAndroidInstance::InterstitialAndroidInstance(const std::optional<InterstitialAndroidConfig>& config)
    : InterstitialBridgeWrapper(AndroidClass(), "[InterstitialAndroidInstance]", Cleaned(config)) {}

// Sends two arguments instead of three, so the Java side gets no buffer size from this call.
void InterstitialAndroidInstance::LoadInterstitial() {
  const bool ok = cls.CallFlag("loadInterstitial", {cls.Activity(), JavaText(alias)});
  engine::Debug::Log([&] { return engine::text::Format("{0} load={1} alias={2}", logTag, ok, alias); });
}

void InterstitialAndroidInstance::LoadInterstitial(std::int32_t customPreloadBufferSize) {
  SendLoad(customPreloadBufferSize < 2 ? 1 : customPreloadBufferSize);
}

}  // namespace tarn
