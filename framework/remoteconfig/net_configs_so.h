#pragma once
// The framework settings asset "Configs SO": debug preset, SDK test switches, tracking routing, how
// remote configuration is used, the default remote texts and the ad cores of the build.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/json/json_fields.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

class AdCoreBase;  // the ad core contract; defined with the ads layer

// Whether remote configuration uses fetched values.
enum class InitNetType : std::int32_t { Default = 0, RemoteConfigs = 1 };

// "Default" or "RemoteConfigs"; the empty text for another value.
std::string_view ToString(InitNetType type) noexcept;

// The settings asset, loaded by name and read; only the two diagnostic setters change the loaded copy.
class NetConfigsSO final : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "NetConfigsSO";
  static constexpr std::string_view kAssetName = "Configs SO";

  // One custom remote-configuration key with its default texts; also a row of the applied table.
  struct CustomRemoteConfigs {
    std::string key;
    std::string contentAndroid;
    std::string contentIOS;
    std::string contentCountry;

    CustomRemoteConfigs() = default;
    CustomRemoteConfigs(std::string k, std::string content)
        : key(std::move(k)), contentAndroid(std::move(content)) {}

    const std::string& Key() const { return key; }
    void set_Key(std::string value) { key = std::move(value); }
    const std::string& Content() const { return contentAndroid; }
    void set_Content(std::string value) { contentAndroid = std::move(value); }
    const std::string& ContentCountry() const { return contentCountry; }

    TARN_JSON_FIELDS(key, contentAndroid, contentIOS, contentCountry)
  };

  // One ad core of the build with its default mediation documents. The core is named by the path of
  // its data asset in the resources; an empty path is an entry without a core.
  struct AdCoreInfos {
    std::string core;
    bool initPluginAwake = false;
    std::string defaultConfigsAndroid;
    std::string defaultConfigsIOS;
    std::string defaultConfigsCountry;

    // The core asset, or nullptr when the entry names none or no core lookup is installed yet.
    AdCoreBase* Core() const;
    bool InitPluginAwake() const { return initPluginAwake; }
    const std::string& DefaultConfigs() const { return defaultConfigsAndroid; }
    const std::string& DefaultConfigsCountry() const { return defaultConfigsCountry; }

    TARN_JSON_FIELDS(core, initPluginAwake, defaultConfigsAndroid, defaultConfigsIOS, defaultConfigsCountry)
  };

  // How entries reach the core assets they name and the name each core answers; the ads layer
  // installs it when the core contract exists. Cleared with the process-wide state.
  struct AdCoreLookup {
    std::function<AdCoreBase*(std::string_view assetPath)> load;
    std::function<std::string(const AdCoreBase& core)> adCoreName;
  };
  static void SetAdCoreLookup(AdCoreLookup lookup);

  DebugPreset debug_Preset = DebugPreset::FullDebug;
  bool build_Hack = false;
  bool admob_testDevice = false;
  bool admob_testId = false;
  bool tracking_SendToFirebase = false;
  bool debugUi_KeepLandscape = false;
  // The splash runs the earlier, configurable launch sequence instead of the live one.
  bool splash_EarlierBootstrap = false;
  std::string adjustEventIAPAndroid;
  std::string adjustEventIAPIOS;
  InitNetType setupConfigNETType = InitNetType::Default;
  std::string adsConfigsAndroid;
  std::string adsConfigsIOS;
  std::string adsConfigsCountry;
  std::vector<CustomRemoteConfigs> listCustomRemoteConfigs;
  std::vector<AdCoreInfos> adCores;

  TARN_JSON_FIELDS(debug_Preset, build_Hack, admob_testDevice, admob_testId, tracking_SendToFirebase,
                   debugUi_KeepLandscape, adjustEventIAPAndroid, adjustEventIAPIOS, setupConfigNETType,
                   adsConfigsAndroid, adsConfigsIOS, adsConfigsCountry, listCustomRemoteConfigs, adCores,
                   splash_EarlierBootstrap)

  // The asset "Configs SO" from the resources, or nullptr when they lack it (tried again next time).
  static NetConfigsSO* Ins();

  // The stored preset normalised: 4 reads as NormalDebug, 5 as FullDebug, anything unknown as Off.
  DebugPreset Debug_Preset() const;
  bool Build_Hack() const { return build_Hack; }
  bool Admob_TestDevice() const { return admob_testDevice; }
  bool Admob_TestId() const { return admob_testId; }
  bool Tracking_SendToFirebase() const { return tracking_SendToFirebase; }
  bool DebugUI_KeepLandscape() const { return debugUi_KeepLandscape; }
  bool Splash_EarlierBootstrap() const { return splash_EarlierBootstrap; }
  const std::string& AdjustEventIAP() const { return adjustEventIAPAndroid; }
  InitNetType SetupConfigNETType() const { return setupConfigNETType; }
  const std::string& AdsConfigsDefault() const { return adsConfigsAndroid; }
  const std::string& AdsConfigsCountry() const { return adsConfigsCountry; }
  const std::vector<CustomRemoteConfigs>& ListCustomRemoteConfigs() const { return listCustomRemoteConfigs; }
  const std::vector<AdCoreInfos>& ListAdCoreInfos() const { return adCores; }

  // Diagnostic setters: change this loaded copy only (nothing is saved) and refresh the runtime debug
  // state at once while the app runs.
  void SetDebugPreset(DebugPreset preset);
  void SetTrackingSendToFirebase(bool value);
  void PersistChanges();

  std::string GetDebugInfo() const;
};

}  // namespace tarn
