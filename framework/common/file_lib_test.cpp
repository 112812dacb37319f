/*
 * Drives FileLib's three downloads against scripted HTTP answers, and its sprite conversions
 * without a network. The download fixture makes a data folder, a host component and the script; a
 * test then hands a FileLib call the callbacks of an Outcome, steps virtual frames, and reads the
 * Outcome, the error log and the folder. Latency passes in virtual time, but the video write runs
 * on a real thread, hence two ways of waiting: a fixed run of frames, or stepping until the report
 * comes.
 */
#include "framework/common/file_lib.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/application.h"
#include "engine/core/mono_behaviour.h"
#include "engine/render/image_conversion.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "platform/http/sim_http_client.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace {

using platform::HttpFailure;
using platform::Sdks;
using tarn::FileLib;

struct Host : engine::MonoBehaviour {};

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The length is given because the first byte is NUL: a view built from the bare literal would end
// there and hold 0 bytes, not 7.
const std::vector<std::uint8_t> kVideo = Bytes(std::string_view("\x00\x01video", 7));

// What one download reported.
template <class T>
struct Outcome {
  int calls = 0;
  bool success = false;
  T value{};
  std::vector<float> progress;

  // The recorder holds a pointer to this Outcome, not a copy, so the object must neither move nor
  // die while the download can still report. Calling this twice gives two recorders that write to
  // the same place.
  auto OnComplete() {
    return [this](bool ok, T v) {
      ++calls;
      success = ok;
      value = std::move(v);
    };
  }
  FileLib::OnProgress OnProgress() {
    return [this](float f) { progress.push_back(f); };
  }
};

// Downloads from the simulated client on the main thread, into a data folder of the test's own.
class FileLibDownloadTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Sdks::SetSynchronous(true);
    // The process id keeps test processes that run at the same time out of each other's folder;
    // the removal below clears what an earlier process with the same id may have left.
    dir = std::filesystem::path(testing::TempDir()) / ("tarn_downloads_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The data folder sits one level down so that a path climbing out with one ".." would land in
    // dir, where a test can look and TearDown clears. No subfolder but clips is made, so a write
    // into another one fails.
    std::filesystem::create_directories(dir / "data" / "clips");
    engine::Application::set_persistentDataPath((dir / "data").string());
    host = engine::GameObject::Create("Host")->AddComponent<Host>();

    // Width and height differ and two opposite corners are coloured, so a flipped or cropped
    // picture would not pass for this one.
    engine::Texture2D banner(3, 2);
    banner.SetPixel(0, 0, engine::Color::red());
    banner.SetPixel(2, 1, engine::Color::blue());
    bannerPng = engine::ImageConversion::EncodeToPNG(banner);
    // 0.5 s: thirty frames of waiting.
    Sdks::SimulatedHttp().SetScript({0.5,
                                     {{"refused.example", "", {}, HttpFailure::Connect, {}},
                                      {"", "/motd.txt", {}, HttpFailure::None, {}, Bytes("Drive safe")},
                                      {"", "/banner.png", {}, HttpFailure::None, {}, bannerPng},
                                      {"", "/clip.mp4", {}, HttpFailure::None, {}, kVideo},
                                      {"", "/missing", 404, HttpFailure::None, {}, Bytes("<html>404</html>")}}});
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(dir);
  }

  std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }

  // Steps frames until the download has reported. The file write runs on a real worker thread, which
  // any number of fast virtual frames may outrun, so the bound is wall-clock time.
  template <class T>
  void StepUntilReported(const T& out) {
    // On timeout the loop ends without a failure of its own; the callers' check that calls is 1
    // catches it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.calls == 0 && std::chrono::steady_clock::now() < deadline) Step();
  }

  std::filesystem::path dir;
  Host* host = nullptr;
  std::vector<std::uint8_t> bannerPng;
};

