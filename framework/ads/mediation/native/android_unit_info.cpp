/*
 * Answers which ad unit id a native record reports and turns view records into live RectAdInstance
 * objects. The pop-up and the collapsible hand over Id(), so the test switch counts as it stands
 * when CreateAdInstance runs; the banner hands over its stored list instead. No record keeps the
 * instance it makes, so its life is up to the caller.
 */
#include "framework/ads/mediation/native/android_unit_info.h"

#include <limits>
#include <string_view>

#include "framework/ads/mediation/admob/admob_unit_info.h"
#include "framework/ads/mediation/native/rect_ad_instance.h"

namespace tarn {

namespace {

// The SDK's published sample units for the native full-screen and view formats.
constexpr std::string_view kFullScreenSample = "ca-app-pub-3940256099942544/1044960115";
constexpr std::string_view kViewSample = "ca-app-pub-3940256099942544/2247696110";

}  // namespace

std::string Android_FSInfo::Id() const { return AdmobUseSampleUnits() ? std::string(kFullScreenSample) : id; }

std::string Android_RectBaseInfo::Id() const { return AdmobUseSampleUnits() ? std::string(kViewSample) : id; }

Android_BNInfo::Android_BNInfo(std::string id, const std::vector<std::string>& ids, std::vector<std::string> layouts,
                               std::int32_t timeReload)
    : Android_RectBaseInfo(id, std::string(), std::move(layouts)), timeReload(timeReload) {
  this->ids.reserve(ids.size() + 1);
  // The base got a copy of id, so moving it here is still valid. Duplicates stay: "X" with {"Y",
  // "X"} gives X, Y, X.
  this->ids.push_back(std::move(id));
  this->ids.insert(this->ids.end(), ids.begin(), ids.end());
}

}  // namespace tarn

namespace tarn {

namespace {

// The countdown every native banner and pop-up shows with.
constexpr std::int32_t kTimeCountdown = 5;

}  // namespace

std::shared_ptr<RectAdInstance> Android_BNInfo::CreateAdInstance() const {
  return std::make_shared<RectAdInstance>(ids, std::string(), layouts, std::vector<AdSourceLayout>{}, 0, timeReload,
                                          false, true, false, 0.f, kTimeCountdown);
}

std::shared_ptr<RectAdInstance> Android_PUInfo::CreateAdInstance() const {
  // With the flag set the configured time is ignored: a record holding 30 passes 2147483647.
  const std::int32_t reload = disablePostInitReload ? std::numeric_limits<std::int32_t>::max() : timeReload;
  return std::make_shared<RectAdInstance>(std::vector<std::string>{Id()}, layout, layouts, adSourceLayouts, timeShow,
                                          reload, true, !disablePostInitReload, false, 0.f, kTimeCountdown);
}

std::shared_ptr<RectAdInstance> Android_CLInfo::CreateAdInstance() const {
  return std::make_shared<RectAdInstance>(Id(), layout, layouts, timeClose, reloadByClick, reloadByHiddenTime,
                                          enableHiddenReload);
}

}  // namespace tarn
