#pragma once
// Downloads, and files under the app's persistent data folder by paths relative to it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MonoBehaviour;
class Sprite;
}  // namespace engine

namespace tarn {

// Raised for a caller's path that would leave the data folder: an absolute path or a ".." segment.
class UnsafePathError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Static helpers for downloads, data-folder files and sprite bytes.
class FileLib {
 public:
  using OnProgress = std::function<void(float fraction)>;
  using OnText = std::function<void(bool success, std::optional<std::string> text)>;
  using OnSprite = std::function<void(bool success, std::shared_ptr<engine::Sprite> sprite)>;
  using OnSaved = std::function<void(bool success, std::optional<std::string> fullPath)>;

  // Downloads run as routines of the host, and stop unreported when it is destroyed or deactivated. Each
  // frame until its GET has ended a download passes the request's progress (0 to 1) to onProgress; a
  // failure logs "Error: " and the reason and reports (false, nothing). Callbacks may be empty.
  //
  // The response body as text; a protocol error (status 400 or more) is a failure.
  static void DownloadText(engine::MonoBehaviour& host, std::string URL, OnText onComplete,
                           OnProgress onProgress = nullptr);
  // The response decoded as a PNG picture, in a sprite over the whole texture with its pivot at the
  // lower-left corner. A body that is no picture is a failure too.
  static void DownloadTexture(engine::MonoBehaviour& host, std::string imageURL, OnSprite onComplete,
                              OnProgress onProgress = nullptr);
  // The response saved to the full path of shortPath on a worker thread, then reported with that path.
  // A short path that would leave the data folder fails before anything is sent; a failed write is a
  // failure too.
  static void DownloadAndSaveVideo(engine::MonoBehaviour& host, std::string videoURL, std::string shortPath,
                                   OnSaved onComplete, OnProgress onProgress = nullptr);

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

  // The sprite's whole texture as a PNG file (empty without a texture).
  static std::vector<std::uint8_t> ConvertSpriteToBytes(const engine::Sprite& sp);
  // A new trilinear texture holding the decoded PNG bytes, in a sprite over all of it with its pivot at
  // the lower-left corner; nothing (with an error line) for bytes that do not decode.
  static std::shared_ptr<engine::Sprite> ConvertBytesToSprite(std::span<const std::uint8_t> bytes);
};

namespace detail {
// The data folder joined with a relative path checked as above; with allowLeadingSeparator one leading
// separator is taken as the caller's own (the JSON files are named "/name").
std::filesystem::path ResolveInDataFolder(std::string_view relative, bool allowLeadingSeparator);
// Writes the whole file, replacing what was there; raises std::filesystem::filesystem_error.
void WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
}  // namespace detail

}  // namespace tarn