TEST_F(FileLibDownloadTest, TextArrivesOrFailsWithTheRequestsErrorLogged) {
  struct Case {
    const char* url;
    bool success;
    std::optional<std::string> text;
    const char* error;
  };
  // The script has no entry for /empty, and a success with an empty body is expected: the text is
  // then "", which is not the same as the nothing of a failure. The last URL has no scheme.
  const std::vector<Case> cases = {
      {"https://cdn.example/motd.txt", true, "Drive safe", nullptr},
      {"https://cdn.example/empty", true, "", nullptr},
      {"https://cdn.example/missing", false, std::nullopt, "Error: HTTP/1.1 404 Not Found"},
      {"https://refused.example/motd.txt", false, std::nullopt, "Error: Cannot connect to destination host"},
      {"motd.txt", false, std::nullopt, "Error: Malformed URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log.Clear();
    Outcome<std::optional<std::string>> out;
    FileLib::DownloadText(*host, c.url, out.OnComplete(), out.OnProgress());
    EXPECT_EQ(out.calls, 0) << "the answer never comes inside the call";
    RunFor(1.0);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.success, c.success);
    EXPECT_EQ(out.value, c.text);
    // The whole list is compared, so a success must log no error and a failure exactly one.
    EXPECT_EQ(Errors(), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
  // Without callbacks nothing is reported, and nothing breaks.
  FileLib::DownloadText(*host, "https://cdn.example/missing", nullptr);
  FileLib::DownloadText(*host, "https://cdn.example/motd.txt", nullptr, nullptr);
  RunFor(1.0);
  // Five cases and the two calls without callbacks make 7 sends; the malformed URL is among them,
  // so it reaches the client too.
  EXPECT_EQ(platform::SdkCalls::Count(platform::SimHttpClient::kSdk, "Send"), cases.size() + 2);
  EXPECT_EQ(platform::SdkCalls::Of(platform::SimHttpClient::kSdk, "Send").back().args["method"], "GET");
}

TEST_F(FileLibDownloadTest, ProgressIsReportedEveryFrameUntilTheRequestEnds) {
  Outcome<std::optional<std::string>> out;
  FileLib::DownloadText(*host, "https://cdn.example/motd.txt", out.OnComplete(), out.OnProgress());
  ASSERT_EQ(out.progress.size(), 1u) << "once at the start, before the first wait";
  Step(10);
  // The report made inside the call plus one for each of the ten steps.
  EXPECT_EQ(out.progress.size(), 11u);
  RunFor(1.0);
  ASSERT_EQ(out.calls, 1);
  // Thirty frames of latency, give or take where in the frame the answer lands.
  EXPECT_NEAR(static_cast<double>(out.progress.size()), 31, 2);
  for (float f : out.progress) EXPECT_EQ(f, 0.f) << "the simulated answer lands whole";
}

// A client whose one request the test ends by hand, moving its progress on the way.
class HandHttp final : public platform::IHttpClient {
 public:
  // Keeps the request's own progress object, so the test can move what the download reads each
  // frame, and leaves the future open until the test settles the promise.
  platform::Future<platform::HttpResponse> Send(platform::HttpRequest request) override {
    progress = request.progress;
    return promise.GetFuture();
  }
  platform::Promise<platform::HttpResponse> promise;
  std::shared_ptr<platform::HttpProgress> progress;
};

TEST_F(FileLibDownloadTest, TheClientsProgressIsPassedOnAndAFaultedRequestIsAFailure) {
  HandHttp hand;
  engine::Subscription use = Sdks::Use(hand);
  Outcome<std::optional<std::string>> out;
  FileLib::DownloadText(*host, "https://cdn.example/motd.txt", out.OnComplete(), out.OnProgress());
  ASSERT_TRUE(hand.progress) << "the download asks for progress";
  Step();
  hand.progress->set_downloadProgress(0.25f);
  Step();
  hand.progress->set_downloadProgress(0.75f);
  Step();
  hand.promise.SetException("socket closed");
  Step(2);
  // Traced: 0 inside the call, 0 after the first step, then 0.25 and 0.75, each in the step after
  // it was set. The fault ends the waiting, so the last two steps add nothing.
  EXPECT_EQ(out.progress, (std::vector<float>{0, 0, 0.25f, 0.75f}));
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.success);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error: socket closed"});
}

TEST_F(FileLibDownloadTest, APictureBecomesASpriteOverItsWholeTextureAndAnythingElseFails) {
  Outcome<std::shared_ptr<engine::Sprite>> picture;
  FileLib::DownloadTexture(*host, "https://cdn.example/banner.png", picture.OnComplete(), picture.OnProgress());
  RunFor(1.0);
  ASSERT_EQ(picture.calls, 1);
  EXPECT_TRUE(picture.success);
  ASSERT_TRUE(picture.value);
  EXPECT_EQ(picture.value->rect(), engine::Rect(0, 0, 3, 2));
  EXPECT_EQ(picture.value->pivot().x, 0.f);
  EXPECT_EQ(picture.value->pivot().y, 0.f);
  ASSERT_TRUE(picture.value->texture());
  // Red was drawn at (0, 0) and blue at (2, 1); upside down they would be at (0, 1) and (2, 0),
  // and both checks would fail.
  EXPECT_EQ(picture.value->texture()->GetPixel(0, 0).r, 1.f);
  EXPECT_EQ(picture.value->texture()->GetPixel(2, 1).b, 1.f);
  EXPECT_FALSE(picture.progress.empty());
  EXPECT_TRUE(Errors().empty());

  struct Case {
    const char* url;
    const char* error;
  };
  const Case failures[] = {
      {"https://cdn.example/missing", "Error: HTTP/1.1 404 Not Found"},
      {"https://refused.example/banner.png", "Error: Cannot connect to destination host"},
      // A success whose body is text, or nothing at all, is no picture.
      {"https://cdn.example/motd.txt", "Error: The downloaded data is not a PNG image"},
      {"https://cdn.example/none.png", "Error: The downloaded data is not a PNG image"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.url);
    log.Clear();
    Outcome<std::shared_ptr<engine::Sprite>> out;
    FileLib::DownloadTexture(*host, c.url, out.OnComplete());
    RunFor(1.0);
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.success);
    EXPECT_FALSE(out.value);
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
  }
}

