#pragma once
// Test fixture of the single-slot view channels (MREC, collapsible banner): one format's channel over
// a scripted group in its slot, with the format's names, so one test can serve both formats.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>

#include "framework/ads/channels/view_channels_test_fixture.h"

namespace tarn::testing {

// One single-slot format: its record, its names and its slot on the scripted core.
struct SlotRow {
  const char* name;
  const char* groupName;
  const char* unitId;
  const char* adtype;
  GroupAdType type;
  const char* section;  // the record's key in "ads_config"
  const char* prefix;   // the format's flow-log prefix
  const char* token;    // the tracking token
  const char* initCall;
  const char* hideCall;
  // The show step (ActivateView for MREC) and its tracking entry.
  const char* showTitle;
  const char* showEvent;
  const char* hideEvent;
  const char* noCoreDebug;
  IRectGroup* FakeAdCore::*slot;
  bool isMrec;
};

inline const SlotRow kMrecSlot{"Mrec",
                               "mrec_main",
                               "mrec_unit",
                               "Mrec",
                               GroupAdType::Mrec,
                               "mrecChannel",
                               "[sys][format_mrec] ",
                               "mr",
                               "Mrec_Initialize",
                               "Mrec_HideAd",
                               "ActivateView",
                               "ad_sy_mr_act_mrDef",
                               "ad_sy_mr_hid_mrDef",
                               "Mrec core = null (mediation not initialized yet)",
                               &FakeAdCore::mrecGroup,
                               true};
inline const SlotRow kCollapSlot{"Collap",
                                 "collap",
                                 "collap_unit",
                                 "Collap",
                                 GroupAdType::Collap,
                                 "collapChannel",
                                 "[sys][format_cl] ",
                                 "cl",
                                 "CL_Initialize",
                                 "CL_HideAd",
                                 "Show",
                                 "ad_sy_cl_sh_clDef",
                                 "ad_sy_cl_hid_clDef",
                                 "Collap core = null (mediation not initialized yet)",
                                 &FakeAdCore::clGroup,
                                 false};

// Test names carry the format's name, not an address.
inline void PrintTo(const SlotRow* row, std::ostream* os) { *os << row->name; }

// The single-slot view channels, each over a scripted group in its slot.
class SingleSlotChannelTest : public ViewChannelsTest {
 protected:
  explicit SingleSlotChannelTest(const SlotRow& row) : row_(row) {
    group.identity().name = row.groupName;
    group.identity().id = row.unitId;
    group.identity().adtype = row.adtype;
    group.identity().trackingAdType = row.type;
    core.get()->*row.slot = &group;
  }

  // The record of this format with the fields given ("" for no record at all).
  std::string Doc(const char* fields) const {
    if (fields == nullptr) return {};
    return std::string(R"({")") + row_.section + R"(": {)" + fields + "}}";
  }
  std::string Line(const std::string& rest) const { return row_.prefix + rest; }

  // Runs f with the channel of this format.
  template <class F>
  void OnChannel(F&& f) {
    if (row_.isMrec) {
      f(*mrec);
    } else {
      f(*cl);
    }
  }
  // The format's show step; false when refused.
  bool ShowStep() {
    bool shown = false;
    OnChannel([&](auto& channel) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(channel)>, MrecSystem>) {
        shown = channel.ActivateView();
      } else {
        const auto before = group.shownPositions.size();
        channel.Show();
        shown = group.shownPositions.size() > before;
      }
    });
    return shown;
  }

  const SlotRow& row_;
  FakeRectGroup group;
};

}  // namespace tarn::testing
