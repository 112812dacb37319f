/*
 * Collects the ads, mediation and custom configuration documents as the remote service, the local
 * prefs and the running game hold them, and shows them as indented JSON in a shared viewer, next
 * to an overview that compares the real documents with the defaults. Refresh is the hub: it takes
 * new snapshots, rewrites the summary and redraws the viewer if it is open. Start and the
 * readiness events lead to it. The viewer's buttons only change the current mode, section, custom
 * key or folded keys and redraw from those snapshots. Folding works on lines of text, so it
 * depends on the indented layout Pretty gives.
 */
#include "framework/debug/config_workspace.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/scene_file.h"
#include "engine/json/json_tree.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/strings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/ad_core_base.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/common/json_tool.h"
#include "framework/debug/detail_viewer.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/remoteconfig/remote_config.h"
#include "platform/firebase/firebase_remote_config.h"

namespace tarn {

namespace {

// Serves both as the prefs key of the saved ads document and as its key at the remote service.
constexpr std::string_view kAdsKey = "ads_config";

// Re-indenting grows with the square of the nesting, so a hostile remote document nested far deeper
// than any reader accepts is shown as it came.
bool NestedBeyondReaders(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (ch == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string and brackets
        // after it stay uncounted.
        ++i;
      } else if (ch == '"') {
        inString = false;
      }
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '{' || ch == '[') {
      // Exactly kJsonMaxDepth open brackets still pass; the next one makes the answer true at
      // once, without reading the rest.
      if (++depth > engine::kJsonMaxDepth) return true;
    } else if ((ch == '}' || ch == ']') && depth > 0) {
      // A stray closing bracket at depth 0 is ignored, since the unsigned counter would wrap
      // round.
      --depth;
    }
  }
  return false;
}

// The overview's comparison passes both documents through here, so they meet in the same layout.
// The lengths it prints are therefore those of the formatted text, not of the stored one.
std::string Pretty(std::string_view text) {
  return NestedBeyondReaders(text) ? std::string(text) : JsonTool::FormatJson(text);
}

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }
std::string YesNo(bool yes) { return yes ? "YES" : "NO"; }
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// The "(EMPTY) " mark sets the reason apart from a real document. A reason is a single line, so
// the folding code, which needs at least three, leaves it whole.
std::string EnsureNotEmpty(const std::string& value, std::string_view reason) {
  return value.empty() ? "(EMPTY) " + std::string(reason) : value;
}

// The remote service's current value of a key; raises whatever the service raises.
std::string RemoteValue(std::string_view key) {
  // Callers first check that Firebase is initialized and are ready for an exception.
  return platform::IFirebaseRemoteConfig::DefaultInstance().GetValue(key).StringValue();
}

// A remote value for the final pass: nothing while Firebase is not up (the service cannot be asked
// then), the failure as its debug text when the read throws, else the value pretty-printed.
std::string GuardedRemoteValue(const RemoteConfig& rc, std::string_view key) {
  if (!rc.IsFirebaseInitialized()) return {};
  // Formatting runs inside the guard as well, so a failure there also ends up as text in the
  // viewer instead of stopping the refresh.
  return DebugSectionBase::SafeDebugText([key] { return Pretty(RemoteValue(key)); });
}

// Looks up without inserting, which lets const methods use it; nullptr means no entry. The pointer
// leads into the map and dies with the entry, so it must not be kept across a refresh.
const std::string* FindText(const std::map<std::string, std::string, std::less<>>& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// The lines of a text with carriage returns removed, split at line feeds.
std::vector<std::string> SplitLines(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != '\r') clean += c;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  // There is always at least one line: "" gives one empty line, and "a\n" gives "a" and an empty
  // one.
  while (true) {
    const std::size_t end = clean.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(clean.substr(start));
      break;
    }
    lines.push_back(clean.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Carries the nesting depth over one line; escaped characters and strings do not count.
int ScanJsonDepth(std::string_view line, int depth) {
  // Each line can start outside a string because JSON allows no raw line feed within one. Thus
  // `"ads": {` takes depth 1 to 2, `},` takes 2 back to 1, and `"note": "{"` changes nothing.
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '"') {
      inString = !inString;
      continue;
    }
    if (inString) continue;
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && depth > 0) --depth;
  }
  return depth;
}

// The search must start just after the opening quote. In `"a\"b"` from index 1 the backslash at 2
// skips the quote at 3, and the result is 5. An unclosed string gives npos.
std::size_t FindClosingQuote(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text[i] == '"') return i;
  }
  return std::string_view::npos;
}

// The start must lie outside a string, as it does right after a closing quote; otherwise the
// in-string state is reversed and the wrong colon is found.
std::size_t FindColonOutsideString(std::string_view text, std::size_t from) {
  bool inString = false;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '"') inString = !inString;
    else if (c == ':' && !inString) return i;
  }
  return std::string_view::npos;
}

// A line `"name": {` or `"name": [` gives the name and the bracket.
bool TryParseTopLevelContainerLine(std::string_view line, std::string& key, char& kind) {
  const std::string trimmed = engine::text::TrimStart(line);
  // The view points into trimmed, which therefore has to live as long as t does.
  const std::string_view t(trimmed);
  if (t.empty() || t[0] != '"') return false;
  const std::size_t close = FindClosingQuote(t, 1);
  // A closing quote at index 1 means the empty name "", which is refused, so a section's key is
  // never empty.
  if (close == std::string_view::npos || close <= 1) return false;
  const std::size_t colon = FindColonOutsideString(t, close + 1);
  if (colon == std::string_view::npos) return false;
  const std::string rest = engine::text::TrimStart(t.substr(colon + 1));
  // Scalars such as `"id": 3` are refused, and so is a bracket that only opens on the next line.
  if (rest.empty() || (rest[0] != '{' && rest[0] != '[')) return false;
  // The name is taken as written, with its escapes, so that it can be put back unchanged in a
  // folded line. Both outputs are set only on success.
  key = std::string(t.substr(1, close - 1));
  kind = rest[0];
  return true;
}

