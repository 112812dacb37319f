#include "framework/common/json_tool.h"

#include <span>

#include "framework/common/file_lib.h"

namespace tarn {

namespace {

void AppendIndent(std::string& out, int depth) {
  // Text with more closing than opening brackets drives the depth below zero: no indentation then.
  for (int i = 0; i < depth; ++i) out += JsonTool::INDENT_STRING;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string JsonTool::FormatJson(std::string_view str) {
  std::string out;
  out.reserve(str.size() * 2);
  bool inString = false;
  int depth = 0;
  for (std::size_t i = 0; i < str.size(); ++i) {
    const char ch = str[i];
    switch (ch) {
      case '"': {
        out += ch;
        // An even run of backslashes (none included) before the quote leaves it unescaped.
        std::size_t backslashes = 0;
        for (std::size_t j = i; j > 0 && str[j - 1] == '\\'; --j) ++backslashes;
        if (backslashes % 2 == 0) inString = !inString;
        break;
      }
      case '{':
      case '[':
        out += ch;
        if (!inString) {
          out += '\n';
          AppendIndent(out, ++depth);
        }
        break;
      case '}':
      case ']':
        if (!inString) {
          out += '\n';
          AppendIndent(out, --depth);
        }
        out += ch;
        break;
      case ',':
        out += ch;
        if (!inString) {
          out += '\n';
          AppendIndent(out, depth);
        }
        break;
      case ':':
        out += ch;
        if (!inString) out += ' ';
        break;
      default:
        out += ch;
        break;
    }
  }
  return out;
}

void JsonTool::CreateJsonFile(std::string_view path, std::string_view jsonString) {
  // Whether the file exists or not, the outcome is the whole text in a file of that name.
  SaveJson(path, jsonString);
}

void JsonTool::SaveJson(std::string_view path, std::string_view jsonString) {
  const auto file = detail::ResolveInDataFolder(std::string(path) + ".json", true);
  detail::WriteWholeFile(file, Bytes(jsonString));  // UTF-8 as it stands, without a byte-order mark
}

}  // namespace tarn
