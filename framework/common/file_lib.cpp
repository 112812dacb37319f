#include "framework/common/file_lib.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/application.h"

namespace tarn {

namespace detail {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

[[noreturn]] void Refuse(std::string_view relative, std::string_view why) {
  std::string shown;
  for (char c : relative) shown += c == '\0' ? '?' : c;
  throw UnsafePathError("Path '" + shown + "' refused: " + std::string(why));
}

[[noreturn]] void RaiseFileError(const std::filesystem::path& file, std::string_view what) {
  throw std::filesystem::filesystem_error(std::string(what), file, std::error_code(errno, std::generic_category()));
}

}  // namespace

std::filesystem::path ResolveInDataFolder(std::string_view relative, bool allowLeadingSeparator) {
  const std::string data = engine::Application::persistentDataPath();
  if (data.empty()) Refuse(relative, "no data folder is set");
  if (relative.find('\0') != std::string_view::npos) Refuse(relative, "it holds a NUL character");
  std::string_view rest = relative;
  if (allowLeadingSeparator && !rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
  if (!rest.empty() && IsSeparator(rest.front())) Refuse(relative, "it is absolute");
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':')
    Refuse(relative, "it names a drive");
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    if (rest.substr(start, end - start) == "..") Refuse(relative, "it climbs out of the data folder");
    start = end + 1;
  }
  return std::filesystem::path(data) / std::filesystem::path(std::string(rest));
}

void WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) RaiseFileError(file, "cannot open the file for writing");
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();  // closed on every way out; a failed write still leaves the stream closed
  if (!out) RaiseFileError(file, "cannot write the file");
}

}  // namespace detail

namespace {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::filesystem::filesystem_error("cannot open the file for reading", file,
                                                   std::error_code(errno, std::generic_category()));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::filesystem::filesystem_error("cannot read the file", file,
                                                        std::error_code(errno, std::generic_category()));
  return bytes;
}

}  // namespace

std::string FileLib::ConvertShortPathToFullPath(std::string_view shortPath) {
  detail::ResolveInDataFolder(shortPath, false);  // refuses what would leave the folder
  return engine::Application::persistentDataPath() + "/" + std::string(shortPath);
}

void FileLib::SaveFileOnDisk(std::string_view shortPath, std::span<const std::uint8_t> bytes) {
  detail::WriteWholeFile(ConvertShortPathToFullPath(shortPath), bytes);
}

std::future<void> FileLib::SaveFileOnDiskAsync(std::string_view shortPath, std::vector<std::uint8_t> bytes) {
  std::filesystem::path file = ConvertShortPathToFullPath(shortPath);
  return std::async(std::launch::async, [file = std::move(file), bytes = std::move(bytes)] {
    detail::WriteWholeFile(file, bytes);
  });
}

std::optional<std::vector<std::uint8_t>> FileLib::LoadFileOnDisk(std::string_view shortPath) {
  return ReadWholeFile(ConvertShortPathToFullPath(shortPath));
}

std::future<std::optional<std::vector<std::uint8_t>>> FileLib::LoadFileOnDiskAsync(std::string_view shortPath) {
  std::filesystem::path file = ConvertShortPathToFullPath(shortPath);
  return std::async(std::launch::async, [file = std::move(file)] { return ReadWholeFile(file); });
}

}  // namespace tarn