std::string LeadingWhiteSpace(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return std::string(line.substr(0, n));
}

// Loose equality of two documents: carriage returns dropped and the ends trimmed.
bool LooselyEqual(std::string_view a, std::string_view b) {
  // Beyond this it is a plain text comparison: the same members in another order count as
  // different.
  auto clean = [](std::string_view text) {
    std::string out;
    for (char c : text) {
      if (c != '\r') out += c;
    }
    return engine::text::Trim(out);
  };
  return clean(a) == clean(b);
}

// The selectedAdCoreName of an ads document; "" when it is empty, unreadable or lacks the name.
std::string ReadSelectedAdCoreName(std::string_view text) {
  if (text.empty()) return {};
  // An unreadable document must not break the overview; the empty name turns up there as an error
  // line instead.
  try {
    return AdSystemConfigs::Parse(text).selectedAdCoreName;
  } catch (...) {
    return {};
  }
}

// The name is also the prefs key and the remote key of the core's mediation document. An empty
// result tells callers to pass over the entry.
std::string CoreNameOf(const NetConfigsSO::AdCoreInfos& entry) {
  AdCoreBase* core = entry.Core();
  return core == nullptr ? std::string() : core->AdCoreName();
}

}  // namespace

// ---- Scene type ----

void ConfigWorkspaceSection::RegisterSceneType() {
  // The strings are the field names looked up in the scene data, so they have to agree with that
  // data.
  engine::SceneComponents::Register<ConfigWorkspaceSection>(
      std::string(kSceneType), [](ConfigWorkspaceSection& s, const engine::SceneFields& f) {
        f.Ref("titleText", s.titleText);
        f.Ref("hintText", s.hintText);
        f.Ref("summaryText", s.summaryText);
        f.Ref("openViewerButton", s.openViewerButton);
        f.Ref("trackingPreviewButton", s.trackingPreviewButton);
        f.Ref("detailViewer", s.detailViewer);
      });
}

// ---- Names ----

std::string_view ConfigWorkspaceSection::ModeId(ConfigViewerMode mode) {
  // The id goes to the viewer to mark the active mode and also forms the end of the key for the
  // fold state. Without a default label a compiler can warn about a mode that is not handled.
  switch (mode) {
    case ConfigViewerMode::Remote: return "remote";
    case ConfigViewerMode::Cache: return "cache";
    case ConfigViewerMode::Real: return "real";
  }
  return "";
}

std::string_view ConfigWorkspaceSection::ModeTitle(ConfigViewerMode mode) {
  switch (mode) {
    case ConfigViewerMode::Remote: return "RC";
    case ConfigViewerMode::Cache: return "Cache";
    case ConfigViewerMode::Real: return "Real";
  }
  return "";
}

// These ids are the strings BindActions hands out. A new section needs a branch here and in
// BuildCurrentViewerBodyText, and in the options and fold key if it has them.
std::string ConfigWorkspaceSection::SectionTitle(std::string_view section) const {
  if (section == "overview") return "Overview";
  if (section == "ads") return "Ads";
  if (section == "mediation") return "Mediation";
  if (section == "custom") return "Custom (" + (currentViewerCustomKey_.empty() ? std::string("-") : currentViewerCustomKey_) + ")";
  return "Unknown";
}

// The running ads hub decides. Before it has a name, the first named core of the configuration
// asset stands in, so the result can change during startup. Empty means that no core is known.
std::string ConfigWorkspaceSection::ResolveCurrentAdCoreKey() {
  if (AdsLogic* hub = AdsLogic::Ins()) {
    std::string name = hub->AdCoreName();
    if (!name.empty()) return name;
  }
  if (const NetConfigsSO* so = NetConfigsSO::Ins()) {
    for (const NetConfigsSO::AdCoreInfos& entry : so->adCores) {
      std::string name = CoreNameOf(entry);
      if (!name.empty()) return name;
    }
  }
  return {};
}

// For display only. Code that needs a key calls ResolveCurrentAdCoreKey, where no core is an empty
// string rather than "(none)".
std::string ConfigWorkspaceSection::ResolveCurrentAdCoreName() {
  std::string key = ResolveCurrentAdCoreKey();
  return key.empty() ? std::string("(none)") : key;
}

// Keeps the asset's order, and the first key becomes the viewer's default choice.
std::vector<std::string> ConfigWorkspaceSection::GetCustomConfigKeys() {
  std::vector<std::string> keys;
  const NetConfigsSO* so = NetConfigsSO::Ins();
  if (so == nullptr) return keys;
  for (const auto& entry : so->listCustomRemoteConfigs) {
    if (!entry.key.empty()) keys.push_back(entry.key);
  }
  return keys;
}

// ---- Life cycle ----

void ConfigWorkspaceSection::Awake() {
  ApplyStaticText();
  DebugSectionBase::Awake();  // binds the buttons
  BindReadinessEvents();
}

void ConfigWorkspaceSection::Start() { Refresh(); }

// The event handlers capture a bare this, so they have to be gone before the section is.
void ConfigWorkspaceSection::OnDestroy() { UnbindReadinessEvents(); }