TEST_F(FileLibDownloadTest, AVideoIsSavedInTheDataFolderBeforeItsPathIsReported) {
  Outcome<std::optional<std::string>> out;
  bool savedWhenReported = false;
  FileLib::DownloadAndSaveVideo(
      *host, "https://cdn.example/clip.mp4", "clips/intro.mp4",
      [&](bool ok, std::optional<std::string> path) {
        // Looked up inside the callback: a check after the wait could also pass if the path were
        // reported first and the file written a moment later.
        savedWhenReported = std::filesystem::exists(dir / "data" / "clips" / "intro.mp4");
        out.OnComplete()(ok, std::move(path));
      },
      out.OnProgress());
  StepUntilReported(out);
  ASSERT_EQ(out.calls, 1);
  EXPECT_TRUE(out.success);
  EXPECT_EQ(out.value, (dir / "data").string() + "/clips/intro.mp4");
  EXPECT_TRUE(savedWhenReported);
  EXPECT_EQ(FileLib::LoadFileOnDisk("clips/intro.mp4"), kVideo);
  EXPECT_FALSE(out.progress.empty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FileLibDownloadTest, AVideoThatCannotBeDownloadedOrKeptIsAFailure) {
  struct Case {
    const char* name;
    const char* url;
    const char* shortPath;
    const char* errorStart;
    // How many requests may reach the client: 0 when the path is refused before sending, 1 when
    // the answer or the write is what fails.
    std::size_t requests;
  };
  const Case cases[] = {
      {"protocol error", "https://cdn.example/missing", "v.mp4", "Error: HTTP/1.1 404 Not Found", 1},
      {"connection error", "https://refused.example/clip.mp4", "v.mp4", "Error: Cannot connect", 1},
      {"path leaving the folder", "https://cdn.example/clip.mp4", "../escape.mp4",
       "Error: Path '../escape.mp4' refused", 0},
      {"absolute path", "https://cdn.example/clip.mp4", "/tmp/escape.mp4", "Error: Path '/tmp/escape.mp4' refused", 0},
      {"folder that does not exist", "https://cdn.example/clip.mp4", "no/such/folder/v.mp4",
       "Error: filesystem error: cannot open the file for writing", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    platform::SdkCalls::Clear();
    Outcome<std::optional<std::string>> out;
    FileLib::DownloadAndSaveVideo(*host, c.url, c.shortPath, out.OnComplete());
    StepUntilReported(out);
    // A few more frames after the first report, so that a second one would make calls 2.
    RunFor(0.1);
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.success);
    EXPECT_FALSE(out.value.has_value());
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with(c.errorStart)) << errors[0];
    EXPECT_EQ(platform::SdkCalls::Count(platform::SimHttpClient::kSdk, "Send"), c.requests);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.mp4"));
  // Two of the cases name v.mp4; a failed request, even one with a body as the 404 has, must leave
  // no file.
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "v.mp4"));
}

