#pragma once
// Files under the app's persistent data folder, by paths relative to it.

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// Raised for a caller's path that would leave the data folder: an absolute path or a ".." segment.
class UnsafePathError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class FileLib {
 public:
  // The data folder, "/" and the short path. Raises UnsafePathError for an absolute short path, one
  // with a ".." segment or a NUL character, and when no data folder is set.
  static std::string ConvertShortPathToFullPath(std::string_view shortPath);

  // Writes the bytes to the full path, replacing any file there; write failures raise
  // std::filesystem::filesystem_error.
  static void SaveFileOnDisk(std::string_view shortPath, std::span<const std::uint8_t> bytes);
  // The same on a worker thread. The path is checked (and may raise) before the write is handed over;
  // the write's own failure comes out of the future. Dropping the future waits for the write.
  static std::future<void> SaveFileOnDiskAsync(std::string_view shortPath, std::vector<std::uint8_t> bytes);

  // The file's bytes, or nothing when there is no file at the full path; read failures raise.
  static std::optional<std::vector<std::uint8_t>> LoadFileOnDisk(std::string_view shortPath);
  static std::future<std::optional<std::vector<std::uint8_t>>> LoadFileOnDiskAsync(std::string_view shortPath);
};

namespace detail {
// The data folder joined with a relative path checked as above; with allowLeadingSeparator one leading
// separator is taken as the caller's own (the JSON files are named "/name").
std::filesystem::path ResolveInDataFolder(std::string_view relative, bool allowLeadingSeparator);
// Writes the whole file, replacing what was there; raises std::filesystem::filesystem_error.
void WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
}  // namespace detail

}  // namespace tarn
