/*
 * Checks the pretty printer against exact texts, record and array conversion through the engine's
 * serializer, and files written and read under a data folder. The text tests need no fixture; the
 * file tests use one that points the application's data path at a fresh temporary folder and
 * deletes it afterwards. FileLib is exercised here as well, since its path rules differ from the
 * JSON files' in the leading separator.
 */
#include "framework/common/json_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "framework/common/file_lib.h"
#include "testsupport/engine_fixture.h"

namespace {

using tarn::FileLib;
using tarn::JsonArrays;
using tarn::JsonTool;
using tarn::UnsafePathError;

struct FormatCase {
  const char* name;
  const char* input;
  const char* expected;
};

TEST(JsonToolTest, FormatJsonReindentsOutsideStringsOnly) {
  // An opening bracket adds a break and a level, a closing one a break at the level outside, so {}
  // takes three lines with four spaces on the middle one. A quote after one backslash stays inside
  // the string, one after two ends it. Copied blanks come on top of added ones: 4 + 1 spaces
  // before "a", two after its colon. Three closers without openers take the depth to -3 and get no
  // indentation.
  const FormatCase cases[] = {
      {"nested array: seven lines", "[1,[2,3]]", "[\n    1,\n    [\n        2,\n        3\n    ]\n]"},
      {"empty object: three lines", "{}", "{\n    \n}"},
      {"key and value", R"({"a":1,"b":{"c":true}})",
       "{\n    \"a\": 1,\n    \"b\": {\n        \"c\": true\n    }\n}"},
      {"structure inside a string", R"({"t":"a,b:{c}[d]"})", "{\n    \"t\": \"a,b:{c}[d]\"\n}"},
      {"escaped quote then comma stays on the line", R"({"q":"say \",hi\""})", "{\n    \"q\": \"say \\\",hi\\\"\"\n}"},
      {"escaped backslash before the closing quote", R"({"p":"C:\\","n":2})",
       "{\n    \"p\": \"C:\\\\\",\n    \"n\": 2\n}"},
      {"whitespace is copied", "{ \"a\" : 1 }", "{\n     \"a\" :  1 \n}"},
      {"more closers than openers", "]]}", "\n]\n]\n}"},
      {"empty text", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonTool::FormatJson(c.input), c.expected);
  }
}

struct Settings {
  enum class Mode { Off = 0, On = 1 };
  std::string name = "default";
  int level = 3;
  Mode mode = Mode::Off;
  std::vector<float> weights;
  TARN_JSON_FIELDS(name, level, mode, weights)
};

TEST(JsonToolTest, RecordsComeAndGoThroughTheEngineSerializer) {
  EXPECT_FALSE(JsonTool::DeserializeObject<Settings>("").has_value());
  // No name key, so the default stays; the enum is read from its number.
  auto s = JsonTool::DeserializeObject<Settings>(R"({"level":7,"mode":1,"unknown":"x"})");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->name, "default");
  EXPECT_EQ(s->level, 7);
  EXPECT_EQ(s->mode, Settings::Mode::On);
  EXPECT_THROW(JsonTool::DeserializeObject<Settings>("not json"), engine::JsonException);
  EXPECT_THROW(JsonTool::DeserializeObject<Settings>("[1,2]"), engine::JsonException);

  Settings out;
  out.weights = {0.5f, 1.f};
  EXPECT_EQ(JsonTool::SerializeObject(out),
            "{\n    \"name\": \"default\",\n    \"level\": 3,\n    \"mode\": 0,\n    \"weights\": [\n        0.5,\n"
            "        1.0\n    ]\n}");
}

TEST(JsonToolTest, TopLevelArraysGoThroughTheItemsWrapper) {
  EXPECT_EQ(JsonArrays::ToJson(std::vector<int>{1, 2, 3}), R"({"Items":[1,2,3]})");
  EXPECT_EQ(JsonArrays::FromJson<int>(R"({"Items":[4,5]})"), (std::vector<int>{4, 5}));
  // Without an Items key the wrapper keeps its empty vector, so a wrong key gives no items and no
  // error.
  EXPECT_TRUE(JsonArrays::FromJson<int>(R"({"Other":[4]})").empty());

  std::vector<Settings> records(2);
  records[1].name = "second";
  auto text = JsonArrays::ToJson(records, true);
  EXPECT_NE(text.find("\n    \"Items\": ["), std::string::npos);
  auto back = JsonArrays::FromJson<Settings>(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].name, "second");
}

class JsonFilesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(testing::TempDir()) / ("tarn_files_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    engine::Application::set_persistentDataPath((dir / "data").string());
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    EngineTest::TearDown();
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::filesystem::path dir;
};

TEST_F(JsonFilesTest, JsonFilesAreWrittenUnderTheDataFolderAndReplacedWhole) {
  JsonTool::CreateJsonFile("/settings", R"({"a":"é long text"})");
  EXPECT_EQ(Read(dir / "data" / "settings.json"), R"({"a":"é long text"})");
  // Shorter than the text before it: a file not cut first would keep the old tail after the
  // braces.
  JsonTool::SaveJson("/settings", "{}");
  EXPECT_EQ(Read(dir / "data" / "settings.json"), "{}");
  JsonTool::CreateJsonFile("/settings", "[1]");
  EXPECT_EQ(Read(dir / "data" / "settings.json"), "[1]");
  // Without the caller's separator the file still goes inside the folder, not beside it.
  JsonTool::CreateJsonFile("plain", "{}");
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "plain.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "dataplain.json"));
  EXPECT_THROW(JsonTool::SaveJson("/missing/folder/x", "{}"), std::filesystem::filesystem_error);
}

TEST_F(JsonFilesTest, PathsThatLeaveTheDataFolderAreRefused) {
  // One leading separator is allowed here, but //etc/passwd is still absolute after losing it.
  // Backslashes count as separators, a drive letter is refused too, and /../ still has its ".."
  // segment once .json is added.
  const char* jsonRefused[] = {"/../escape", "../escape", "/a/../../escape", "//etc/passwd", "/a\\..\\b", "/../",
                               "C:/x"};
  for (const char* p : jsonRefused) {
    SCOPED_TRACE(p);
    EXPECT_THROW(JsonTool::CreateJsonFile(p, "{}"), UnsafePathError);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.json"));

  // Here even one leading separator is refused. So is a/.., which would not leave the folder: the
  // rule looks for the segment, not at where the path ends up.
  const char* fileRefused[] = {"/etc/passwd", "\\server\\x", "../x", "a/../../x", "a/..", "C:\\x"};
  for (const char* p : fileRefused) {
    SCOPED_TRACE(p);
    EXPECT_THROW(FileLib::ConvertShortPathToFullPath(p), UnsafePathError);
    EXPECT_THROW(FileLib::LoadFileOnDisk(p), UnsafePathError);
  }
  EXPECT_THROW(FileLib::ConvertShortPathToFullPath(std::string_view("a\0b", 3)), UnsafePathError);

  // A name that merely begins with two dots is no ".." segment, and the path is joined as written,
  // with /./ kept.
  EXPECT_EQ(FileLib::ConvertShortPathToFullPath("clips/..hidden/./v.mp4"),
            (dir / "data").string() + "/clips/..hidden/./v.mp4");
  engine::Application::set_persistentDataPath("");
  EXPECT_THROW(FileLib::ConvertShortPathToFullPath("x"), UnsafePathError);
}

TEST_F(JsonFilesTest, BytesAreSavedAndLoadedInlineOrOnAWorker) {
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 10, 13};
  EXPECT_FALSE(FileLib::LoadFileOnDisk("blob.bin").has_value());
  FileLib::SaveFileOnDisk("blob.bin", bytes);
  EXPECT_EQ(FileLib::LoadFileOnDisk("blob.bin"), bytes);
  FileLib::SaveFileOnDisk("blob.bin", std::vector<std::uint8_t>{7});
  EXPECT_EQ(FileLib::LoadFileOnDisk("blob.bin"), std::vector<std::uint8_t>{7});

  // Waiting on the future here means the load that follows sees the finished file.
  FileLib::SaveFileOnDiskAsync("async.bin", bytes).get();
  EXPECT_EQ(FileLib::LoadFileOnDiskAsync("async.bin").get(), bytes);
  EXPECT_FALSE(FileLib::LoadFileOnDiskAsync("nothing.bin").get().has_value());
  auto failing = FileLib::SaveFileOnDiskAsync("no/such/folder.bin", bytes);
  EXPECT_THROW(failing.get(), std::filesystem::filesystem_error);
  // The path is checked in the call itself, so this raises at once with no future to ask; the
  // missing folder above shows only in get().
  EXPECT_THROW(FileLib::SaveFileOnDiskAsync("../out.bin", bytes), UnsafePathError);
}

}  // namespace
