/*
 * Runs asset loading against real files. The fixture makes a temporary folder the asset root, each
 * test writes JSON text into it, loads by path and checks the object that comes back. Two watchers
 * run beside it, a log sink and a list of authored-file errors, so a test can tell a quiet null
 * from one that was warned about or reported. The small asset types give the loader different
 * kinds, field types and checks to work on.
 */
#include "engine/assets/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_check.h"
#include "engine/assets/authored_file.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The defaults are recognisable values, so a test can tell a field the file left out (retries
// stays 3) from one that was read.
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
  // The text equals the kind of NetConfigsSO on purpose: only the typeid that Load passes along
  // can tell the two types apart.
  static constexpr std::string_view kAssetType = "NetConfigsSO";
  std::string url;
  TARN_JSON_FIELDS(url)
};

// Fields of each plain kind, a bounded enumeration, a list of records and a nested record.
enum class Tier { Low = 0, Mid = 1, High = 2 };
// Gives the enumeration the bounds 0 to 2, which the misfit reports quote as "a whole number from
// 0 to 2".
TARN_JSON_ENUM_RANGE(Tier, Low, High)

struct CheckedSO : ScriptableObject {
  static constexpr std::string_view kAssetType = "CheckedSO";
  struct Entry {
    // An entry whose amount does not fit ends up with this 7, which differs from the amounts the
    // cases write.
    int amount = 7;
    std::string label = "e";
    TARN_JSON_FIELDS(amount, label)
  };
  // These defaults are what a field falls back to on a misfit, so each differs from what the bad
  // value would convert to: "on":0 must leave true, not false.
  bool on = true;
  int count = 3;
  float ratio = 0.5f;
  std::string title = "t";
  Tier tier = Tier::Mid;
  std::vector<Entry> entries;
  Entry single;
  TARN_JSON_FIELDS(on, count, ratio, title, tier, entries, single)
};

// An asset with checks of its own: a bounded price and the asset it names.
struct PricedSO : ScriptableObject {
  static constexpr std::string_view kAssetType = "PricedSO";
  int price = 5;
  std::string config;
  TARN_JSON_FIELDS(price, config)
  void CheckValues(AssetCheck& check) {
    // Both bounds are allowed: 100 passes, while 101 is reported and the price becomes 0, not the
    // default 5.
    check.Between("price", price, 0, 100);
    // Reports a name with no NetConfigsSO asset behind it, so the check itself depends on other
    // files under the asset root.
    check.Names<NetConfigsSO>("config", config);
  }
};

// A temporary asset folder beside the test binary, made the asset root for the test.
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id keep test processes running at the same time out of each
    // other's folders. Names of parameterised tests contain slashes, so for them this path is
    // several folders deep. The /proc link exists on Linux only.
    base_ = fs::read_symlink("/proc/self/exe").parent_path() / "test_tmp" /
            (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left; it has to come before the
    // folders are made.
    fs::remove_all(base_);
    fs::create_directories(root());
    Resources::SetAssetRoot(root());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    fs::remove_all(base_, ec);
  }

  // One level below base_, so that a test can put a file outside the asset root and still have it
  // removed with base_.
  fs::path root() const { return base_ / "assets"; }

  // Replaces the file if it exists and makes its parent folders. The stream is a temporary that
  // closes at the end of the statement, so the text is in the file before the test goes on to load
  // it.
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path file = root() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  fs::path base_;
  MemoryLogSink log_;
  // Declared after log_ because members are destroyed in reverse order: the registration goes
  // before the sink it points to.
  LogSinkRegistration logRegistration_ = Logger::Instance().AddSink(&log_);
  std::vector<AuthoredFileError> errors_;
  // Declared after errors_ for the same reason: the callback writes into that list through this.
  Subscription errorWatch_ = AuthoredFiles::Errors().Subscribe([this](const AuthoredFileError& e) { errors_.push_back(e); });
};

