#pragma once
// A test's own folder under the system's temporary folder, removed when the test is done.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

// Named after what it holds, with the process id and a count so that parallel test processes (and
// the presets' runs side by side) never share one; removed with everything in it on destruction.
class TempFolder {
 public:
  explicit TempFolder(std::string_view holds) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() / ("tarn_" + std::string(holds) + "_" + std::to_string(::getpid()) +
                                                      "_" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
