#include "engine/assets/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct NetConfigsSO : ScriptableObject {
  static constexpr std::string_view kAssetType = "NetConfigsSO";
  std::string url = "default";
  int retries = 3;
  std::vector<std::string> hosts;
  TARN_JSON_FIELDS(url, retries, hosts)
};

struct StatsSO : ScriptableObject {
  static constexpr std::string_view kAssetType = "StatsSO";
  std::vector<int> values;
  TARN_JSON_FIELDS(values)
};

// The same kind declared by a second C++ type, as a programming mistake would.
struct OtherNetConfigsSO : ScriptableObject {
  static constexpr std::string_view kAssetType = "NetConfigsSO";
  std::string url;
  TARN_JSON_FIELDS(url)
};

// A temporary asset folder beside the test binary, made the asset root for the test.
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    base_ = fs::read_symlink("/proc/self/exe").parent_path() / "test_tmp" /
            (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(root());
    Resources::SetAssetRoot(root());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  fs::path root() const { return base_ / "assets"; }

  void Write(const std::string& relative, const std::string& text) const {
    const fs::path file = root() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path base_;
  MemoryLogSink log_;
  LogSinkRegistration logRegistration_ = Logger::Instance().AddSink(&log_);
};

TEST_F(ResourcesTest, LoadsByNameWithSpacesAndInFolders) {
  Write("Configs SO.json", R"({"$type":"NetConfigsSO","url":"https://x.test","hosts":["a","b"],"extra":1})");
  Write("gameevents/events/Event 1.json", R"({"$type":"StatsSO","values":[1,2,3]})");

  const NetConfigsSO* configs = Resources::Load<NetConfigsSO>("Configs SO");
  ASSERT_NE(configs, nullptr);
  EXPECT_EQ(configs->name(), "Configs SO");
  EXPECT_EQ(configs->url, "https://x.test");
  EXPECT_EQ(configs->retries, 3);  // absent from the file
  EXPECT_EQ(configs->hosts, (std::vector<std::string>{"a", "b"}));

  const StatsSO* event = Resources::Load<StatsSO>("gameevents/events/Event 1");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->name(), "Event 1");
  EXPECT_EQ(event->values, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(ResourcesTest, EachAssetIsLoadedOnceUntilUnloaded) {
  Write("cfg/Net.json", R"({"$type":"NetConfigsSO","retries":5})");
  NetConfigsSO* first = Resources::Load<NetConfigsSO>("cfg/Net");
  ASSERT_NE(first, nullptr);
  first->retries = 99;
  Write("cfg/Net.json", R"({"$type":"NetConfigsSO","retries":6})");  // not read again during the run
  EXPECT_EQ(Resources::Load<NetConfigsSO>("cfg/Net"), first);
  EXPECT_EQ(Resources::Load<NetConfigsSO>("cfg//./Net"), first);
  ASSERT_EQ(Resources::LoadAll<NetConfigsSO>("cfg").size(), 1u);
  EXPECT_EQ(Resources::LoadAll<NetConfigsSO>("cfg")[0], first);
  EXPECT_EQ(first->retries, 99);

  Resources::UnloadAll();
  EXPECT_EQ(Resources::Load<NetConfigsSO>("cfg/Net")->retries, 6);
}

TEST_F(ResourcesTest, ResetClearsTheCacheAndRestoresTheDefaultRoot) {
  Write("Net.json", R"({"$type":"NetConfigsSO","retries":5})");
  Resources::Load<NetConfigsSO>("Net")->retries = 1;
  Statics::ResetAll();
  EXPECT_EQ(Resources::AssetRoot(), fs::path(TARN_ASSET_DIR));
  Resources::SetAssetRoot(root());
  EXPECT_EQ(Resources::Load<NetConfigsSO>("Net")->retries, 5);
}

TEST_F(ResourcesTest, MissingFilesGiveNullQuietly) {
  fs::create_directories(root() / "Folder.json");
  EXPECT_EQ(Resources::Load<NetConfigsSO>("Nothing here"), nullptr);
  EXPECT_EQ(Resources::Load<NetConfigsSO>("no/such/folder/Asset"), nullptr);
  EXPECT_EQ(Resources::Load<NetConfigsSO>("Folder"), nullptr);
  EXPECT_EQ(Resources::Load<NetConfigsSO>(""), nullptr);
  EXPECT_TRUE(Resources::LoadAll<NetConfigsSO>("no/such/folder").empty());
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(ResourcesTest, AnotherKindGivesNullWithAWarning) {
  Write("Stats SO.json", R"({"$type":"StatsSO","values":[1]})");
  Write("Untyped.json", R"({"url":"x"})");
  Write("Odd type.json", R"({"$type":5})");
  for (const char* name : {"Stats SO", "Untyped", "Odd type"}) {
    log_.Clear();
    EXPECT_EQ(Resources::Load<NetConfigsSO>(name), nullptr) << name;
    EXPECT_EQ(log_.Messages(LogType::Warning).size(), 1u) << name;
  }
  ASSERT_NE(Resources::Load<StatsSO>("Stats SO"), nullptr);
  log_.Clear();
  EXPECT_EQ(Resources::Load<NetConfigsSO>("Stats SO"), nullptr);  // also once cached
  EXPECT_EQ(log_.Messages(LogType::Warning).size(), 1u);
}

TEST_F(ResourcesTest, AKindClaimedByTwoTypesIsNotMixedUp) {
  Write("Net.json", R"({"$type":"NetConfigsSO","url":"u"})");
  ASSERT_NE(Resources::Load<NetConfigsSO>("Net"), nullptr);
  EXPECT_EQ(Resources::Load<OtherNetConfigsSO>("Net"), nullptr);
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u);
}

TEST_F(ResourcesTest, InvalidJsonGivesNullWithAnError) {
  const char* texts[] = {"", "{", R"({"$type":"NetConfigsSO",})", R"(["NetConfigsSO"])", "\"NetConfigsSO\""};
  int i = 0;
  for (const char* text : texts) {
    const std::string name = "Broken " + std::to_string(i++);
    Write(name + ".json", text);
    log_.Clear();
    EXPECT_EQ(Resources::Load<NetConfigsSO>(name), nullptr) << text;
    EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u) << text;
  }
}

TEST_F(ResourcesTest, LoadAllListsOneFolderOfOneKindInNameOrder) {
  for (const char* name : {"b", "A", "a", "Z 2", "\xC3\xA9t\xC3\xA9"})
    Write(std::string("list/") + name + ".json", std::string(R"({"$type":"NetConfigsSO","url":")") + name + "\"}");
  Write("list/Stats.json", R"({"$type":"StatsSO"})");
  Write("list/Broken.json", "{");
  Write("list/notes.txt", R"({"$type":"NetConfigsSO"})");
  Write("list/.json", R"({"$type":"NetConfigsSO"})");
  Write("list/deeper/Inner.json", R"({"$type":"NetConfigsSO"})");
  Write("Root.json", R"({"$type":"NetConfigsSO"})");

  std::vector<std::string> names;
  for (const NetConfigsSO* asset : Resources::LoadAll<NetConfigsSO>("list")) names.push_back(asset->name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "Z 2", "a", "b", "\xC3\xA9t\xC3\xA9"}));
  EXPECT_TRUE(log_.Messages(LogType::Warning).empty());  // other kinds are expected in a folder
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u);   // the broken file is still reported

  ASSERT_EQ(Resources::LoadAll<StatsSO>("list/").size(), 1u);
  EXPECT_EQ(Resources::LoadAll<StatsSO>("list")[0]->name(), "Stats");
  ASSERT_EQ(Resources::LoadAll<NetConfigsSO>("").size(), 1u);
  EXPECT_EQ(Resources::LoadAll<NetConfigsSO>("")[0]->name(), "Root");
  EXPECT_EQ(Resources::Load<NetConfigsSO>("list/a"), Resources::LoadAll<NetConfigsSO>("list")[2]);
}

