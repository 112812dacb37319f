#include "framework/common/file_lib.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <exception>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/mono_behaviour.h"
#include "engine/render/image_conversion.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "platform/http/http_client.h"
#include "platform/sdks.h"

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

constexpr std::string_view kNotAnImageError = "The downloaded data is not a PNG image";
constexpr std::string_view kCanceledError = "The request was canceled";

void LogDownloadError(std::string_view reason) noexcept {
  engine::Debug::LogError([reason] { return "Error: " + std::string(reason); });
}

// One GET on its way, with the progress the client keeps for it.
class Download {
 public:
  explicit Download(std::string url) : progress_(std::make_shared<platform::HttpProgress>()) {
    future_ = platform::Sdks::Http().Send({"GET", std::move(url), 0, progress_});
  }

  // While the request runs, passes its progress on and answers true.
  bool Pending(const FileLib::OnProgress& onProgress) const {
    if (future_.IsCompleted()) return false;
    if (onProgress) onProgress(progress_->downloadProgress());
    return true;
  }

  // The end of the request; a client that faults or cancels instead of answering counts as a connection
  // error with its reason.
  platform::HttpResponse Response() const {
    if (future_.IsCompletedSuccessfully()) return future_.Result();
    platform::HttpResponse failed;
    failed.error = future_.IsFaulted() ? future_.Exception() : std::string(kCanceledError);
    return failed;
  }

 private:
  std::shared_ptr<platform::HttpProgress> progress_;
  platform::Future<platform::HttpResponse> future_;
};

std::shared_ptr<engine::Sprite> DecodeSprite(std::span<const std::uint8_t> bytes, engine::FilterMode filter) {
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  texture->set_filterMode(filter);
  if (!engine::ImageConversion::LoadImage(*texture, bytes)) return nullptr;
  const engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return engine::Sprite::Create(std::move(texture), whole, engine::Vector2(0, 0));
}

engine::Routine DownloadTextRoutine(std::string url, FileLib::OnText onComplete, FileLib::OnProgress onProgress) {
  const Download download(std::move(url));
  while (download.Pending(onProgress)) co_await engine::NextFrame{};
  const platform::HttpResponse response = download.Response();
  if (response.result == platform::HttpResult::Success) {
    if (onComplete) onComplete(true, response.text());
  } else {
    LogDownloadError(response.error);
    if (onComplete) onComplete(false, std::nullopt);
  }
}

engine::Routine DownloadTextureRoutine(std::string url, FileLib::OnSprite onComplete,
                                       FileLib::OnProgress onProgress) {
  const Download download(std::move(url));
  while (download.Pending(onProgress)) co_await engine::NextFrame{};
  const platform::HttpResponse response = download.Response();
  std::shared_ptr<engine::Sprite> sprite;
  if (response.result != platform::HttpResult::Success) {
    LogDownloadError(response.error);
  } else {
    sprite = DecodeSprite(response.body, engine::FilterMode::Bilinear);
    // A page that is no picture, or a cut-off file, must not reach the caller as a success.
    if (!sprite) LogDownloadError(kNotAnImageError);
  }
  if (onComplete) onComplete(sprite != nullptr, sprite);
}

engine::Routine DownloadAndSaveVideoRoutine(std::string url, std::string shortPath, FileLib::OnSaved onComplete,
                                            FileLib::OnProgress onProgress) {
  // Refused before sending: there is no use downloading what cannot be kept. What is refused must not
  // escape the routine, whose caller is long gone.
  std::string fullPath;
  std::optional<std::string> refused;
  try {
    fullPath = FileLib::ConvertShortPathToFullPath(shortPath);
  } catch (const UnsafePathError& e) {
    refused = e.what();
  }
  if (refused) {
    LogDownloadError(*refused);
    if (onComplete) onComplete(false, std::nullopt);
    co_return;
  }

  const Download download(std::move(url));
  while (download.Pending(onProgress)) co_await engine::NextFrame{};
  platform::HttpResponse response = download.Response();
  if (response.result != platform::HttpResult::Success) {
    LogDownloadError(response.error);
    if (onComplete) onComplete(false, std::nullopt);
    co_return;
  }

  std::optional<std::string> failure;
  std::future<void> write;
  try {
    write = FileLib::SaveFileOnDiskAsync(shortPath, std::move(response.body));
  } catch (const std::exception& e) {  // the data folder may have changed while the download ran
    failure = e.what();
  }
  if (write.valid()) {
    while (write.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await engine::NextFrame{};
    // A failed write is reported as one: the caller would otherwise look for a file that is not there.
    try {
      write.get();
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (failure) {
    LogDownloadError(*failure);
    if (onComplete) onComplete(false, std::nullopt);
    co_return;
  }
  if (onComplete) onComplete(true, fullPath);
}

}  // namespace

void FileLib::DownloadText(engine::MonoBehaviour& host, std::string URL, OnText onComplete, OnProgress onProgress) {
  host.StartCoroutine(DownloadTextRoutine(std::move(URL), std::move(onComplete), std::move(onProgress)));
}

void FileLib::DownloadTexture(engine::MonoBehaviour& host, std::string imageURL, OnSprite onComplete,
                              OnProgress onProgress) {
  host.StartCoroutine(DownloadTextureRoutine(std::move(imageURL), std::move(onComplete), std::move(onProgress)));
}

void FileLib::DownloadAndSaveVideo(engine::MonoBehaviour& host, std::string videoURL, std::string shortPath,
                                   OnSaved onComplete, OnProgress onProgress) {
  host.StartCoroutine(DownloadAndSaveVideoRoutine(std::move(videoURL), std::move(shortPath), std::move(onComplete),
                                                  std::move(onProgress)));
}

std::vector<std::uint8_t> FileLib::ConvertSpriteToBytes(const engine::Sprite& sp) {
  if (!sp.texture()) return {};
  return engine::ImageConversion::EncodeToPNG(*sp.texture());
}

std::shared_ptr<engine::Sprite> FileLib::ConvertBytesToSprite(std::span<const std::uint8_t> bytes) {
  std::shared_ptr<engine::Sprite> sprite = DecodeSprite(bytes, engine::FilterMode::Trilinear);
  if (!sprite) engine::Debug::LogError("Cannot make a sprite: the bytes are not a PNG image");
  return sprite;
}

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
