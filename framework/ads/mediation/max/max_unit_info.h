#pragma once
// The MAX back-end's unit records, which the MAX manager builds from the mediation document through
// IMax_Configs and hands to its group controllers, and MAX's view slots.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/ads/mediation/base/info_base.h"

namespace tarn {

// MAX's view slots: the MREC, then the six banner slots of BannerPlacement shifted by one.
enum class MaxRectPlacement : std::int32_t {
  Mrec = 0,
  FullBottom = 1,
  FullTop = 2,
  TopLeft = 3,
  TopRight = 4,
  BottomLeft = 5,
  BottomRight = 6,
};

// The slot's name ("FullBottom", "Mrec"); the number for a value that names no slot.
std::string ToString(MaxRectPlacement placement);

// The interstitial unit shared by every interstitial group.
class Max_FAInfo : public InfoBase {
 public:
  using InfoBase::InfoBase;
};

class Max_RWInfo : public InfoBase {
 public:
  using InfoBase::InfoBase;
};

class Max_AOInfo : public InfoBase {
 public:
  using InfoBase::InfoBase;
};

// The banner unit of one slot.
class Max_BNInfo : public InfoBase {
 public:
  Max_BNInfo(std::string id, MaxRectPlacement placement) : InfoBase(std::move(id)), placement(placement) {}
  MaxRectPlacement Placement() const { return placement; }

 private:
  MaxRectPlacement placement;
};

class Max_MrecInfo : public InfoBase {
 public:
  using InfoBase::InfoBase;
  MaxRectPlacement Placement() const { return MaxRectPlacement::Mrec; }
};

// How the MAX manager reads its units from the mediation document. Every call builds new records;
// an empty id stands for no unit.
class IMax_Configs {
 public:
  virtual ~IMax_Configs() = default;

  virtual Max_FAInfo GetMaxFAInfo() const = 0;
  virtual Max_RWInfo GetMaxRWInfo() const = 0;
  virtual Max_AOInfo GetMaxAOInfo() const = 0;
  // Six records, FullBottom to BottomRight.
  virtual std::vector<Max_BNInfo> GetMaxBNInfos() const = 0;
  virtual Max_MrecInfo GetMaxMrecId() const = 0;

 protected:
  IMax_Configs() = default;
  IMax_Configs(const IMax_Configs&) = default;
  IMax_Configs& operator=(const IMax_Configs&) = default;
};

}  // namespace tarn