void ConfigWorkspaceSection::ApplyStaticText() {
  SetText(titleText.get(), "Configs workspace");
  SetText(hintText.get(),
                    "Use Full Viewer for JSON inspection, or Tracking Preview to see how the current Real config "
                    "will be formatted into tracking tokens.");
  if (detailViewer) detailViewer->SetCustomKeysHeaderText("Custom keys");
}

void ConfigWorkspaceSection::BindActions() {
  BindButton(openViewerButton.get(), [this] { OpenConfigsViewer(); });
  BindButton(trackingPreviewButton.get(), [this] { OpenTrackingPreview(); });
  if (!detailViewer) return;
  // The viewer is shared and may outlive the section: its buttons reach the section through a handle.
  const engine::WeakRef<ConfigWorkspaceSection> self(this);
  // Both factories return handlers that own copies of the handle and the argument, because the
  // clicks come after BindActions has returned.
  auto mode = [self](ConfigViewerMode m) {
    return [self, m] {
      if (self) self->SetViewerMode(m);
    };
  };
  auto section = [self](std::string s) {
    return [self, s] {
      if (self) self->SetViewerSection(s);
    };
  };
  detailViewer->BindConfigActions(mode(ConfigViewerMode::Remote), mode(ConfigViewerMode::Cache),
                                  mode(ConfigViewerMode::Real), section("overview"), section("ads"),
                                  section("mediation"), section("custom"));
}

void ConfigWorkspaceSection::BindReadinessEvents() {
  // Binding twice would make one event refresh the section several times.
  if (readinessEventsBound_) return;
  readinessSubscriptions_.clear();
  readinessSubscriptions_.push_back(RemoteConfig::OnAllJsonsComplete().Subscribe([this] { OnReadinessEvent(true); }));
  readinessSubscriptions_.push_back(RemoteConfig::OnAdsConfigApplied().Subscribe([this] { OnReadinessEvent(false); }));
  readinessSubscriptions_.push_back(
      RemoteConfig::OnMediationConfigApplied().Subscribe([this] { OnReadinessEvent(false); }));
  readinessSubscriptions_.push_back(
      RemoteConfig::OnCustomConfigsApplied().Subscribe([this] { OnReadinessEvent(false); }));
  readinessSubscriptions_.push_back(NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnReadinessEvent(false); }));
  readinessEventsBound_ = true;
}

void ConfigWorkspaceSection::UnbindReadinessEvents() {
  readinessSubscriptions_.clear();
  readinessEventsBound_ = false;
}

void ConfigWorkspaceSection::OnReadinessEvent(bool allComplete) {
  // Events raised outside play mode are ignored.
  if (!engine::Application::isPlaying()) return;
  // Set before the refresh, so that the redraw already reports a missing value as empty and no
  // longer as not determined.
  if (allComplete) hasReceivedAllJsonsComplete_ = true;
  Refresh();
}

// ---- Snapshots ----

void ConfigWorkspaceSection::Refresh() {
  // The snapshots come first because the viewer draws its documents from them.
  RefreshConfigCaches();
  RefreshSummary();
  RefreshViewer();
}

void ConfigWorkspaceSection::RefreshConfigCaches() {
  const NetConfigsSO* so = NetConfigsSO::Ins();
  // The Cache view shows what the prefs held at this moment; a later save appears only after
  // another refresh.
  adsPrefsSnapshot_ = Pretty(engine::PlayerPrefs::GetString(kAdsKey, ""));

  mediationPrefsSnapshotByCore_.clear();
  if (so != nullptr) {
    for (const auto& entry : so->adCores) {
      const std::string name = CoreNameOf(entry);
      if (!name.empty()) mediationPrefsSnapshotByCore_[name] = Pretty(engine::PlayerPrefs::GetString(name, ""));
    }
  }

  customRcPrefsCache_.clear();
  if (so != nullptr) {
    for (const auto& entry : so->listCustomRemoteConfigs) {
      if (entry.key.empty()) continue;
      // The asset's own content stands in both for a missing key and for a saved empty string. A
      // custom key's Cache view can therefore show the default, whereas ads and mediation report
      // an empty cache.
      std::string text = engine::PlayerPrefs::GetString(entry.key, entry.contentAndroid);
      if (text.empty()) text = entry.contentAndroid;
      customRcPrefsCache_[entry.key] = Pretty(text);
    }
  }

  cachedLocalOverviewText_ = so == nullptr ? std::string("(EMPTY) NetConfigsSO missing") : BuildConfigsSoSummaryText();

  RemoteConfig* rc = RemoteConfig::Ins();
  // Without the remote configuration the local snapshots are still new, and the remote and real
  // ones stay as they were.
  if (rc == nullptr) return;

  // Progressive pass: whatever has been applied so far, and the remote values once Firebase is up.
  if (!rc->ads_config().empty()) {
    // An empty document is left out at this stage because it may just not have been applied yet;
    // the flag stays down and the view says "not determined yet".
    adsFinalCache_ = Pretty(rc->ads_config());
    hasAdsRealValue_ = true;
  }
  if (rc->IsFirebaseInitialized()) {
    try {
      // If the read throws, neither the old text nor the flag changes. A read that returns an
      // empty text does set the flag, so the view then reports an empty value.
      adsRemoteCache_ = Pretty(RemoteValue(kAdsKey));
      hasAdsRemoteValue_ = true;
    } catch (...) {
      // Not readable yet; the final pass reports it.
    }
  }
  const std::string coreKey = ResolveCurrentAdCoreKey();
  if (!coreKey.empty()) {
    std::string mediation = Pretty(rc->mediation_config());
    // Tested before the move on the next line, which leaves the string's content unspecified. An
    // empty document is stored too, and readers treat it like a missing one.
    if (!mediation.empty()) hasMediationRealValue_ = true;
    mediationFinalByCore_[coreKey] = std::move(mediation);
    if (rc->IsFirebaseInitialized()) {
      try {
        mediationRemoteByCore_[coreKey] = Pretty(RemoteValue(coreKey));
        hasMediationRemoteValue_ = true;
      } catch (...) {
        // Not readable yet; the final pass reports it.
      }
    }
  }

  // Final pass, once the apply has finished: every remote and real value, missing ones as empty.
  if (!rc->IsDataFetched()) return;
  // Set here as well as by the event, so a section that subscribes after the event has fired still
  // reaches the final state.
  hasReceivedAllJsonsComplete_ = true;
  // From here on results replace the earlier ones even when they are empty or hold the debug text
  // of a failed read.
  adsRemoteCache_ = GuardedRemoteValue(*rc, kAdsKey);
  adsFinalCache_ = Pretty(rc->ads_config());
  hasAdsRemoteValue_ = true;
  hasAdsRealValue_ = true;

  // Drops what the progressive pass may have stored under a core name that has since changed.
  mediationRemoteByCore_.clear();
  mediationFinalByCore_.clear();
  if (so != nullptr) {
    for (const auto& entry : so->adCores) {
      const std::string name = CoreNameOf(entry);
      // The remote service is asked for each named core, but the real document below exists only
      // for the current one, since the remote configuration holds a single mediation document.
      if (!name.empty()) mediationRemoteByCore_[name] = GuardedRemoteValue(*rc, name);
    }
  }
  if (!coreKey.empty()) mediationFinalByCore_[coreKey] = Pretty(rc->mediation_config());
  hasMediationRemoteValue_ = true;
  hasMediationRealValue_ = true;

  // Custom remote and real values are filled only in this final pass, which is why their views say
  // they are waiting until then.
  customRcRemoteCache_.clear();
  customRcFinalCache_.clear();
  if (so != nullptr) {
    for (const auto& entry : so->listCustomRemoteConfigs) {
      if (entry.key.empty()) continue;
      customRcRemoteCache_[entry.key] = GuardedRemoteValue(*rc, entry.key);
      customRcFinalCache_[entry.key] = Pretty(rc->GetCustomRemoteConfigs(entry.key));
    }
  }
}

