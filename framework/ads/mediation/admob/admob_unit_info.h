#pragma once
// AdMob ad units in the two shapes they travel in: the JSON units embedded in the mediation document
// (FSAdmobUnit, BNAdmobUnit) and the unit records the AdMob manager hands to its group controllers,
// read from the document through IAdmob_Configs.
//
// The records' Id follows the settings asset's admob_testId switch on every read: with it on, each
// record reports Google's published sample unit of its format instead of the configured id (also when
// that id is empty). Read Id on the main thread: it consults the settings asset.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json_fields.h"
#include "framework/ads/mediation/base/info_base.h"

namespace tarn {

// An AdMob full-screen unit (interstitial, rewarded, app-open) of the mediation document.
struct FSAdmobUnit {
  std::string id;
  // Serve from the SDK's preloader pool instead of one load per request.
  bool preloadAd = false;
  // Pool size; 0 or less means 2 and above 5 means 5 (applied by the group controller).
  std::int32_t adBufferSize = 0;

  const std::string& Id() const { return id; }
  bool PreloadAd() const { return preloadAd; }
  std::int32_t AdBufferSize() const { return adBufferSize; }

  TARN_JSON_FIELDS(id, preloadAd, adBufferSize)
};

// An AdMob view unit (a banner slot or the MREC) of the mediation document.
struct BNAdmobUnit {
  std::string id;

  const std::string& Id() const { return id; }

  TARN_JSON_FIELDS(id)
};

// AdMob's view slots: the MREC, then the six banner slots of BannerPlacement shifted by one.
enum class AdmobRectPlacement : std::int32_t {
  Mrec = 0,
  FullBottom = 1,
  FullTop = 2,
  TopLeft = 3,
  TopRight = 4,
  BottomLeft = 5,
  BottomRight = 6,
};

// The slot's name ("FullBottom", "Mrec"); "Unknown" for a value that names no slot.
std::string_view ToString(AdmobRectPlacement placement);

// Google's published sample (test) ad units for Android, which always fill with test ads.
struct AdmobSampleUnits {
  static constexpr std::string_view AppOpen = "ca-app-pub-3940256099942544/9257395921";
  static constexpr std::string_view Interstitial = "ca-app-pub-3940256099942544/1033173712";
  static constexpr std::string_view Rewarded = "ca-app-pub-3940256099942544/5224354917";
  static constexpr std::string_view AdaptiveBanner = "ca-app-pub-3940256099942544/9214589741";
  static constexpr std::string_view FixedSizeBanner = "ca-app-pub-3940256099942544/6300978111";
};

// Whether the settings asset asks every AdMob record for its sample unit; false without the asset.
bool AdmobUseSampleUnits();

// What the full-screen records share: the pool settings and the post-init reload switch.
class Admob_FSInfo : public InfoBase {
 public:
  Admob_FSInfo(std::string id, bool preloadAd, std::int32_t adBufferSize)
      : InfoBase(std::move(id)), preloadAd(preloadAd), adBufferSize(adBufferSize) {}

  bool PreloadAd() const { return preloadAd; }
  std::int32_t AdBufferSize() const { return adBufferSize; }
  // True when the group loads only once, at initialisation; never for app-open and rewarded.
  virtual bool DisablePostInitReload() const { return false; }

 protected:
  bool preloadAd;
  std::int32_t adBufferSize;
};

// The shared app-open unit.
class Admob_AOInfo : public Admob_FSInfo {
 public:
  using Admob_FSInfo::Admob_FSInfo;
  std::string Id() const override;
};

// The rewarded unit.
class Admob_RWInfo : public Admob_FSInfo {
 public:
  using Admob_FSInfo::Admob_FSInfo;
  std::string Id() const override;
};

// The AdMob unit of one interstitial group, with the group's show budget and reload switch.
class Admob_FAInfo : public Admob_FSInfo {
 public:
  Admob_FAInfo(std::string id, bool preloadAd, std::int32_t adBufferSize, std::string groupName,
               std::int32_t maxShowCount, bool disablePostInitReload)
      : Admob_FSInfo(std::move(id), preloadAd, adBufferSize),
        groupName(std::move(groupName)),
        maxShowCount(maxShowCount),
        disablePostInitReload(disablePostInitReload) {}

  const std::string& GroupName() const { return groupName; }
  // The group's show budget; 0 or less means unlimited.
  std::int32_t MaxShowCount() const { return maxShowCount; }
  std::string Id() const override;
  bool DisablePostInitReload() const override { return disablePostInitReload; }

 protected:
  std::string groupName;
  std::int32_t maxShowCount;
  bool disablePostInitReload;
};

// What the view records share: the slot they serve.
class Admob_RectInfo : public InfoBase {
 public:
  explicit Admob_RectInfo(std::string id) : InfoBase(std::move(id)) {}
  virtual AdmobRectPlacement Placement() const = 0;
};

// One banner slot's unit.
class Admob_BNInfo : public Admob_RectInfo {
 public:
  Admob_BNInfo(std::string id, AdmobRectPlacement placement) : Admob_RectInfo(std::move(id)), placement(placement) {}

  // With the test switch: the adaptive sample for the two full-width slots, the fixed-size one for
  // the corners.
  std::string Id() const override;
  AdmobRectPlacement Placement() const override { return placement; }

 protected:
  AdmobRectPlacement placement;
};

// The MREC unit.
class Admob_MrecInfo : public Admob_RectInfo {
 public:
  explicit Admob_MrecInfo(std::string id) : Admob_RectInfo(std::move(id)) {}

  std::string Id() const override;
  AdmobRectPlacement Placement() const override { return AdmobRectPlacement::Mrec; }
};

// How the AdMob manager reads its units from the mediation document. Every call builds new records
// that belong to the caller.
class IAdmob_Configs {
 public:
  virtual ~IAdmob_Configs() = default;

  // One record per interstitial group with both an AdMob id and a name, in document order; the reload
  // switch is off whenever the unit preloads.
  virtual std::vector<Admob_FAInfo> GetAdmobFAInfo() const = 0;
  // The rewarded unit; an empty id when none is configured.
  virtual Admob_RWInfo GetAdmobRWInfo() const = 0;
  // The app-open unit; an empty id when none is configured.
  virtual Admob_AOInfo GetAdmobAOInfo() const = 0;
  // The full-bottom slot only.
  virtual Admob_BNInfo GetAdmobBNId() const = 0;
  // Six records, FullBottom to BottomRight, with empty ids where a slot has none.
  virtual std::vector<Admob_BNInfo> GetAdmobBNInfos() const = 0;
  virtual Admob_MrecInfo GetAdmobMrecId() const = 0;

 protected:
  IAdmob_Configs() = default;
  IAdmob_Configs(const IAdmob_Configs&) = default;
  IAdmob_Configs& operator=(const IAdmob_Configs&) = default;
};

}  // namespace tarn
