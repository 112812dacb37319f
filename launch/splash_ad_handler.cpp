/*
 * Loads and shows launch ads through the channel API and keeps the progress of a showing as a
 * status in the ad storage. AdShow marks a group AdsShowing; the channel's completion (FA) or a
 * timer (PU) later marks AdsComplete, the status WaitToCompleteHandlerAsync waits for. AdShow
 * itself does not wait, so what outlives the call holds the storage pointer and copied strings,
 * not the handler. The PU handler also keeps one layout copy per entry key and sets it up from the
 * configuration before the show.
 */
#include "launch/splash_ad_handler.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/text/format.h"
#include "engine/text/strings.h"
#include "engine/ui/layout.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/force_ad_system.h"
#include "launch/splash_logger.h"

namespace AppBootstrap::Splash {

namespace {

bool Blank(std::string_view text) { return engine::text::IsNullOrWhiteSpace(text); }
std::string Bool(bool value) { return value ? "True" : "False"; }

// The end of a pop-up's display time touches only the store (an asset of the run), so the handler may
// be gone by then.
engine::Task<> CompleteAfterDisplay(double seconds, IAdStorage* storage, AdGroupType kind, std::string group,
                                    engine::CancellationToken token) {
  // The time is counted on the engine's scaled clock, so it stands still while the time scale is
  // 0.
  co_await engine::Delay(seconds, engine::TimeKind::Scaled, token);
  storage->SetStatus(kind, group, AdGroupStatus::AdsComplete);
}

}  // namespace

engine::Task<> ISplashAdHandler::WaitToCompleteHandlerAsync(const AdGroupEntry& entry, IAdStorage& storage,
                                                            engine::CancellationToken token) {
  const AdGroupType kind = entry.type;
  const std::string group = entry.groupName;
  IAdStorage* store = &storage;
  // An entry whose show was skipped may not reach AdsComplete, and waiting for it would not end,
  // so any status but AdsShowing returns at once.
  if (store->GetStatus(kind, group) != AdGroupStatus::AdsShowing) co_return;
  auto over = [store, kind, group] { return store->GetStatus(kind, group) == AdGroupStatus::AdsComplete; };
  co_await engine::WaitUntilAsync(over, token);
}

void SplashFAAdHandler::Initialize(std::string_view group) {
  SplashLogger::Log([&] { return "FA handler init group=" + std::string(group); });
  tarn::NetCallerAPI::FA_InitManually(group);
}

bool SplashFAAdHandler::IsReady(std::string_view group) const {
  tarn::AdsLogic* hub = tarn::AdsLogic::Ins();
  // The result is false when there is no hub, and also when its FA manager is not a ForceAdSystem,
  // where the cast gives null.
  auto* channel = hub ? dynamic_cast<tarn::ForceAdSystem*>(hub->FA_ManagerIns.get()) : nullptr;
  return channel && channel->IsGroupReady(group);
}

void SplashFAAdHandler::AdShow(const AdGroupEntry& entry, const AdInfoConfig* /*config*/, IAdStorage& storage,
                               const SplashAdExecutionResult& result, const SplashAdShowContext& /*context*/,
                               engine::CancellationToken /*token*/) {
  const std::string position = result.SelectedAdsPosition;
  // Checked before any status is set, so a skipped show does not mark the entry AdsShowing.
  if (Blank(position)) {
    SplashLogger::Warn("FA handler show skipped group=" + result.SelectedGroupName + " reason=empty-position");
    return;
  }
  SplashLogger::Log([&] {
    return "FA handler show start entryGroup=" + entry.groupName + " selectedGroup=" + result.SelectedGroupName +
           " selectedPos=" + position + " primary=" + Bool(result.PrimaryReady) + " backup=" + Bool(result.BackupReady);
  });
  // Set before FA_Show, because the completion may run inside that call; set afterwards, it would
  // overwrite AdsComplete and a wait would not end. It goes under the entry's primary group even
  // when the backup is shown, since the wait looks there.
  storage.SetStatus(entry.type, entry.groupName, AdGroupStatus::AdsShowing);
  IAdStorage* store = &storage;
  const AdGroupType kind = entry.type;
  const std::string primary = entry.groupName;
  // Shared with the completion, which may outlive this call, so the flag cannot be a plain local.
  auto ran = std::make_shared<bool>(false);
  const bool started = tarn::NetCallerAPI::FA_Show(position, [store, kind, primary, position, ran] {
    *ran = true;
    store->SetStatus(kind, primary, AdGroupStatus::AdsComplete);
    SplashLogger::Log("FA handler show invoked api pos=" + position + ", waiting-complete=true");
  });
  // A show that never reached the channel runs no completion; without this the showing would never end.
  if (!started && !*ran) {
    store->SetStatus(kind, primary, AdGroupStatus::AdsComplete);
    SplashLogger::Warn("FA handler show not started pos=" + position + ", marked complete");
  }
}

void SplashPUAdHandler::Initialize(std::string_view group) { tarn::NetCallerAPI::PU_InitManually(group); }

bool SplashPUAdHandler::IsReady(std::string_view group) const {
  tarn::AdsLogic* hub = tarn::AdsLogic::Ins();
  tarn::PopupChannelBase* channel = hub ? hub->PU_ManagerIns.get() : nullptr;
  return channel && channel->IsGroupReady(group);
}

void SplashPUAdHandler::AdHide(const SplashAdExecutionResult& result) {
  tarn::NetCallerAPI::PU_Hide(result.SelectedAdsPosition);
}

std::string SplashPUAdHandler::BuildEntryKey(const AdGroupEntry& entry) {
  // All four names take part, so entries that share a primary group but differ in their backup get
  // layouts of their own.
  return entry.groupName + "|" + entry.adsPosition + "|" + entry.groupNameBackup + "|" + entry.adsPositionBackup;
}

std::string SplashPUAdHandler::ChooseLayoutId(const AdGroupEntry& entry, std::string_view adSource) {
  std::string layoutId = entry.defaultLayoutId;
  // A later match overwrites an earlier one, and empty rows are passed over. With default d and
  // the rows a=1, b=2, a=3, source a gives 3 and source c gives d.
  for (const std::optional<LayoutAdSource>& row : entry.layouts) {
    if (row && row->adSourceId == adSource) layoutId = row->layoutId;
  }
  return layoutId;
}

tarn::PULayout* SplashPUAdHandler::LayoutFor(std::string_view entryKey) const {
  auto it = _layoutsByEntryKey.find(entryKey);
  // Null both for an unknown key and for a copy that has since been destroyed; EnsureLayout then
  // makes a new one and replaces the stored reference.
  return it == _layoutsByEntryKey.end() ? nullptr : it->second.get();
}

tarn::PULayout* SplashPUAdHandler::EnsureLayout(const AdGroupEntry& entry, const SplashAdShowContext& context) {
  const std::string key = BuildEntryKey(entry);
  if (tarn::PULayout* existing = LayoutFor(key)) return existing;
  tarn::PULayout* templ = context.PuLayoutTemplate.get();
  if (!templ) {
    SplashLogger::Error("PULayout template is missing for entry=" + key);
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(templ->gameObject(), templ->transform()->parent());
  tarn::PULayout* layout = copy ? copy->GetComponent<tarn::PULayout>() : nullptr;
  if (!layout) {
    SplashLogger::Error("PULayout template could not be copied for entry=" + key);
    return nullptr;
  }
  copy->set_name("Splash PU layout [" + key + "]");
  // A copy takes over the template's active state, so an inactive template needs this for its
  // copies to show.
  copy->SetActive(true);
  layout->InvalidateCache();
  SplashLogger::Log("Spawn PULayout from template for entry=" + key);
  _layoutsByEntryKey[key] = layout;
  return layout;
}

void SplashPUAdHandler::RefreshLayout(tarn::PULayout* layout) {
  engine::RectTransform* root = nullptr;
  if (engine::Canvas* canvas = layout->Canvas()) root = dynamic_cast<engine::RectTransform*>(canvas->transform());
  // Falls back to the target rectangle when there is no canvas or its transform is not a
  // RectTransform.
  if (!root) root = layout->Target();
  if (root) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
  // Comes after the rebuild, so that nothing cached from the earlier geometry is kept.
  layout->InvalidateCache();
}

void SplashPUAdHandler::AdShow(const AdGroupEntry& entry, const AdInfoConfig* config, IAdStorage& storage,
                               const SplashAdExecutionResult& result, const SplashAdShowContext& context,
                               engine::CancellationToken token) {
  const std::string position = result.SelectedAdsPosition;
  if (Blank(position)) return;
  tarn::PULayout* layout = EnsureLayout(entry, context);
  if (!layout) return;

  const AdGroupDataEntry* served = storage.GetAdGroupDataEntry(entry.type, result.SelectedGroupName);
  // The source is read from the selected group's data, so a backup ad gets the layout meant for
  // its own source.
  const std::string layoutId = ChooseLayoutId(entry, served->adInfo.adSource);
  const AdLayoutConfig* record = config ? config->GetAdLayoutConfig(layoutId) : nullptr;
  // A null configuration and an unknown layout id both end here, before the ad is marked or shown.
  if (!record) {
    SplashLogger::Error("PU handler show abandoned group=" + result.SelectedGroupName +
                        " reason=no-layout-config layoutId=" + layoutId);
    return;
  }
  // A scaler record that cannot be applied costs just the scaling: a warning is logged, and the
  // rectangle and the show still follow.
  try {
    if (record->canvasScalerData && layout->CanvasScaler())
      CanvasScaleJsonCodec::ApplyData(layout->CanvasScaler(), &*record->canvasScalerData);
  } catch (const std::exception& e) {
    SplashLogger::Warn("PU layout config canvas scaler not applied group=" + result.SelectedGroupName +
                       " layoutId=" + layoutId + " error=" + e.what());
  }
  if (record->layoutData && layout->Target()) {
    try {
      LayoutRectJsonCodec::ApplyData(layout->Target(), &*record->layoutData);
    } catch (const std::exception& e) {
      SplashLogger::Warn("PU layout config rectangle not applied group=" + result.SelectedGroupName +
                         " layoutId=" + layoutId + " error=" + e.what());
    }
  } else {
    SplashLogger::Warn("PU layout config has no layout rect data group=" + result.SelectedGroupName +
                       " layoutId=" + layoutId);
  }
  // Done after both records are applied and before PU_UpdatePos, so the channel is handed the
  // layout in its new geometry.
  RefreshLayout(layout);

  storage.SetStatus(entry.type, result.SelectedGroupName, AdGroupStatus::AdsShowing);
  tarn::NetCallerAPI::PU_UpdatePos(position, layout);
  tarn::NetCallerAPI::PU_Show(position);

  const double seconds = std::max(0.0, static_cast<double>(entry.showDurationSeconds));
  // Negative durations were raised to 0, and 0 starts no timer: -2 and 0 both return here, while 3
  // goes on to wait 3 seconds.
  if (seconds <= 0) return;
  SplashLogger::Log([&] {
    return "Waiting PU show duration type=PU position=" + position + " seconds=" + engine::text::ToText(seconds);
  });
  CompleteAfterDisplay(seconds, &storage, entry.type, entry.groupName, token).Forget();
}

}  // namespace AppBootstrap::Splash