TEST_F(FileLibDownloadTest, DownloadsStopUnreportedWithTheirHost) {
  Outcome<std::optional<std::string>> text, video;
  Outcome<std::shared_ptr<engine::Sprite>> picture;
  FileLib::DownloadText(*host, "https://cdn.example/motd.txt", text.OnComplete(), text.OnProgress());
  FileLib::DownloadTexture(*host, "https://cdn.example/banner.png", picture.OnComplete(), picture.OnProgress());
  FileLib::DownloadAndSaveVideo(*host, "https://cdn.example/clip.mp4", "clips/late.mp4", video.OnComplete(),
                                video.OnProgress());
  // Five of about thirty frames of latency, so the three requests are still under way when the
  // host goes.
  Step(5);
  engine::Object::Destroy(host->gameObject());
  Step();
  // Counted after the step that follows Destroy, so a report within that frame is tolerated; from
  // here on the count must not move.
  const std::size_t progressSeen = text.progress.size();
  EXPECT_GE(progressSeen, 5u);
  EXPECT_TRUE(Sdks::RunUntilIdle(5)) << "the requests still end in the client";
  RunFor(1.0);
  // These two share one Outcome type and fit a loop; the picture's differs and is checked below.
  // One count serves for all three, as they started and stopped together.
  for (const auto* o : {&text, &video}) {
    EXPECT_EQ(o->calls, 0);
    EXPECT_EQ(o->progress.size(), progressSeen);
  }
  EXPECT_EQ(picture.calls, 0);
  EXPECT_EQ(picture.progress.size(), progressSeen);
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "clips" / "late.mp4"));
  EXPECT_TRUE(Errors().empty());
}

class FileLibSpriteTest : public testsupport::EngineTest {};

TEST_F(FileLibSpriteTest, SpriteBytesRoundTripThroughATrilinearTexture) {
  auto texture = std::make_shared<engine::Texture2D>(4, 3);
  texture->SetPixel(0, 0, engine::Color::green());
  texture->SetPixel(3, 2, engine::Color(0.2f, 0.4f, 0.6f));
  // Only a corner of the texture: the bytes are still the whole picture.
  const auto corner = engine::Sprite::Create(texture, engine::Rect(0, 0, 2, 2), engine::Vector2(0.5f, 0.5f));
  ASSERT_TRUE(corner);
  const std::vector<std::uint8_t> png = FileLib::ConvertSpriteToBytes(*corner);
  // The bytes hold 4 by 3 pixels, though the sprite shows 2 by 2: its rectangle plays no part in
  // them.
  EXPECT_EQ(png, engine::ImageConversion::EncodeToPNG(*texture));

  const std::shared_ptr<engine::Sprite> back = FileLib::ConvertBytesToSprite(png);
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->texture());
  EXPECT_NE(back->texture(), texture);
  EXPECT_EQ(back->texture()->filterMode(), engine::FilterMode::Trilinear);
  // The corner and its centred pivot are not in the bytes, so the way back gives the whole texture
  // with the pivot at zero.
  EXPECT_EQ(back->rect(), engine::Rect(0, 0, 4, 3));
  EXPECT_EQ(back->pivot().x, 0.f);
  EXPECT_EQ(back->pivot().y, 0.f);
  EXPECT_EQ(FileLib::ConvertSpriteToBytes(*back), png);
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(FileLibSpriteTest, BytesThatAreNoPictureGiveNoSpriteAndAnError) {
  // No bytes at all, another format's header, and the 8-byte PNG signature with nothing after it:
  // a right start alone is not enough.
  const std::vector<std::vector<std::uint8_t>> bad = {{}, Bytes("GIF89a"), Bytes("\x89PNG\r\n\x1a\n")};
  for (const auto& bytes : bad) EXPECT_FALSE(FileLib::ConvertBytesToSprite(bytes));
  EXPECT_EQ(log.Messages(engine::LogType::Error).size(), bad.size());
}

}  // namespace
