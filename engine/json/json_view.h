#pragma once
// A fast read-only parse of JSON text for the record reader. The parser stays out of this header; the
// record reader walks the document through JsonView.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine::json_detail {

// One value of a parsed document; valid while its ParsedJson lives.
class JsonView {
 public:
  bool is_boolean() const;
  bool get_boolean() const;
  // Integers that fit: non-negative ones as unsigned, negative ones as signed; any other number is a
  // float (also integers too large for 64 bits).
  bool is_number() const;
  bool is_number_unsigned() const;
  bool is_number_integer() const;
  bool is_number_float() const;
  std::uint64_t get_unsigned() const;
  std::int64_t get_integer() const;
  double get_double() const;
  bool is_string() const;
  std::string_view get_string() const;
  bool is_array() const;
  std::size_t size() const;
  JsonView at(std::size_t index) const;
  bool is_object() const;
  std::optional<JsonView> find(std::string_view key) const;

 private:
  friend class ParsedJson;
  explicit JsonView(const void* value) : value_(value) {}
  const void* value_;
};

// Owns a parsed document.
class ParsedJson {
 public:
  ~ParsedJson();
  ParsedJson(ParsedJson&&) noexcept;
  ParsedJson& operator=(ParsedJson&&) noexcept;
  // Throws JsonException when the text is not valid JSON or not an object.
  static ParsedJson ParseObject(std::string_view text);
  JsonView root() const;

 private:
  struct Document;
  explicit ParsedJson(std::unique_ptr<Document> doc);
  std::unique_ptr<Document> doc_;
};

}  // namespace engine::json_detail