// ---- Summary ----

void ConfigWorkspaceSection::RefreshSummary() {
  const NetConfigsSO* so = NetConfigsSO::Ins();
  std::vector<std::string> lines;
  lines.push_back("Selected AdCore: " + ResolveCurrentAdCoreName());
  // The counts are sizes of the asset's lists, entries without a name or key included, so they can
  // exceed what the viewer offers.
  lines.push_back(engine::text::Format(
      "Setup mode: {0} | AdCores: {1} | Custom RC keys: {2}",
      so == nullptr ? std::string_view("Unknown") : ToString(so->setupConfigNETType),
      so == nullptr ? 0 : static_cast<int>(so->adCores.size()),
      so == nullptr ? 0 : static_cast<int>(so->listCustomRemoteConfigs.size())));
  const RemoteConfig* rc = RemoteConfig::Ins();
  if (rc == nullptr) {
    lines.emplace_back("Remote: instance missing");
  } else {
    lines.push_back("Remote: firebase=" + OnOff(rc->IsFirebaseInitialized()) + " fetched=" + OnOff(rc->IsDataFetched()) +
                    " applied=" + OnOff(rc->IsRefrectedProperties()));
  }
  lines.emplace_back("Open Full Viewer for JSON, or Tracking Preview to inspect final tracking tokens from current Real config.");
  SetText(summaryText.get(), engine::text::Join("\n", lines));
}

// ---- Viewer ----

void ConfigWorkspaceSection::OpenConfigsViewer() {
  if (!detailViewer) return;
  // The viewer must be shown first, because RefreshViewer does nothing while its modal is
  // inactive.
  detailViewer->ShowConfigViewer();
  RefreshViewer();
}

void ConfigWorkspaceSection::SetViewerMode(ConfigViewerMode mode) {
  currentViewerMode_ = mode;
  RefreshViewer();
}

void ConfigWorkspaceSection::SetViewerSection(std::string_view section) {
  currentViewerSection_ = std::string(section);
  RefreshViewer();
}

void ConfigWorkspaceSection::HandleCustomKeySelected(std::string_view key) {
  currentViewerCustomKey_ = std::string(key);
  RefreshViewer();
}

void ConfigWorkspaceSection::RefreshViewer() {
  DebugDetailViewer* viewer = detailViewer.get();
  if (viewer == nullptr) return;
  engine::GameObject* modal = viewer->ModalRoot();
  // Nothing is lost by returning here: state changes are kept, and OpenConfigsViewer draws again
  // when it opens the modal.
  if (modal == nullptr || !modal->activeInHierarchy()) return;
  // The default is chosen once; a key the user has picked is kept on later redraws.
  if (currentViewerCustomKey_.empty()) {
    const std::vector<std::string> keys = GetCustomConfigKeys();
    if (!keys.empty()) currentViewerCustomKey_ = keys.front();
  }
  const std::string body = BuildCurrentViewerBodyText();
  // The options are read from the folded body. A folded line such as `"ads": {...},` opens and
  // closes its bracket, so the depth stays 1 and the line still counts as a section. The list of
  // keys is thus the same folded or not.
  const ViewerOptions options = BuildViewerOptions(body);
  // The viewer may call back after the section is gone, so the callback holds a weak handle.
  engine::WeakRef<ConfigWorkspaceSection> self(this);
  viewer->RenderConfigViewer("Configs Viewer | " + SectionTitle(currentViewerSection_) + " | " +
                                 std::string(ModeTitle(currentViewerMode_)),
                             body, options.show, options.header, options.ids, options.labels,
                             std::string(ModeId(currentViewerMode_)), currentViewerSection_, options.selected,
                             [self](const std::string& key) {
                               if (self) self->HandleViewerOptionSelected(key);
                             });
}

