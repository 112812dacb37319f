/*
 * Supplies what the banner and MREC groups add to the shared view fallback base. For banners this
 * is how many refresh failures and how much silence a source is allowed, taken from the native
 * record when the source has one. For MRECs it is the placement: the last request is remembered,
 * given to the usable sources at once and applied again from the loaded and presenting hooks. A
 * source that was not usable at the time of the request therefore still gets the same position.
 * Preset numbers are translated for each SDK only when they are handed to a source.
 */
#include <algorithm>
#include <utility>

#include "engine/text/format.h"
#include "framework/ads/core/rect_fallback_group.h"
#include "framework/ads/mediation/admob/admob_rect_group_controller.h"
#include "framework/ads/mediation/max/max_group_controllers.h"
#include "framework/ads/mediation/native/android_unit_info.h"

namespace tarn {

namespace {

// In seconds. It serves both as the answer for a source without a native record and as the lower
// bound for one that has it.
constexpr float kDefaultCurrentTimeout = 30;

// The native banner record behind a source, or nullptr when the source is not the native banner.
const Android_BNInfo* NativeBannerOf(const IRectGroup* group) {
  // The cast gives nullptr for a null group as well as for another type, so callers need only one
  // check. It targets the shared base, so any controller over this record is recognised.
  const auto* native = dynamic_cast<const Rect_GroupControllerBase<Android_BNInfo>*>(group);
  return native ? &native->Info() : nullptr;
}

std::string_view PositionModeName(MrecFallbackGroup::PositionMode mode) {
  switch (mode) {
    case MrecFallbackGroup::PositionMode::None: return "None";
    case MrecFallbackGroup::PositionMode::AdPosition: return "AdPosition";
    case MrecFallbackGroup::PositionMode::Anchor: return "Anchor";
  }
  // Reached only for a value outside the enum. Without a default label in the switch, compilers
  // can warn when a new mode has no case.
  return "None";
}

}  // namespace

// ---- Banner ----

std::string BannerFallbackGroup::SlotCode(BannerPlacement placement) {
  switch (placement) {
    case BannerPlacement::FullBottom: return "FB";
    case BannerPlacement::FullTop: return "FT";
    case BannerPlacement::TopLeft: return "TL";
    case BannerPlacement::TopRight: return "TR";
    case BannerPlacement::BottomLeft: return "BL";
    case BannerPlacement::BottomRight: return "BR";
  }
  // A placement without a code of its own is written as its number.
  return std::to_string(static_cast<int>(placement));
}

// SlotCode runs before the base is constructed, so it must not depend on the object. FullBottom,
// for example, gives the tag "BN.FB".
BannerFallbackGroup::BannerFallbackGroup(std::vector<Candidate> candidates, bool useBackup, BannerPlacement placement)
    : RectFallbackGroupBase(std::move(candidates), useBackup, "Banner", GroupAdType::Banner, "BN." + SlotCode(placement),
                            "BN Fallback", "Banner Fallback", Channel::Banner,
                            [](std::optional<Channel>) { return Module::format_bn; }),
      placement_(placement) {}

BannerFallbackGroup::~BannerFallbackGroup() = default;

int BannerFallbackGroup::GetCurrentWeakFailThreshold(int index) const {
  if (index < 0 || index >= static_cast<int>(Candidates().size())) return 1;
  const Candidate& c = Candidates()[static_cast<std::size_t>(index)];
  // The label is tested before the type, so a native banner under another label keeps threshold 1
  // whatever its period.
  if (c.Label() != "Android") return 1;
  const Android_BNInfo* native = NativeBannerOf(c.Group());
  if (native == nullptr) return 1;
  // A period of 19 needs two failures in a row, 20 only one.
  return native->TimeReload() <= 19 ? 2 : 1;
}

float BannerFallbackGroup::GetCurrentWatchdogTimeoutSeconds(int index) const {
  if (index < 0 || index >= static_cast<int>(Candidates().size())) return kDefaultCurrentTimeout;
  const IRectGroup* group = Candidates()[static_cast<std::size_t>(index)].Group();
  if (group == nullptr) return kDefaultCurrentTimeout;
  const Android_BNInfo* native = NativeBannerOf(group);
  if (native == nullptr) return kDefaultCurrentTimeout;
  // The limit stays 5 s above the refresh period, so a banner that refreshes on time is not taken
  // for silent. 19 gives 24, raised to 30; 40 gives 45. The label plays no part here.
  return std::max(static_cast<float>(native->TimeReload()) + 5.f, kDefaultCurrentTimeout);
}

// ---- MREC ----

MrecFallbackGroup::MrecFallbackGroup(std::vector<Candidate> candidates, bool useBackup)
    : RectFallbackGroupBase(std::move(candidates), useBackup, "Mrec", GroupAdType::Mrec, "MR", "MREC Fallback",
                            "Mrec Fallback", Channel::Mrec, [](std::optional<Channel>) { return Module::format_mrec; }) {}

MrecFallbackGroup::~MrecFallbackGroup() = default;

// Presets 0 to 5 have their own cases; 6 and any other number, negative ones included, end in the
// default.
std::int32_t MrecFallbackGroup::AdmobPositionOf(std::int32_t preset) {
  switch (preset) {
    case 0: return 2;  // TopLeft
    case 1: return 0;  // Top
    case 2: return 3;  // TopRight
    case 3: return 6;  // Center
    case 4: return 4;  // BottomLeft
    case 5: return 1;  // Bottom
    default: return 5;  // BottomRight
  }
}

// Presets 0 to 3 keep their number, 4 and 5 move up by two, and the rest become 8. The results 4
// and 5 are never produced.
std::int32_t MrecFallbackGroup::MaxPositionOf(std::int32_t preset) {
  switch (preset) {
    case 0: return 0;  // TopLeft
    case 1: return 1;  // TopCenter
    case 2: return 2;  // TopRight
    case 3: return 3;  // Centered
    case 4: return 6;  // BottomLeft
    case 5: return 7;  // BottomCenter
    default: return 8;  // BottomRight
  }
}

// The same preset means different numbers to the two SDKs: preset 1 is 0 for AdMob and 1 for MAX.
// A group of any other type is not moved.
void MrecFallbackGroup::PlaceByPreset(IRectGroup& group, std::int32_t preset) const {
  if (dynamic_cast<Admob_MrecGroupController*>(&group) != nullptr) {
    group.Mrec_UpdatePos(AdmobPositionOf(preset));
  } else if (dynamic_cast<Max_MrecGroupController*>(&group) != nullptr) {
    group.Mrec_UpdatePos(MaxPositionOf(preset));
  }
}

// Takes a preset, not an SDK number. Backups are moved along with the current source, so a later
// swap does not change the place.
void MrecFallbackGroup::Mrec_UpdatePos(std::int32_t position) {
  positionMode_ = PositionMode::AdPosition;
  lastAdPosition_ = position;
  lastAnchorTarget_.reset();
  lastAnchorCamera_.reset();
  for (int i = 0; i < static_cast<int>(Candidates().size()); ++i)
    if (Usable(i)) PlaceByPreset(*Candidates()[static_cast<std::size_t>(i)].Group(), position);
}

void MrecFallbackGroup::Mrec_UpdatePos(engine::GameObject* target, engine::Camera* camera) {
  // Stored before forwarding, so sources that miss this call get the anchor from ApplyStored.
  // lastAdPosition_ keeps its old value but is not read in this mode.
  positionMode_ = PositionMode::Anchor;
  lastAnchorTarget_ = target;
  lastAnchorCamera_ = camera;
  RectFallbackGroupBase::Mrec_UpdatePos(target, camera);
}

void MrecFallbackGroup::ApplyStored(Candidate& candidate) {
  IRectGroup* group = candidate.Group();
  if (group == nullptr) return;
  switch (positionMode_) {
    case PositionMode::Anchor: group->Mrec_UpdatePos(lastAnchorTarget_.get(), lastAnchorCamera_.get()); break;
    case PositionMode::AdPosition: PlaceByPreset(*group, lastAdPosition_); break;
    // With no request so far the view goes to the bottom right instead of wherever its SDK would
    // put it.
    case PositionMode::None: PlaceByPreset(*group, static_cast<std::int32_t>(PresetPosition::BottomRight)); break;
  }
}

void MrecFallbackGroup::OnCandidateLoaded(Candidate& candidate) { ApplyStored(candidate); }
// Applied again here because a request may have come after the load while the source was not
// usable.
void MrecFallbackGroup::OnCandidatePresenting(Candidate& candidate) { ApplyStored(candidate); }

void MrecFallbackGroup::AppendExtraDebug(std::string& text) const {
  text += "\npositionMode: " + std::string(PositionModeName(positionMode_));
}

}  // namespace tarn
