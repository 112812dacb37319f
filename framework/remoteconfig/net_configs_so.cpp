/*
 * Loads the settings asset, applies the two diagnostic setters and renders the whole asset as a
 * text report. Ad core entries carry only a path, which turns into an object through a
 * process-wide lookup that another layer has to install first; until then every entry resolves to
 * nullptr. Presets are normalised both when written and when read, so raw numbers from the stored
 * file never reach callers of Debug_Preset or the report.
 */
#include "framework/remoteconfig/net_configs_so.h"

#include "engine/core/application.h"
#include "engine/core/statics.h"
#include "engine/text/numbers.h"
#include "engine/text/unicode.h"
#include "framework/common/load_source.h"
#include "framework/common/tarn_setup.h"

namespace tarn {

namespace {

// The object is allocated once and never deleted. The reset hook empties it in place, so
// references handed out earlier stay valid.
NetConfigsSO::AdCoreLookup& Lookup() {
  static NetConfigsSO::AdCoreLookup* lookup = [] {
    auto* l = new NetConfigsSO::AdCoreLookup();
    engine::Statics::OnReset("tarn.netconfigs.adcorelookup", [] { Lookup() = {}; });
    return l;
  }();
  return *lookup;
}

// The asset's own name: the last segment of its path in the resources.
std::string_view AssetNameOf(std::string_view path) {
  // Both slash kinds count: "cores/adcore_main_android" gives "adcore_main_android", and a path
  // without a slash comes back whole. The result points into the argument's text and must not
  // outlive it.
  const auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string_view ToString(InitNetType type) noexcept {
  switch (type) {
    case InitNetType::Default:
      return "Default";
    case InitNetType::RemoteConfigs:
      return "RemoteConfigs";
  }
  // Reached when the enum holds a number without a name, which a cast can produce.
  return {};
}

void NetConfigsSO::SetAdCoreLookup(AdCoreLookup lookup) { Lookup() = std::move(lookup); }

AdCoreBase* NetConfigsSO::AdCoreInfos::Core() const {
  if (core.empty()) return nullptr;
  const AdCoreLookup& lookup = Lookup();
  // Calling an empty std::function throws, so an uninstalled load function is answered with
  // nullptr instead.
  return lookup.load ? lookup.load(core) : nullptr;
}

NetConfigsSO* NetConfigsSO::Ins() {
  // The resources keep the one loaded copy for the run, so the setters' changes stay visible, and a
  // copy the engine unloaded is read again instead of being used after it is gone.
  return LoadSource::LoadObject<NetConfigsSO>(kAssetName);
}

DebugPreset NetConfigsSO::Debug_Preset() const {
  return NetFlowDebugSystem::NormalizePreset(static_cast<int>(debug_Preset));
}

void NetConfigsSO::SetDebugPreset(DebugPreset preset) {
  // Normalised before storing, so the field itself holds a named preset: 5 is kept as FullDebug.
  debug_Preset = NetFlowDebugSystem::NormalizePreset(static_cast<int>(preset));
  PersistChanges();
}

void NetConfigsSO::SetTrackingSendToFirebase(bool value) {
  tracking_SendToFirebase = value;
  PersistChanges();
}

void NetConfigsSO::PersistChanges() {
  if (engine::Application::isPlaying()) TARN_SETUP::RefreshRuntimeDebugState();
}

std::string NetConfigsSO::GetDebugInfo() const {
  const DebugPreset preset = Debug_Preset();
  // Taken from the normalised preset, so the name, layers and tracking lines all describe the same
  // one.
  const int p = static_cast<int>(preset);
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += '\n';
  };
  line("===== NetConfigsSO Debug Info =====");
  line("[General]");
  line("Build_Hack: " + engine::text::ToString(build_Hack));
  line("[Ads Test]");
  line("Admob_TestDevice: " + engine::text::ToString(admob_testDevice));
  line("Admob_TestId: " + engine::text::ToString(admob_testId));
  line("[Debug Configs]");
  line("Debug_Preset: " + std::string(ToString(preset)));
  line(NetFlowDebugSystem::DescribePresetVi(p));
  line("Layers: " + NetFlowDebugSystem::DescribeLayersVi(p));
  line("Tracking: " + NetFlowDebugSystem::DescribeTrackingVi(p));
  line("Tracking_SendToFirebase: " + engine::text::ToString(tracking_SendToFirebase));
  line("DebugUI_KeepLandscape: " + engine::text::ToString(debugUi_KeepLandscape));
  line("[Adjust]");
  line("AdjustEventIAP: " + adjustEventIAPAndroid);
  line("[Mediation]");
  line("SetupConfigNETType: " + std::string(ToString(setupConfigNETType)));
  line("[Custom Remote Configs]");
  if (listCustomRemoteConfigs.empty()) {
    line("None");
  } else {
    for (std::size_t i = 0; i < listCustomRemoteConfigs.size(); ++i) {
      const CustomRemoteConfigs& entry = listCustomRemoteConfigs[i];
      line("  #" + std::to_string(i));
      line("    Key: " + entry.key);
      // Counted in UTF-16 units, not bytes: an "é" adds 1 here although it takes two bytes in
      // UTF-8.
      line("    ContentLength: " + std::to_string(engine::text::Utf16Length(entry.contentAndroid)));
    }
  }
  line("[Ad Cores]");
  if (adCores.empty()) {
    line("None");
  } else {
    const AdCoreLookup& lookup = Lookup();
    for (std::size_t i = 0; i < adCores.size(); ++i) {
      const AdCoreInfos& entry = adCores[i];
      // Resolved anew for each report, so writing a report can call the installed load function.
      const AdCoreBase* core = entry.Core();
      line("  #" + std::to_string(i));
      line("    CoreSO: " + (core ? std::string(AssetNameOf(entry.core)) : std::string("NULL")));
      // Three outcomes: "NULL" without a core, empty text when no name function is installed,
      // otherwise that function's answer.
      line("    selectedAdCoreName: " +
           (core ? (lookup.adCoreName ? lookup.adCoreName(*core) : std::string()) : std::string("NULL")));
      line("    InitPluginAwake: " + engine::text::ToString(entry.initPluginAwake));
    }
  }
  // Appended directly rather than through line, so the report ends without a newline.
  out += "===== End NetConfigsSO Debug =====";
  return out;
}

}  // namespace tarn