std::string ConfigWorkspaceSection::UncollapsedSectionText() const {
  if (currentViewerSection_ == "ads") return GetAdsConfigViewText(currentViewerMode_);
  if (currentViewerSection_ == "mediation") return GetMediationConfigViewText(currentViewerMode_);
  return {};
}

std::string ConfigWorkspaceSection::BuildCurrentViewerBodyText() {
  const std::string& section = currentViewerSection_;
  if (section == "overview") return BuildOverviewViewerText();
  if (section == "custom") return GetCustomConfigViewText(currentViewerMode_, currentViewerCustomKey_);
  if (section != "ads" && section != "mediation") return "(UNKNOWN SECTION)";
  std::string text = UncollapsedSectionText();
  const std::string stateKey = GetCurrentViewerCollapseStateKey();
  std::vector<TopLevelJsonSection> sections;
  // Reasons, single-line texts and documents without a named top-level container are shown whole.
  if (stateKey.empty() || !TryParseTopLevelJsonSections(text, sections)) return text;
  EnsureDefaultCollapsedState(stateKey, sections);
  return BuildCollapsedJsonText(text, collapsedTopLevelKeysByViewer_[stateKey]);
}

// Every mode, and for mediation every core, has its own fold state. A core named X in Cache mode
// gives "mediation:X:cache". An empty key means that the section cannot be folded.
std::string ConfigWorkspaceSection::GetCurrentViewerCollapseStateKey() const {
  const std::string mode(ModeId(currentViewerMode_));
  if (currentViewerSection_ == "ads") return "ads:" + mode;
  if (currentViewerSection_ == "mediation") return "mediation:" + ResolveCurrentAdCoreKey() + ":" + mode;
  return {};
}

std::set<std::string, std::less<>>* ConfigWorkspaceSection::CurrentCollapsedTopLevelKeys() {
  const std::string stateKey = GetCurrentViewerCollapseStateKey();
  if (stateKey.empty()) return nullptr;
  // Creates an empty set, meaning everything is expanded, when there is none yet. Callers edit the
  // stored set through the pointer.
  return &collapsedTopLevelKeysByViewer_[stateKey];
}

void ConfigWorkspaceSection::EnsureDefaultCollapsedState(const std::string& stateKey,
                                                         const std::vector<TopLevelJsonSection>& sections) {
  // The separate record of initialized views is needed because an empty set can also mean that the
  // user has expanded everything. A text without sections does not count as the first showing, so
  // a document that arrives later still starts folded.
  if (sections.empty() || collapseInitializedViewerKeys_.contains(stateKey)) return;
  auto& set = collapsedTopLevelKeysByViewer_[stateKey];
  set.clear();
  for (const TopLevelJsonSection& section : sections) set.insert(section.Key);
  collapseInitializedViewerKeys_.insert(stateKey);
}

ConfigWorkspaceSection::ViewerOptions ConfigWorkspaceSection::BuildViewerOptions(std::string_view body) {
  ViewerOptions options;
  if (currentViewerSection_ == "custom") {
    const std::vector<std::string> keys = GetCustomConfigKeys();
    if (keys.empty()) return options;
    options.show = true;
    options.header = "Custom keys";
    // ids and labels run in parallel: the viewer shows the label and hands back the id at the same
    // position.
    options.ids = keys;
    options.labels = keys;
    options.selected = currentViewerCustomKey_;
    return options;
  }
  if (currentViewerSection_ != "ads" && currentViewerSection_ != "mediation") return options;
  const std::string stateKey = GetCurrentViewerCollapseStateKey();
  std::vector<TopLevelJsonSection> sections;
  if (stateKey.empty() || !TryParseTopLevelJsonSections(body, sections)) return options;
  EnsureDefaultCollapsedState(stateKey, sections);
  const auto& collapsed = collapsedTopLevelKeysByViewer_[stateKey];
  // HandleViewerOptionSelected makes the same test, and the two must agree or the button would not
  // do what its label says. One expanded key is enough for "Collapse All".
  const bool anyExpanded = std::any_of(sections.begin(), sections.end(),
                                       [&](const TopLevelJsonSection& s) { return !collapsed.contains(s.Key); });
  options.show = true;
  options.header = "Top level";
  options.ids.emplace_back(ToggleAllViewerOptionKey);
  options.labels.emplace_back(anyExpanded ? "Collapse All" : "Expand All");
  for (const TopLevelJsonSection& section : sections) {
    options.ids.push_back(section.Key);
    options.labels.push_back((collapsed.contains(section.Key) ? "+ " : "- ") + section.Key);
  }
  return options;
}

