#include "launch/launch_records_layout.h"

#include <cmath>
#include <stdexcept>

#include "engine/json/json_utility.h"
#include "engine/text/strings.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace AppBootstrap::Splash {

namespace {

using engine::JsonTree;

// The short key, else the former long one.
const JsonTree* Member(const JsonTree& object, std::string_view shortKey, std::string_view longKey) {
  auto it = object.find(std::string(shortKey));
  if (it != object.end()) return &*it;
  it = object.find(std::string(longKey));
  return it != object.end() ? &*it : nullptr;
}

template <class T>
void Read(const JsonTree& object, std::string_view shortKey, std::string_view longKey, T& field) {
  if (const JsonTree* value = Member(object, shortKey, longKey)) engine::json_detail::ReadValue(*value, field);
}

void Read(const JsonTree& object, std::string_view shortKey, std::string_view longKey, JsonVector2& field) {
  const JsonTree* value = Member(object, shortKey, longKey);
  if (!value || !value->is_object()) return;
  if (auto x = value->find("x"); x != value->end()) engine::json_detail::ReadValue(*x, field.x);
  if (auto y = value->find("y"); y != value->end()) engine::json_detail::ReadValue(*y, field.y);
}

JsonTree Write(const JsonVector2& v) {
  JsonTree o = JsonTree::object();
  o["x"] = engine::json_detail::ToTree(v.x);
  o["y"] = engine::json_detail::ToTree(v.y);
  return o;
}

bool Finite(const JsonVector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Remote text may carry numbers the UI toolkit cannot take; such a record is refused whole.
void RequireUsable(const CanvasScaleData& d) {
  if (!Finite(d.rr) || !std::isfinite(d.mw) || !std::isfinite(d.rp) || d.sm < 0 || d.sm > 2 || d.rr.x <= 0 ||
      d.rr.y <= 0 || d.rp <= 0)
    throw std::invalid_argument("data: the canvas scale record holds values out of range");
}

void RequireUsable(const LayoutRectData& d) {
  if (!Finite(d.am) || !Finite(d.ax) || !Finite(d.ap) || !Finite(d.sd) || !Finite(d.pv))
    throw std::invalid_argument("data: the layout rectangle record holds values that are not finite");
}

JsonTree ParseForApply(std::string_view json, std::string_view component) {
  if (engine::text::IsNullOrWhiteSpace(json))
    throw std::invalid_argument("json: the JSON text for the " + std::string(component) + " is empty");
  engine::JsonParseResult parsed = engine::ParseJsonTree(json);
  if (!parsed || !parsed.tree.is_object())
    throw std::logic_error("Parsing the JSON for the " + std::string(component) + " failed");
  return std::move(parsed.tree);
}

}  // namespace

std::optional<CanvasScaleData> ReadCanvasScaleData(const JsonTree& value) {
  if (!value.is_object()) return std::nullopt;
  CanvasScaleData d;
  Read(value, "rr", "referenceResolution", d.rr);
  Read(value, "sm", "screenMatchMode", d.sm);
  Read(value, "mw", "matchWidthOrHeight", d.mw);
  Read(value, "rp", "referencePixelsPerUnit", d.rp);
  return d;
}

std::optional<LayoutRectData> ReadLayoutRectData(const JsonTree& value) {
  if (!value.is_object()) return std::nullopt;
  LayoutRectData d;
  Read(value, "am", "anchorMin", d.am);
  Read(value, "ax", "anchorMax", d.ax);
  Read(value, "ap", "anchoredPosition", d.ap);
  Read(value, "sd", "sizeDelta", d.sd);
  Read(value, "pv", "pivot", d.pv);
  return d;
}

JsonTree WriteCanvasScaleData(const CanvasScaleData& d) {
  JsonTree o = JsonTree::object();
  o["rr"] = Write(d.rr);
  o["sm"] = d.sm;
  o["mw"] = engine::json_detail::ToTree(d.mw);
  o["rp"] = engine::json_detail::ToTree(d.rp);
  return o;
}

JsonTree WriteLayoutRectData(const LayoutRectData& d) {
  JsonTree o = JsonTree::object();
  o["am"] = Write(d.am);
  o["ax"] = Write(d.ax);
  o["ap"] = Write(d.ap);
  o["sd"] = Write(d.sd);
  o["pv"] = Write(d.pv);
  return o;
}

CanvasScaleData CanvasScaleJsonCodec::ExportData(const engine::CanvasScaler* target) {
  if (!target) throw std::invalid_argument("target");
  if (target->uiScaleMode() != engine::CanvasScaler::ScaleMode::ScaleWithScreenSize)
    throw std::logic_error("CanvasScaler '" + target->gameObject()->name() +
                           "' must be in ScaleWithScreenSize mode to export its data");
  CanvasScaleData d;
  d.rr = JsonVector2::From(target->referenceResolution());
  d.sm = static_cast<int>(target->screenMatchMode());
  d.mw = target->matchWidthOrHeight();
  d.rp = target->referencePixelsPerUnit();
  return d;
}

std::string CanvasScaleJsonCodec::ExportToJson(const engine::CanvasScaler* target, bool prettyPrint) {
  if (!target) throw std::invalid_argument("target");
  return engine::json_detail::Dump(WriteCanvasScaleData(ExportData(target)), prettyPrint);
}

void CanvasScaleJsonCodec::ApplyData(engine::CanvasScaler* target, const CanvasScaleData* data) {
  if (!target) throw std::invalid_argument("target");
  if (!data) throw std::invalid_argument("data");
  RequireUsable(*data);
  target->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  target->set_referenceResolution(data->rr.ToVector());
  target->set_screenMatchMode(static_cast<engine::CanvasScaler::ScreenMatchMode>(data->sm));
  target->set_matchWidthOrHeight(data->mw);
  target->set_referencePixelsPerUnit(data->rp);
}

void CanvasScaleJsonCodec::ApplyFromJson(engine::CanvasScaler* target, std::string_view json) {
  if (!target) throw std::invalid_argument("target");
  const std::optional<CanvasScaleData> data = ReadCanvasScaleData(ParseForApply(json, "CanvasScaler"));
  if (!data) throw std::logic_error("Parsing the JSON for the CanvasScaler failed");
  ApplyData(target, &*data);
}

LayoutRectData LayoutRectJsonCodec::ExportData(const engine::RectTransform* target) {
  if (!target) throw std::invalid_argument("target");
  LayoutRectData d;
  d.am = JsonVector2::From(target->anchorMin());
  d.ax = JsonVector2::From(target->anchorMax());
  d.ap = JsonVector2::From(target->anchoredPosition());
  d.sd = JsonVector2::From(target->sizeDelta());
  d.pv = JsonVector2::From(target->pivot());
  return d;
}

std::string LayoutRectJsonCodec::ExportToJson(const engine::RectTransform* target, bool prettyPrint) {
  if (!target) throw std::invalid_argument("target");
  return engine::json_detail::Dump(WriteLayoutRectData(ExportData(target)), prettyPrint);
}

void LayoutRectJsonCodec::ApplyData(engine::RectTransform* target, const LayoutRectData* data) {
  if (!target) throw std::invalid_argument("target");
  if (!data) throw std::invalid_argument("data");
  RequireUsable(*data);
  target->set_anchorMin(data->am.ToVector());
  target->set_anchorMax(data->ax.ToVector());
  target->set_pivot(data->pv.ToVector());
  target->set_sizeDelta(data->sd.ToVector());
  target->set_anchoredPosition(data->ap.ToVector());
}

void LayoutRectJsonCodec::ApplyFromJson(engine::RectTransform* target, std::string_view json) {
  if (!target) throw std::invalid_argument("target");
  const std::optional<LayoutRectData> data = ReadLayoutRectData(ParseForApply(json, "RectTransform"));
  if (!data) throw std::logic_error("Parsing the JSON for the RectTransform failed");
  ApplyData(target, &*data);
}

}  // namespace AppBootstrap::Splash