TEST_F(ResourcesTest, LoadsByNameWithSpacesAndInFolders) {
  // The key "extra" matches no field and is passed over without a report, as the empty log at the
  // end shows.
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
  // The name is the file's own, without folders or extension.
  EXPECT_EQ(event->name(), "Event 1");
  EXPECT_EQ(event->values, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(ResourcesTest, EachAssetIsLoadedOnceUntilUnloaded) {
  Write("cfg/Net.json", R"({"$type":"NetConfigsSO","retries":5})");
  NetConfigsSO* first = Resources::Load<NetConfigsSO>("cfg/Net");
  ASSERT_NE(first, nullptr);
  // 99 is in neither version of the file (5, then 6), so seeing it again below proves that the
  // cached object itself came back.
  first->retries = 99;
  Write("cfg/Net.json", R"({"$type":"NetConfigsSO","retries":6})");  // not read again during the run
  EXPECT_EQ(Resources::Load<NetConfigsSO>("cfg/Net"), first);
  // Another spelling of the same path has to reach the same cache entry, or one file would have
  // two objects.
  EXPECT_EQ(Resources::Load<NetConfigsSO>("cfg//./Net"), first);
  ASSERT_EQ(Resources::LoadAll<NetConfigsSO>("cfg").size(), 1u);
  EXPECT_EQ(Resources::LoadAll<NetConfigsSO>("cfg")[0], first);
  EXPECT_EQ(first->retries, 99);

  // From here first is dangling, so the test loads again and no longer touches it.
  Resources::UnloadAll();
  EXPECT_EQ(Resources::Load<NetConfigsSO>("cfg/Net")->retries, 6);
}

TEST_F(ResourcesTest, ResetClearsTheCacheAndRestoresTheDefaultRoot) {
  Write("Net.json", R"({"$type":"NetConfigsSO","retries":5})");
  // Changes only the object in memory; reading 5 again at the end shows that the reset dropped it.
  Resources::Load<NetConfigsSO>("Net")->retries = 1;
  Statics::ResetAll();
  EXPECT_EQ(Resources::AssetRoot(), fs::path(TARN_ASSET_DIR));
  // The reset also put the default root back, so the test folder has to be set again before
  // loading.
  Resources::SetAssetRoot(root());
  EXPECT_EQ(Resources::Load<NetConfigsSO>("Net")->retries, 5);
}

TEST_F(ResourcesTest, MissingFilesGiveNullQuietly) {
  // A folder that carries an asset's file name: the path exists but is no file, and counts as
  // missing.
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
  // Three ways to fail the kind test: another kind, no "$type" at all, and a "$type" that is not a
  // text.
  for (const char* name : {"Stats SO", "Untyped", "Odd type"}) {
    log_.Clear();
    EXPECT_EQ(Resources::Load<NetConfigsSO>(name), nullptr) << name;
    EXPECT_EQ(log_.Messages(LogType::Warning).size(), 1u) << name;
  }
  // Loads the asset as its own kind first, so that the next request meets it in the cache.
  ASSERT_NE(Resources::Load<StatsSO>("Stats SO"), nullptr);
  log_.Clear();
  EXPECT_EQ(Resources::Load<NetConfigsSO>("Stats SO"), nullptr);  // also once cached
  EXPECT_EQ(log_.Messages(LogType::Warning).size(), 1u);
}

TEST_F(ResourcesTest, AKindClaimedByTwoTypesIsNotMixedUp) {
  Write("Net.json", R"({"$type":"NetConfigsSO","url":"u"})");
  ASSERT_NE(Resources::Load<NetConfigsSO>("Net"), nullptr);
  // Load ends in a static_cast to the requested type, so handing out the cached object here would
  // be undefined behaviour. The result is null with an error, where a plain kind mismatch only
  // warns.
  EXPECT_EQ(Resources::Load<OtherNetConfigsSO>("Net"), nullptr);
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u);
}

TEST_F(ResourcesTest, InvalidJsonGivesNullWithAnError) {
  // An empty file, a cut-off object and a trailing comma are malformed; the last two texts are
  // valid JSON but no object at the top, and they count as errors too.
  const char* texts[] = {"", "{", R"({"$type":"NetConfigsSO",})", R"(["NetConfigsSO"])", "\"NetConfigsSO\""};
  int i = 0;
  for (const char* text : texts) {
    // Each text gets a file name of its own, so no case can be answered from an earlier one.
    const std::string name = "Broken " + std::to_string(i++);
    Write(name + ".json", text);
    log_.Clear();
    EXPECT_EQ(Resources::Load<NetConfigsSO>(name), nullptr) << text;
    EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u) << text;
  }
}