void ConfigWorkspaceSection::HandleViewerOptionSelected(const std::string& optionKey) {
  if (currentViewerSection_ == "custom") {
    currentViewerCustomKey_ = optionKey;
    RefreshViewer();
    return;
  }
  auto* collapsed = CurrentCollapsedTopLevelKeys();
  if (collapsed == nullptr) return;
  std::vector<TopLevelJsonSection> sections;
  // The unfolded text is parsed here, and the result also confirms that there is still something
  // to fold before the set is changed.
  if (!TryParseTopLevelJsonSections(UncollapsedSectionText(), sections)) return;
  if (optionKey == ToggleAllViewerOptionKey) {
    const bool anyExpanded = std::any_of(sections.begin(), sections.end(),
                                         [&](const TopLevelJsonSection& s) { return !collapsed->contains(s.Key); });
    if (anyExpanded) {
      for (const TopLevelJsonSection& section : sections) collapsed->insert(section.Key);
    } else {
      collapsed->clear();
    }
  } else if (auto it = collapsed->find(optionKey); it != collapsed->end()) {
    // A key in the set is folded, so removing it expands that section; a key not in the set is
    // added and folds.
    collapsed->erase(it);
  } else {
    collapsed->insert(optionKey);
  }
  RefreshViewer();
}

// ---- JSON sections ----

bool ConfigWorkspaceSection::TryParseTopLevelJsonSections(std::string_view text,
                                                         std::vector<TopLevelJsonSection>& sections) {
  sections.clear();
  if (engine::text::IsNullOrWhiteSpace(text)) return false;
  const std::vector<std::string> lines = SplitLines(text);
  // A foldable document has at least an opening line, one member line and a closing line.
  if (lines.size() <= 2) return false;
  std::vector<int> before(lines.size());
  std::vector<int> after(lines.size());
  int depth = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    before[i] = depth;
    depth = ScanJsonDepth(lines[i], depth);
    after[i] = depth;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (before[i] != 1) continue;
    TopLevelJsonSection section;
    // Scalars, the root's closing bracket and the unnamed elements of a root array drop out here.
    if (!TryParseTopLevelContainerLine(lines[i], section.Key, section.ContainerKind)) continue;
    std::size_t end = i;
    while (end < lines.size() && after[end] != 1) ++end;
    // The container never closes, as in a truncated document, so it is left unfolded.
    if (end == lines.size()) continue;
    section.StartLine = static_cast<int>(i);
    section.EndLine = static_cast<int>(end);
    section.HasTrailingComma = engine::text::EndsWith(engine::text::TrimEnd(lines[end]), ",");
    sections.push_back(std::move(section));
  }
  return !sections.empty();
}

