/*
 * Parses JSON text into a rapidjson document and reads it through small untyped views. ParseObject
 * checks nesting depth, parses, and throws unless the result is an object; root then hands out the
 * first JsonView, and at and find step from there to inner values. A view is only a pointer into
 * the heap-held document, so it stays good when the ParsedJson is moved and dangles once that
 * document is gone.
 */
#include "engine/json/json_view.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <string>

#include "engine/json/json_utility.h"

namespace engine::json_detail {

namespace {
const rapidjson::Value& V(const void* p) { return *static_cast<const rapidjson::Value*>(p); }
}  // namespace

bool JsonView::is_boolean() const { return V(value_).IsBool(); }
bool JsonView::get_boolean() const { return V(value_).GetBool(); }
bool JsonView::is_number() const { return V(value_).IsNumber(); }
bool JsonView::is_number_unsigned() const { return V(value_).IsUint64(); }
// Also true for unsigned values above the signed range, such as 9223372036854775808, which
// get_integer can't return; ask is_number_unsigned first.
bool JsonView::is_number_integer() const { return V(value_).IsInt64() || V(value_).IsUint64(); }
bool JsonView::is_number_float() const { return V(value_).IsDouble(); }
std::uint64_t JsonView::get_unsigned() const { return V(value_).GetUint64(); }
std::int64_t JsonView::get_integer() const { return V(value_).GetInt64(); }
double JsonView::get_double() const { return V(value_).GetDouble(); }
bool JsonView::is_string() const { return V(value_).IsString(); }
std::string_view JsonView::get_string() const {
  // The explicit length keeps strings with embedded zero characters whole; the characters belong
  // to the document.
  return std::string_view(V(value_).GetString(), V(value_).GetStringLength());
}
bool JsonView::is_array() const { return V(value_).IsArray(); }
std::size_t JsonView::size() const { return V(value_).IsArray() ? V(value_).Size() : 0; }
JsonView JsonView::at(std::size_t index) const {
  // No range check of its own: the value must be an array and index below size().
  return JsonView(&V(value_)[static_cast<rapidjson::SizeType>(index)]);
}
bool JsonView::is_object() const { return V(value_).IsObject(); }

std::optional<JsonView> JsonView::find(std::string_view key) const {
  const rapidjson::Value& object = V(value_);
  // The last of duplicate keys wins, as with the tree reader.
  const rapidjson::Value* found = nullptr;
  // Runs to the end without stopping at a match, so {"a":1,"a":2} gives 2 for "a". The value must
  // be an object.
  for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
    if (std::string_view(it->name.GetString(), it->name.GetStringLength()) == key) found = &it->value;
  }
  if (!found) return std::nullopt;
  return JsonView(found);
}

struct ParsedJson::Document {
  rapidjson::Document doc;
};

ParsedJson::ParsedJson(std::unique_ptr<Document> doc) : doc_(std::move(doc)) {}
ParsedJson::~ParsedJson() = default;
ParsedJson::ParsedJson(ParsedJson&&) noexcept = default;
ParsedJson& ParsedJson::operator=(ParsedJson&&) noexcept = default;

ParsedJson ParsedJson::ParseObject(std::string_view text) {
  if (!JsonDepthWithin(text)) throw JsonException(JsonTooDeepMessage());
  auto doc = std::make_unique<Document>();
  // The iterative parser keeps its own stack on the heap, whatever the text.
  constexpr unsigned kFlags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag |
                              rapidjson::kParseIterativeFlag;
  doc->doc.Parse<kFlags>(text.data(), text.size());
  if (doc->doc.HasParseError()) {
    throw JsonException(std::string("JSON parse error at offset ") + std::to_string(doc->doc.GetErrorOffset()) +
                        ": " + rapidjson::GetParseError_En(doc->doc.GetParseError()));
  }
  // Valid JSON such as 42 or [1] parses without error and is turned away here, so root() is an
  // object.
  if (!doc->doc.IsObject()) throw JsonException("JSON text must be an object");
  return ParsedJson(std::move(doc));
}

JsonView ParsedJson::root() const { return JsonView(&doc_->doc); }

}  // namespace engine::json_detail