TEST_F(ResourcesTest, AFileThatIsNoJsonIsAnAuthoredFileErrorNamingIt) {
  Write("cfg/Broken.json", "{not json");
  EXPECT_EQ(Resources::Load<NetConfigsSO>("cfg/Broken"), nullptr);
  ASSERT_EQ(errors_.size(), 1u);
  // The report gives the path relative to the asset root, with the extension that the caller left
  // out.
  EXPECT_EQ(errors_[0].file, "cfg/Broken.json");
  // Only the start is compared, because the rest is the parser's own wording.
  EXPECT_TRUE(errors_[0].problem.starts_with("is not valid JSON: ")) << errors_[0].problem;
  EXPECT_EQ(log_.Messages(LogType::Error), std::vector<std::string>{"[Resources] " + errors_[0].Describe()});
}

// A value that does not fit its field, where the report places it, and what the field keeps.
struct MisfitCase {
  // Becomes the last part of the test's name, where GoogleTest wants letters and digits only.
  const char* name;
  const char* fields;  // the asset's fields besides "$type"
  // Nested places are written with dots and zero-based list positions, such as
  // "entries[1].amount".
  const char* place;
  // The wording after "must be ", which the test puts in front itself.
  const char* problem;
  // Checks the fields this case is about, on the loaded asset.
  std::function<void(const CheckedSO&)> kept;
};

// GoogleTest finds this by its name and argument types; without it a failing case would be shown
// as raw bytes.
void PrintTo(const MisfitCase& c, std::ostream* os) { *os << c.name; }

class ResourcesMisfitTest : public ResourcesTest, public ::testing::WithParamInterface<MisfitCase> {};

TEST_P(ResourcesMisfitTest, KeepsTheDefaultReadsTheRestAndReportsFileAndField) {
  const MisfitCase& c = GetParam();
  // The case's fields come after a valid title. TitleAsNumber therefore yields a document with two
  // "title" keys, "read" and then 5, and expects the later one to count.
  Write("Checked.json", std::string(R"({"$type":"CheckedSO","title":"read",)") + c.fields + "}");
  const CheckedSO* asset = Resources::Load<CheckedSO>("Checked");
  ASSERT_NE(asset, nullptr) << "a misfit keeps the asset";
  // The string_view makes this a comparison of text; two const char* would compare addresses.
  if (std::string_view(c.place) != "title") {
    EXPECT_EQ(asset->title, "read") << "the fields that fit are read";
  }
  c.kept(*asset);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].file, "Checked.json");
  EXPECT_EQ(errors_[0].field, c.place);
  EXPECT_EQ(errors_[0].problem, std::string("must be ") + c.problem);
  EXPECT_EQ(log_.Messages(LogType::Error),
            std::vector<std::string>{"[Resources] Checked.json: field \"" + std::string(c.place) + "\": must be " +
                                     c.problem});
  // The second lookup is answered from the cache, so the file is not read again and adds no error.
  Resources::Load<CheckedSO>("Checked");
  EXPECT_EQ(errors_.size(), 1u) << "reported when read, not on every lookup";
}