std::string ConfigWorkspaceSection::BuildCollapsedJsonText(std::string_view text,
                                                          const std::set<std::string, std::less<>>& collapsed) {
  std::vector<TopLevelJsonSection> sections;
  // With nothing to fold the text comes back untouched; otherwise carriage returns and trailing
  // line feeds are lost.
  if (text.empty() || collapsed.empty() || !TryParseTopLevelJsonSections(text, sections)) return std::string(text);
  const std::vector<std::string> lines = SplitLines(text);
  const int count = static_cast<int>(lines.size());
  std::string out;
  int cursor = 0;
  for (const TopLevelJsonSection& section : sections) {
    if (section.StartLine < cursor) continue;
    for (; cursor < section.StartLine && cursor < count; ++cursor) out += lines[cursor] + "\n";
    if (cursor >= count) break;
    // The cursor stays on the first line of an expanded section, so its lines are copied by the
    // next round's inner loop or by the loop at the end.
    if (!collapsed.contains(section.Key)) continue;
    // With a folded, the example in TryParseTopLevelJsonSections becomes `{`, `"a": {...},`, `"b":
    // []`, `}`. Indentation and comma are kept, so the rest still reads as one document.
    out += LeadingWhiteSpace(lines[section.StartLine]) + "\"" + section.Key + "\": " +
           (section.ContainerKind == '[' ? "[...]" : "{...}") + (section.HasTrailingComma ? "," : "") + "\n";
    cursor = section.EndLine + 1;
  }
  for (; cursor < count; ++cursor) out += lines[cursor] + "\n";
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// ---- Per-mode texts ----

std::string ConfigWorkspaceSection::GetAdsConfigViewText(ConfigViewerMode mode) const {
  switch (mode) {
    case ConfigViewerMode::Real:
      // An empty text is reported as a finding only once a value has been determined; before that
      // the view merely says that it is too early to tell.
      return EnsureNotEmpty(adsFinalCache_, hasAdsRealValue_ || hasReceivedAllJsonsComplete_
                                                ? "ADS REAL: RemoteConfig.Ins.ads_config empty (should be rare; "
                                                  "check RefrectProperties fallback path)"
                                                : "ADS REAL: not determined yet");
    case ConfigViewerMode::Cache:
      return EnsureNotEmpty(adsPrefsSnapshot_, "ADS CACHE: LocalPrefs('ads_config') empty at snapshot time");
    case ConfigViewerMode::Remote:
      return EnsureNotEmpty(adsRemoteCache_, hasAdsRemoteValue_ || hasReceivedAllJsonsComplete_
                                                 ? "ADS REMOTE: rc.GetValue('ads_config') is EMPTY (missing key or "
                                                   "empty content)"
                                                 : "ADS REMOTE: not determined yet");
  }
  return {};
}

std::string ConfigWorkspaceSection::GetMediationConfigViewText(ConfigViewerMode mode) const {
  const std::string key = ResolveCurrentAdCoreKey();
  const bool known = hasReceivedAllJsonsComplete_;
  switch (mode) {
    case ConfigViewerMode::Real: {
      if (key.empty()) return "(EMPTY) MEDIATION REAL: AdsLogic.Ins.selectedAdCoreName is null/empty";
      // A missing entry and an empty one are treated alike, because both passes may store empty
      // texts.
      if (const std::string* v = FindText(mediationFinalByCore_, key); v && !v->empty()) return *v;
      if (hasMediationRealValue_ || known) {
        return "(EMPTY) MEDIATION REAL: RemoteConfig.Ins.mediation_config empty for core='" + key +
               "' (check RefrectProperties fallback path)";
      }
      return "(EMPTY) MEDIATION REAL: not determined yet";
    }
    case ConfigViewerMode::Cache: {
      if (key.empty()) return "(EMPTY) MEDIATION CACHE: AdsLogic.Ins.selectedAdCoreName is null/empty";
      if (const std::string* v = FindText(mediationPrefsSnapshotByCore_, key); v && !v->empty()) return *v;
      return "(EMPTY) MEDIATION CACHE: LocalPrefs('" + key +
             "') empty at snapshot time (expected if this core never saved before)";
    }
    case ConfigViewerMode::Remote: {
      if (key.empty()) return "(EMPTY) MEDIATION REMOTE: AdsLogic.Ins.selectedAdCoreName is null/empty";
      if (const std::string* v = FindText(mediationRemoteByCore_, key); v && !v->empty()) return *v;
      if (hasMediationRemoteValue_ || known) {
        return "(EMPTY) MEDIATION REMOTE: rc.GetValue('" + key + "') is EMPTY (missing key or empty content)";
      }
      return "(EMPTY) MEDIATION REMOTE: not determined yet";
    }
  }
  return {};
}

std::string ConfigWorkspaceSection::GetCustomConfigViewText(ConfigViewerMode mode, std::string_view key) const {
  // Occurs when no custom key is configured, as RefreshViewer then has no default to choose.
  if (key.empty()) {
    switch (mode) {
      case ConfigViewerMode::Real:
      case ConfigViewerMode::Cache:
      case ConfigViewerMode::Remote: return "(EMPTY) CUSTOM: key is NULL/EMPTY";
    }
    return {};
  }
  const std::string k(key);
  switch (mode) {
    case ConfigViewerMode::Real:
      if (const std::string* v = FindText(customRcFinalCache_, key); v && !v->empty()) return *v;
      // There is no separate flag as for ads and mediation: these caches are filled only once all
      // documents are complete.
      return hasReceivedAllJsonsComplete_ ? "(EMPTY) CUSTOM REAL: runtime cache empty for key='" + k +
                                                "' (check ApplyCustomRemoteConfigs fallback path)"
                                          : std::string("(EMPTY) CUSTOM REAL: waiting OnAllJsonsComplete (not received yet)");
    case ConfigViewerMode::Cache:
      if (const std::string* v = FindText(customRcPrefsCache_, key); v && !v->empty()) return *v;
      return "(EMPTY) CUSTOM CACHE: LocalPrefs('" + k + "') empty at snapshot time";
    case ConfigViewerMode::Remote:
      if (const std::string* v = FindText(customRcRemoteCache_, key); v && !v->empty()) return *v;
      return hasReceivedAllJsonsComplete_
                 ? "(EMPTY) CUSTOM REMOTE: rc.GetValue('" + k + "') is EMPTY (missing key or empty content)"
                 : std::string("(EMPTY) CUSTOM REMOTE: waiting OnAllJsonsComplete (not received yet)");
  }
  return {};
}

// ---- Overview ----

std::string ConfigWorkspaceSection::BuildOverviewViewerText() const {
  // The first part is the snapshot of the last refresh; the second is worked out again at each
  // redraw and also reads the live ads and remote state.
  return "[Configs SO Summary]\n" + cachedLocalOverviewText_ + "\n\n[Real Config Review]\n" + BuildRealConfigReviewText();
}

std::string ConfigWorkspaceSection::BuildConfigsSoSummaryText() const {
  const NetConfigsSO* so = NetConfigsSO::Ins();
  if (so == nullptr) return "(missing)";
  std::vector<std::string> lines = {
      "DebugPreset: " + std::string(ToString(so->Debug_Preset())),
      "BuildHack: " + TrueFalse(so->build_Hack),
      "Admob_TestDevice: " + TrueFalse(so->admob_testDevice),
      "Admob_TestId: " + TrueFalse(so->admob_testId),
      "Tracking_SendToFirebase: " + TrueFalse(so->tracking_SendToFirebase),
      "DebugUI_KeepLandscape: " + TrueFalse(so->debugUi_KeepLandscape),
      "SetupConfigNETType: " + std::string(ToString(so->setupConfigNETType)),
      "AdsConfigsDefault len: " + std::to_string(so->adsConfigsAndroid.size()),
      "CustomRemoteConfigs count: " + std::to_string(so->listCustomRemoteConfigs.size()),
      "AdCoreInfos count: " + std::to_string(so->adCores.size()),
  };
  return engine::text::TrimEnd(engine::text::Join("\n", lines));
}

std::string ConfigWorkspaceSection::BuildMediationOverviewText() const {
  AdCoreBase* core = AdsLogic::AdsCoreIns();
  if (core == nullptr) return "Wait AdCore init done";
  // The core's own check may throw; its failure is then shown as text.
  return SafeDebugText([core] { return core->DebugRecheckLogic(); });
}

std::string ConfigWorkspaceSection::BuildRealConfigReviewText() const {
  const std::string key = ResolveCurrentAdCoreKey();
  const RemoteConfig* rc = RemoteConfig::Ins();
  std::vector<std::string> lines;
  lines.push_back("Selected AdCore: " + ResolveCurrentAdCoreName());
  lines.push_back(std::string("AdsLogic.AdsConfigIns: ") + (AdsLogic::AdsConfigIns() ? "READY" : "WAIT"));
  lines.push_back(std::string("AdsLogic.AdsCoreIns: ") + (AdsLogic::AdsCoreIns() ? "READY" : "WAIT"));
  lines.push_back("Remote Refrected: " + YesNo(rc != nullptr && rc->IsRefrectedProperties()));

  // Why the running documents cannot be reviewed yet, or "" when they can.
  std::string reason;
  const std::string* mediationReal = FindText(mediationFinalByCore_, key);
  // The first condition that fails gives the only reason shown, even if several hold. The order
  // runs from the ads system through the remote configuration to the documents themselves.
  if (!AdsLogic::AdsConfigIns()) reason = "AdsLogic.AdsConfigIns not ready.";
  else if (!AdsLogic::AdsCoreIns()) reason = "AdsLogic.AdsCoreIns not ready.";
  else if (rc == nullptr || !rc->IsRefrectedProperties()) reason = "RemoteConfig has not finished applying real values.";
  else if (adsFinalCache_.empty()) reason = "Real ads config is empty.";
  else if (key.empty()) reason = "Current adcore key is empty.";
  else if (mediationReal == nullptr || mediationReal->empty()) reason = "Real mediation config is empty for core '" + key + "'.";
  lines.push_back("Real Ready: " + YesNo(reason.empty()));
  // The comparison below needs both real documents and a core name, so the report stops here
  // without them.
  if (!reason.empty()) {
    lines.push_back("Waiting: " + reason);
    return engine::text::TrimEnd(engine::text::Join("\n", lines));
  }

  const NetConfigsSO* so = NetConfigsSO::Ins();
  const std::string& realAds = adsFinalCache_;
  // An empty reason proves that the pointer is not null and the text not empty. This method
  // changes no snapshot, so the reference holds to its end.
  const std::string& realMediation = *mediationReal;
  // Formatted like the real document, so that indentation does not count as a difference. Without
  // the asset both defaults stay empty and lead to warnings below.
  const std::string defaultAds = so == nullptr ? std::string() : Pretty(so->adsConfigsAndroid);
  std::string defaultMediation;
  if (so != nullptr) {
    for (const auto& entry : so->adCores) {
      if (CoreNameOf(entry) == key) {
        defaultMediation = Pretty(entry.defaultConfigsAndroid);
        break;
      }
    }
  }
  const std::string defaultName = ReadSelectedAdCoreName(defaultAds);
  const std::string realName = ReadSelectedAdCoreName(realAds);
  auto orEmpty = [](const std::string& name) { return name.empty() ? std::string("(empty)") : name; };
  const bool adsEqual = LooselyEqual(realAds, defaultAds);
  const bool mediationEqual = LooselyEqual(realMediation, defaultMediation);

  lines.emplace_back();
  lines.emplace_back("-- Real Sources --");
  lines.push_back("Ads real len: " + std::to_string(realAds.size()));
  lines.push_back("Mediation real len: " + std::to_string(realMediation.size()));
  lines.push_back("Default ads len: " + std::to_string(defaultAds.size()));
  lines.push_back("Default mediation len: " + std::to_string(defaultMediation.size()));
  lines.push_back("Default selectedAdCoreName: " + orEmpty(defaultName));
  lines.push_back("Real selectedAdCoreName: " + orEmpty(realName));
  lines.emplace_back();
  lines.emplace_back("-- Compare With Defaults --");
  lines.push_back("Ads real == default: " + YesNo(adsEqual));
  lines.push_back("Mediation real == default: " + YesNo(mediationEqual));
  lines.push_back("Real selectedAdCore == current runtime: " + YesNo(realName == key));

  std::vector<std::string> errors;
  // Only a missing core name, or one that differs from the running core, is an error. Any
  // difference from the defaults is a warning, yet a single changed value is enough to rule out
  // "Status: OK".
  if (realName.empty()) errors.emplace_back("Real ads config missing selectedAdCoreName.");
  else if (realName != key) errors.push_back("Real selectedAdCoreName='" + realName + "' but runtime current adcore='" + key + "'.");
  std::vector<std::string> warnings;
  if (defaultAds.empty()) warnings.emplace_back("Default ads config is empty in Configs SO.");
  if (defaultMediation.empty()) warnings.push_back("Default mediation config is empty for selected adcore '" + key + "'.");
  // Also applies when the real name is empty; the warning then shows Real='' beside the error
  // about the missing name.
  if (!defaultName.empty() && defaultName != realName) {
    warnings.push_back("Default selectedAdCoreName='" + defaultName + "' differs from Real='" + realName + "'.");
  }
  if (!adsEqual) warnings.emplace_back("Real ads config differs from Configs SO default.");
  if (!mediationEqual) warnings.emplace_back("Real mediation config differs from Configs SO default for the selected adcore.");

  lines.emplace_back();
  lines.emplace_back("-- Report --");
  if (errors.empty() && warnings.empty()) {
    lines.emplace_back("Status: OK");
    lines.emplace_back("No overview-level mismatch detected.");
  }
  if (!errors.empty()) {
    lines.emplace_back("[ERROR]");
    for (const std::string& e : errors) lines.push_back(" - " + e);
  }
  if (!warnings.empty()) {
    lines.emplace_back("[WARNING]");
    for (const std::string& w : warnings) lines.push_back(" - " + w);
  }
  // The core's check is appended below the report and does not affect its status, so "Status: OK"
  // can stand above problems listed here.
  const std::string check = BuildMediationOverviewText();
  if (!check.empty()) {
    lines.emplace_back();
    lines.emplace_back("-- AdCore Validation --");
    lines.push_back(engine::text::TrimEnd(check));
  }
  return engine::text::TrimEnd(engine::text::Join("\n", lines));
}

}  // namespace tarn
