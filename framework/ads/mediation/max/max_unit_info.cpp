/*
 * Turns a MAX view slot into the text that log lines and test messages print.
 */
#include "framework/ads/mediation/max/max_unit_info.h"

namespace tarn {

std::string ToString(MaxRectPlacement placement) {
  switch (placement) {
    case MaxRectPlacement::Mrec: return "Mrec";
    case MaxRectPlacement::FullBottom: return "FullBottom";
    case MaxRectPlacement::FullTop: return "FullTop";
    case MaxRectPlacement::TopLeft: return "TopLeft";
    case MaxRectPlacement::TopRight: return "TopRight";
    case MaxRectPlacement::BottomLeft: return "BottomLeft";
    case MaxRectPlacement::BottomRight: return "BottomRight";
  }
  // Reached only by a cast number outside the enum: 12 gives "12".
  return std::to_string(static_cast<int>(placement));
}

}  // namespace tarn