// Each case holds exactly one misfit, matching the single error the test expects. Values of the
// right JSON type can fail too: 3000000000 is a whole number but lies above the largest 32-bit
// int, 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourcesMisfitTest,
    ::testing::Values(
        MisfitCase{"CountAsText", R"("count":"x")", "count", "a whole number in the field's range",
                   [](const CheckedSO& a) { EXPECT_EQ(a.count, 3); }},
        MisfitCase{"CountPastTheInt", R"("count":3000000000)", "count", "a whole number in the field's range",
                   [](const CheckedSO& a) { EXPECT_EQ(a.count, 3); }},
        MisfitCase{"RatioAsText", R"("ratio":"0.5")", "ratio", "a number in the field's range",
                   [](const CheckedSO& a) { EXPECT_EQ(a.ratio, 0.5f); }},
        MisfitCase{"FlagAsNumber", R"("on":0)", "on", "true or false", [](const CheckedSO& a) { EXPECT_TRUE(a.on); }},
        MisfitCase{"TitleAsNumber", R"("count":4,"title":5)", "title", "a text",
                   [](const CheckedSO& a) {
                     EXPECT_EQ(a.title, "t");
                     // The count stands before the bad title in the file and is still read.
                     EXPECT_EQ(a.count, 4);
                   }},
        MisfitCase{"TierPastItsLast", R"("tier":9)", "tier", "a whole number from 0 to 2",
                   [](const CheckedSO& a) { EXPECT_EQ(a.tier, Tier::Mid); }},
        MisfitCase{"TierBelowItsFirst", R"("tier":-1)", "tier", "a whole number from 0 to 2",
                   [](const CheckedSO& a) { EXPECT_EQ(a.tier, Tier::Mid); }},
        MisfitCase{"AmountOfAnEntryAsText", R"("entries":[{"amount":1},{"amount":"50000","label":"b"}])",
                   "entries[1].amount", "a whole number in the field's range",
                   [](const CheckedSO& a) {
                     ASSERT_EQ(a.entries.size(), 2u);
                     // A misfit costs one field, not its record or list: entry 0 is read in full,
                     // and entry 1 keeps the default amount 7 but takes its label "b".
                     EXPECT_EQ(a.entries[0].amount, 1);
                     EXPECT_EQ(a.entries[1].amount, 7);
                     EXPECT_EQ(a.entries[1].label, "b");
                   }},
        MisfitCase{"ListAsObject", R"("entries":{})", "entries", "a list",
                   [](const CheckedSO& a) { EXPECT_TRUE(a.entries.empty()); }},
        MisfitCase{"NestedLabelAsNumber", R"("single":{"label":1,"amount":2})", "single.label", "a text",
                   [](const CheckedSO& a) {
                     EXPECT_EQ(a.single.label, "e");
                     EXPECT_EQ(a.single.amount, 2);
                   }},
        MisfitCase{"RecordAsNumber", R"("single":5)", "single", "an object",
                   [](const CheckedSO& a) { EXPECT_EQ(a.single.amount, 7); }}),
    [](const ::testing::TestParamInfo<MisfitCase>& info) { return std::string(info.param.name); });

TEST_F(ResourcesTest, AnAssetsOwnChecksRunOnceItIsReadAndReportItsFields) {
  Write("Net.json", R"({"$type":"NetConfigsSO"})");
  // 100 is the upper bound itself, and "Net" is the file written just above, so neither check has
  // anything to report.
  Write("Fine.json", R"({"$type":"PricedSO","price":100,"config":"Net"})");
  Write("Refused.json", R"({"$type":"PricedSO","price":101,"config":"No such config"})");
  ASSERT_NE(Resources::Load<PricedSO>("Fine"), nullptr);
  EXPECT_TRUE(errors_.empty());
  const PricedSO* refused = Resources::Load<PricedSO>("Refused");
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->price, 0) << "a refused amount is replaced";
  std::vector<std::string> reports;
  for (const AuthoredFileError& e : errors_) reports.push_back(e.Describe());
  // The reports follow the order of the calls in CheckValues, and the refused price does not stop
  // the check of the config.
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "Refused.json: field \"price\": must be a whole number from 0 to 100",
                         "Refused.json: field \"config\": names no NetConfigsSO asset \"No such config\""}));
  // The root holds three files, but Net is of another kind. Both priced assets are already cached,
  // so their checks do not run again.
  ASSERT_EQ(Resources::LoadAll<PricedSO>("").size(), 2u);
  EXPECT_EQ(errors_.size(), 2u) << "checked once";
}