TEST_F(ResourcesTest, PathsOutsideTheAssetFolderAreRefused) {
  std::ofstream(base_ / "secret.json") << R"({"$type":"NetConfigsSO","url":"leaked"})";
  Write("inside/Ok.json", R"({"$type":"NetConfigsSO"})");
  const std::string withNul("inside/Ok\0.txt", 14);
  const std::string paths[] = {"../secret",
                               "inside/../../secret",
                               "inside/..",
                               "..",
                               (base_ / "secret").string(),
                               "/secret",
                               "\\secret",
                               "..\\secret",
                               "inside\\..\\..\\secret",
                               "C:/secret",
                               withNul};
  for (const std::string& path : paths) {
    log_.Clear();
    EXPECT_EQ(Resources::Load<NetConfigsSO>(path), nullptr) << path;
    EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u) << path;
  }
  log_.Clear();
  EXPECT_TRUE(Resources::LoadAll<NetConfigsSO>("..").empty());
  EXPECT_TRUE(Resources::LoadAll<NetConfigsSO>("inside/../..").empty());
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 2u);
  EXPECT_NE(Resources::Load<NetConfigsSO>("inside/Ok"), nullptr);
}

TEST_F(ResourcesTest, CreateInstanceIsUncachedAndUnnamed) {
  Write("Net.json", R"({"$type":"NetConfigsSO","retries":7})");
  std::unique_ptr<NetConfigsSO> made = ScriptableObject::CreateInstance<NetConfigsSO>();
  EXPECT_EQ(made->retries, 3);
  EXPECT_EQ(made->name(), "");
  const NetConfigsSO* loaded = Resources::Load<NetConfigsSO>("Net");
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, made.get());
  EXPECT_EQ(loaded->retries, 7);
}

}  // namespace
}  // namespace engine
