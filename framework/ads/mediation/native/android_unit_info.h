#pragma once
// The native back-end's unit records, built by the mediation document through IAndroid_Configs. Their
// Id follows the settings asset's admob_testId switch on every read (the SDK's published sample units
// stand in, also for an empty id). Read Id on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ads/core/configs.h"
#include "framework/ads/mediation/base/info_base.h"
#include "framework/ads/mediation/native/android_configs.h"

namespace tarn {

class RectAdInstance;

// What the native full-screen records share.
class Android_FSInfo : public InfoBase {
 public:
  Android_FSInfo(std::string id, std::optional<LayoutGroupConfig> layoutGroup, bool pauseGameplay, bool enableAdComeback)
      : InfoBase(std::move(id)),
        layoutGroup(std::move(layoutGroup)),
        pauseGameplay(pauseGameplay),
        enableAdComeback(enableAdComeback) {}

  // The unit's layout group; none when the document names none that exists.
  const std::optional<LayoutGroupConfig>& LayoutGroup() const { return layoutGroup; }
  // Never set: the group controller copies it into its debug text only.
  const std::optional<std::vector<std::int32_t>>& AdTimes() const { return adTimes; }
  bool PauseGameplay() const { return pauseGameplay; }
  bool EnableAdComeback() const { return enableAdComeback; }
  virtual bool DisablePostInitReload() const { return false; }
  virtual bool IsRewarded() const = 0;
  std::string Id() const override;

 protected:
  std::optional<LayoutGroupConfig> layoutGroup;
  std::optional<std::vector<std::int32_t>> adTimes;
  bool pauseGameplay;
  bool enableAdComeback;
};

class Android_RWInfo : public Android_FSInfo {
 public:
  using Android_FSInfo::Android_FSInfo;
  bool IsRewarded() const override { return true; }
};

class Android_FAInfo : public Android_FSInfo {
 public:
  Android_FAInfo(std::string id, std::optional<LayoutGroupConfig> layoutGroup, bool pauseGameplay,
                 std::string groupName, std::int32_t maxShowCount, bool disablePostInitReload, bool enableAdComeback)
      : Android_FSInfo(std::move(id), std::move(layoutGroup), pauseGameplay, enableAdComeback),
        groupName(std::move(groupName)),
        maxShowCount(maxShowCount),
        disablePostInitReload(disablePostInitReload) {}

  const std::string& GroupName() const { return groupName; }
  std::int32_t MaxShowCount() const { return maxShowCount; }
  bool DisablePostInitReload() const override { return disablePostInitReload; }
  bool IsRewarded() const override { return false; }

 private:
  std::string groupName;
  std::int32_t maxShowCount;
  bool disablePostInitReload;
};

// What the native view records share.
class Android_RectBaseInfo : public InfoBase {
 public:
  Android_RectBaseInfo(std::string id, std::string layout, std::vector<std::string> layouts)
      : InfoBase(std::move(id)), layout(std::move(layout)), layouts(std::move(layouts)) {}

  const std::string& Layout() const { return layout; }
  const std::vector<std::string>& Layouts() const { return layouts; }
  virtual bool DisablePostInitReload() const { return false; }
  std::string Id() const override;
  // A new view instance of the unit on every call, with the timing values of its format.
  virtual std::shared_ptr<RectAdInstance> CreateAdInstance() const = 0;

 protected:
  std::string layout;
  std::vector<std::string> layouts;
};

// The native banner: its unit list is the id followed by the further ids.
class Android_BNInfo : public Android_RectBaseInfo {
 public:
  Android_BNInfo(std::string id, const std::vector<std::string>& ids, std::vector<std::string> layouts,
                 std::int32_t timeReload);

  // Seconds between the banner's refreshes.
  std::int32_t TimeReload() const { return timeReload; }
  const std::vector<std::string>& Ids() const { return ids; }
  // A banner over the configured ids (not Id: the test switch does not reach the banner's units),
  // reloading every TimeReload seconds with a 5 second countdown.
  std::shared_ptr<RectAdInstance> CreateAdInstance() const override;

 private:
  std::int32_t timeReload;
  std::vector<std::string> ids;
};

class Android_PUInfo : public Android_RectBaseInfo {
 public:
  Android_PUInfo(std::string id, std::string layout, std::vector<std::string> layouts,
                 std::vector<AdSourceLayout> adSourceLayouts, std::int32_t timeShow, std::int32_t timeReload,
                 std::string groupName, bool disablePostInitReload)
      : Android_RectBaseInfo(std::move(id), std::move(layout), std::move(layouts)),
        groupName(std::move(groupName)),
        timeShow(timeShow),
        timeReload(timeReload),
        disablePostInitReload(disablePostInitReload),
        adSourceLayouts(std::move(adSourceLayouts)) {}

  const std::string& GroupName() const { return groupName; }
  std::int32_t TimeShow() const { return timeShow; }
  std::int32_t TimeReload() const { return timeReload; }
  const std::vector<AdSourceLayout>& AdSourceLayouts() const { return adSourceLayouts; }
  bool DisablePostInitReload() const override { return disablePostInitReload; }
  // A pop-up over Id; with post-init reload disabled it never reloads by itself (reload time the
  // largest 32-bit integer, automatic reload off).
  std::shared_ptr<RectAdInstance> CreateAdInstance() const override;

 private:
  std::string groupName;
  std::int32_t timeShow;
  std::int32_t timeReload;
  bool disablePostInitReload;
  std::vector<AdSourceLayout> adSourceLayouts;
};

class Android_CLInfo : public Android_RectBaseInfo {
 public:
  Android_CLInfo(std::string id, std::string layout, std::vector<std::string> layouts, std::int32_t timeClose,
                 std::int32_t reloadByClick, std::int32_t reloadByHiddenTime, bool enableHiddenReload)
      : Android_RectBaseInfo(std::move(id), std::move(layout), std::move(layouts)),
        timeClose(timeClose),
        reloadByClick(reloadByClick),
        reloadByHiddenTime(reloadByHiddenTime),
        enableHiddenReload(enableHiddenReload) {}

  std::int32_t TimeClose() const { return timeClose; }
  std::int32_t ReloadByClick() const { return reloadByClick; }
  std::int32_t ReloadByHiddenTime() const { return reloadByHiddenTime; }
  bool EnableHiddenReload() const { return enableHiddenReload; }
  // A collapsible over Id with its close, click and hidden-reload settings.
  std::shared_ptr<RectAdInstance> CreateAdInstance() const override;

 private:
  std::int32_t timeClose;
  std::int32_t reloadByClick;
  std::int32_t reloadByHiddenTime;
  bool enableHiddenReload;
};

}  // namespace tarn