TEST_F(ResourcesTest, LoadAllListsOneFolderOfOneKindInNameOrder) {
  // The names show byte order: "A" (0x41) and "Z 2" (0x5A) come before "a" (0x61) and "b" (0x62),
  // and the UTF-8 name starting with 0xC3 comes last.
  for (const char* name : {"b", "A", "a", "Z 2", "\xC3\xA9t\xC3\xA9"})
    Write(std::string("list/") + name + ".json", std::string(R"({"$type":"NetConfigsSO","url":")") + name + "\"}");
  Write("list/Stats.json", R"({"$type":"StatsSO"})");
  Write("list/Broken.json", "{");
  Write("list/notes.txt", R"({"$type":"NetConfigsSO"})");
  // Nothing stands before the extension, so there is no asset name and the file is not listed.
  Write("list/.json", R"({"$type":"NetConfigsSO"})");
  Write("list/deeper/Inner.json", R"({"$type":"NetConfigsSO"})");
  Write("Root.json", R"({"$type":"NetConfigsSO"})");

  std::vector<std::string> names;
  for (const NetConfigsSO* asset : Resources::LoadAll<NetConfigsSO>("list")) names.push_back(asset->name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "Z 2", "a", "b", "\xC3\xA9t\xC3\xA9"}));
  EXPECT_TRUE(log_.Messages(LogType::Warning).empty());  // other kinds are expected in a folder
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u);   // the broken file is still reported

  // A slash at the end names the same folder.
  ASSERT_EQ(Resources::LoadAll<StatsSO>("list/").size(), 1u);
  EXPECT_EQ(Resources::LoadAll<StatsSO>("list")[0]->name(), "Stats");
  // The empty folder name means the root's own files only: Root is found, those under list/ are
  // not.
  ASSERT_EQ(Resources::LoadAll<NetConfigsSO>("").size(), 1u);
  EXPECT_EQ(Resources::LoadAll<NetConfigsSO>("")[0]->name(), "Root");
  // Position 2 is "a", after "A" and "Z 2"; a single load and a listing share one object.
  EXPECT_EQ(Resources::Load<NetConfigsSO>("list/a"), Resources::LoadAll<NetConfigsSO>("list")[2]);
}

TEST_F(ResourcesTest, PathsOutsideTheAssetFolderAreRefused) {
  // This file exists just above the root and has the requested kind, so a path that got through to
  // it would return an asset instead of null.
  std::ofstream(base_ / "secret.json") << R"({"$type":"NetConfigsSO","url":"leaked"})";
  Write("inside/Ok.json", R"({"$type":"NetConfigsSO"})");
  // The length is needed to keep the zero byte: 9 characters of "inside/Ok", the zero and 4 of
  // ".txt" make 14. Without it the string would end after "Ok".
  const std::string withNul("inside/Ok\0.txt", 14);
  // A ".." is refused wherever it stands, even in "inside/..", which would only lead back to the
  // root. Backslashes and drive letters are refused as well, although Linux allows them in file
  // names.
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
    // The error sets a refused path apart from a missing file, which gives null without any log
    // entry.
    EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u) << path;
  }
  log_.Clear();
  EXPECT_TRUE(Resources::LoadAll<NetConfigsSO>("..").empty());
  EXPECT_TRUE(Resources::LoadAll<NetConfigsSO>("inside/../..").empty());
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 2u);
  // The counter-check: an ordinary path into the same folder still loads.
  EXPECT_NE(Resources::Load<NetConfigsSO>("inside/Ok"), nullptr);
}

TEST_F(ResourcesTest, CreateInstanceIsUncachedAndUnnamed) {
  Write("Net.json", R"({"$type":"NetConfigsSO","retries":7})");
  std::unique_ptr<NetConfigsSO> made = ScriptableObject::CreateInstance<NetConfigsSO>();
  // 3 is the default and 7 is in the file, so the new object took nothing from it.
  EXPECT_EQ(made->retries, 3);
  EXPECT_EQ(made->name(), "");
  const NetConfigsSO* loaded = Resources::Load<NetConfigsSO>("Net");
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, made.get());
  EXPECT_EQ(loaded->retries, 7);
}

}  // namespace
}  // namespace engine
