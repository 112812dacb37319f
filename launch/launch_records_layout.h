#pragma once
// The scaling of a UI canvas and the rectangle of a UI element as small JSON records, with the
// utilities that read them from and write them into the UI toolkit's components. Records are written
// under short keys; the longer former names are read as the same keys.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/json/json_tree.h"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace AppBootstrap::Splash {

// A two-component vector as the layout records write it: {"x": .., "y": ..}.
struct JsonVector2 {
  float x = 0.f;
  float y = 0.f;
  engine::Vector2 ToVector() const { return {x, y}; }
  static JsonVector2 From(engine::Vector2 v) { return {v.x, v.y}; }
  bool operator==(const JsonVector2&) const = default;
};

// The scaling of a canvas in scale-with-screen-size mode.
struct CanvasScaleData {
  JsonVector2 rr;  // reference resolution, pixels
  int sm = 0;      // screen match mode: 0 match width or height, 1 expand, 2 shrink
  float mw = 0.f;  // weight between matching the width (0) and the height (1)
  float rp = 0.f;  // reference pixels per unit
  bool operator==(const CanvasScaleData&) const = default;
};

// The rectangle of a UI element relative to its parent.
struct LayoutRectData {
  JsonVector2 am;  // anchor min
  JsonVector2 ax;  // anchor max
  JsonVector2 ap;  // anchored position
  JsonVector2 sd;  // size delta
  JsonVector2 pv;  // pivot
  bool operator==(const LayoutRectData&) const = default;
};

// One scaling record and one rectangle record together.
struct PopupLayoutConfig {
  std::optional<CanvasScaleData> canvasScalerData;
  std::optional<LayoutRectData> layoutData;
};

// Readers and writers of the two records on parsed JSON (a value that is not an object gives none).
std::optional<CanvasScaleData> ReadCanvasScaleData(const engine::JsonTree& value);
std::optional<LayoutRectData> ReadLayoutRectData(const engine::JsonTree& value);
engine::JsonTree WriteCanvasScaleData(const CanvasScaleData& data);
engine::JsonTree WriteLayoutRectData(const LayoutRectData& data);

// Reads and writes a canvas's scaling. Bad arguments raise std::invalid_argument (a null target names
// "target", a null record "data", blank text "json") or std::logic_error (a canvas in another mode,
// text that parses to no record); nothing is changed before a failure.
class CanvasScaleJsonCodec {
 public:
  static CanvasScaleData ExportData(const engine::CanvasScaler* target);
  static std::string ExportToJson(const engine::CanvasScaler* target, bool prettyPrint);
  static void ApplyData(engine::CanvasScaler* target, const CanvasScaleData* data);
  static void ApplyFromJson(engine::CanvasScaler* target, std::string_view json);
};

// Reads and writes a UI element's rectangle, with the same argument rules.
class LayoutRectJsonCodec {
 public:
  static LayoutRectData ExportData(const engine::RectTransform* target);
  static std::string ExportToJson(const engine::RectTransform* target, bool prettyPrint);
  // Pivot before size and position, so the position is taken relative to the new pivot and anchors.
  static void ApplyData(engine::RectTransform* target, const LayoutRectData* data);
  static void ApplyFromJson(engine::RectTransform* target, std::string_view json);
};

}  // namespace AppBootstrap::Splash
