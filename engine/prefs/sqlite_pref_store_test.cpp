#include "engine/prefs/sqlite_pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder beside the test binary, removed afterwards.
class SqlitePrefStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::read_symlink("/proc/self/exe").parent_path() / "test_tmp" /
           (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path db() const { return dir_ / "prefs.db"; }

  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  // A real database with enough rows to span many pages.
  void WriteLargeDatabase() {
    SqlitePrefStore store(db());
    for (int i = 0; i < 300; ++i) store.Set("key" + std::to_string(i), std::string(500, char('a' + i % 26)));
    ASSERT_TRUE(store.Save());
  }

  fs::path dir_;
};

template <class T>
T ValueOf(const PrefStore& store, std::string_view key) {
  auto value = store.Get(key);
  if (!value || !std::holds_alternative<T>(*value)) {
    ADD_FAILURE() << "no value of the expected type for " << key;
    return T{};
  }
  return std::get<T>(*value);
}

TEST_F(SqlitePrefStoreTest, ValuesSurviveAReopenWithTheirTypes) {
  const std::string withNul("a\0b", 3);
  {
    SqlitePrefStore store(db());
    ASSERT_TRUE(store.persistent());
    store.Set("int", std::int32_t{-2147483647 - 1});
    store.Set("float", 0.1f);
    store.Set("nan", std::numeric_limits<float>::quiet_NaN());
    store.Set("inf", -std::numeric_limits<float>::infinity());
    store.Set("text", std::string("\xE6\xB1\xBD\xE8\xBD\xA6 \xF0\x9F\x9A\x97"));
    store.Set("empty", std::string());
    store.Set(withNul, withNul);
    store.Set("replaced", std::int32_t{1});
    store.Set("replaced", std::string("now text"));
    ASSERT_TRUE(store.Save());
  }
  SqlitePrefStore store(db());
  EXPECT_EQ(ValueOf<std::int32_t>(store, "int"), -2147483647 - 1);
  EXPECT_EQ(ValueOf<float>(store, "float"), 0.1f);
  EXPECT_TRUE(std::isnan(ValueOf<float>(store, "nan")));
  EXPECT_EQ(ValueOf<float>(store, "inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ValueOf<std::string>(store, "text"), "\xE6\xB1\xBD\xE8\xBD\xA6 \xF0\x9F\x9A\x97");
  EXPECT_EQ(ValueOf<std::string>(store, "empty"), "");
  EXPECT_EQ(ValueOf<std::string>(store, withNul), withNul);
  EXPECT_EQ(ValueOf<std::string>(store, "replaced"), "now text");
}

TEST_F(SqlitePrefStoreTest, UsesWriteAheadLogging) {
  { SqlitePrefStore store(db()); }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(raw);
}

TEST_F(SqlitePrefStoreTest, ThroughPlayerPrefsAcrossARestart) {
  PlayerPrefs::SetStore(std::make_unique<SqlitePrefStore>(db()));
  PlayerPrefs::SetInt("best", 1200);
  PlayerPrefs::SetString("car", "Jeep");
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetStore(std::make_unique<SqlitePrefStore>(db()));  // the old store goes without saving
  EXPECT_EQ(PlayerPrefs::GetInt("best"), 1200);
  EXPECT_EQ(PlayerPrefs::GetString("car"), "Jeep");
}

TEST_F(SqlitePrefStoreTest, ACrashLosesOnlyTheUnsavedWrites) {
  {
    SqlitePrefStore store(db());
    store.Set("old", std::int32_t{1});
    store.Set("doomed", std::int32_t{1});
    ASSERT_TRUE(store.Save());
  }
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The app: saves, keeps writing, then dies without closing anything.
    SqlitePrefStore store(db());
    store.Set("saved", std::string("yes"));
    store.DeleteKey("doomed");
    store.Set("old", std::int32_t{2});
    if (!store.Save()) _exit(2);
    store.Set("unsaved", std::string("lost"));
    store.Set("old", std::int32_t{3});
    store.DeleteKey("saved");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(db().string() + "-wal")) << "the crashed process should have left its log behind";

  MemoryLogSink sink;
  auto registration = Logger::Instance().AddSink(&sink);
  SqlitePrefStore store(db());
  EXPECT_TRUE(sink.Messages(LogType::Error).empty());
  EXPECT_EQ(ValueOf<std::string>(store, "saved"), "yes");
  EXPECT_EQ(ValueOf<std::int32_t>(store, "old"), 2);
  EXPECT_FALSE(store.HasKey("doomed"));
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(SqlitePrefStoreTest, DroppingTheStoreWithoutSaveKeepsTheLastSave) {
  {
    SqlitePrefStore store(db());
    store.Set("a", std::int32_t{1});
    ASSERT_TRUE(store.Save());
    store.Set("a", std::int32_t{2});
    store.Set("b", std::int32_t{2});
  }
  SqlitePrefStore store(db());
  EXPECT_EQ(ValueOf<std::int32_t>(store, "a"), 1);
  EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(SqlitePrefStoreTest, DeletionsAndDeleteAllArePersisted) {
  {
    SqlitePrefStore store(db());
    store.Set("a", std::int32_t{1});
    store.Set("b", std::int32_t{2});
    store.Set("c", std::int32_t{3});
    ASSERT_TRUE(store.Save());
    store.DeleteKey("b");
    ASSERT_TRUE(store.Save());
  }
  {
    SqlitePrefStore store(db());
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    store.DeleteAll();  // not saved: nothing is lost
  }
  {
    SqlitePrefStore store(db());
    EXPECT_TRUE(store.HasKey("a"));
    store.DeleteAll();
    store.Set("after", std::int32_t{9});
    ASSERT_TRUE(store.Save());
  }
  SqlitePrefStore store(db());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(ValueOf<std::int32_t>(store, "after"), 9);
}

TEST_F(SqlitePrefStoreTest, UnreadableFilesAreMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"garbage", [&] { WriteBytes(db(), std::string(8192, '\x5a') + "not a database"); }},
      {"truncated",
       [&] {
         WriteLargeDatabase();
         fs::resize_file(db(), fs::file_size(db()) / 2);
       }},
      {"truncated inside a page",
       [&] {
         WriteLargeDatabase();
         fs::resize_file(db(), 4096 + 1000);
       }},
      {"header damaged",
       [&] {
         WriteLargeDatabase();
         std::string bytes = ReadBytes(db());
         bytes.replace(0, 16, "SQLite format 2");
         WriteBytes(db(), bytes);
       }},
      {"directory in the way", [&] { fs::create_directories(db() / "inside"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.damage();
    const bool wasDirectory = fs::is_directory(db());
    const std::string damaged = wasDirectory ? "" : ReadBytes(db());

    MemoryLogSink sink;
    auto registration = Logger::Instance().AddSink(&sink);
    {
      SqlitePrefStore store(db());
      ASSERT_EQ(sink.Messages(LogType::Error).size(), 1u);
      EXPECT_NE(sink.Messages(LogType::Error)[0].find("prefs.db.corrupt-1"), std::string::npos)
          << sink.Messages(LogType::Error)[0];
      EXPECT_TRUE(store.persistent());
      EXPECT_FALSE(store.HasKey("key1"));
      store.Set("fresh", std::int32_t{1});
      EXPECT_TRUE(store.Save());
    }
    const fs::path aside = db().string() + ".corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    if (!wasDirectory) {
      EXPECT_EQ(ReadBytes(aside), damaged) << "the damaged file is kept as it was";
    }
    SqlitePrefStore reopened(db());
    EXPECT_EQ(ValueOf<std::int32_t>(reopened, "fresh"), 1);
    EXPECT_EQ(sink.Messages(LogType::Error).size(), 1u);
  }
}

TEST_F(SqlitePrefStoreTest, EarlierCopiesMovedAsideAreNeverOverwritten) {
  WriteBytes(db(), "first garbage, long enough to not be a database header");
  { SqlitePrefStore store(db()); }
  WriteBytes(db(), "second garbage, long enough to not be a database header");
  { SqlitePrefStore store(db()); }
  EXPECT_EQ(ReadBytes(db().string() + ".corrupt-1").substr(0, 5), "first");
  EXPECT_EQ(ReadBytes(db().string() + ".corrupt-2").substr(0, 6), "second");
}

TEST_F(SqlitePrefStoreTest, RowsThatCannotBeReadAreSkipped) {
  {
    SqlitePrefStore store(db());
    store.Set("good", std::int32_t{1});
    ASSERT_TRUE(store.Save());
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "INSERT INTO prefs VALUES('big', 0, 99999999999);"
                         "INSERT INTO prefs VALUES('wrongtype', 2, 5);"
                         "INSERT INTO prefs VALUES('unknown', 7, 'x');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);

  MemoryLogSink sink;
  auto registration = Logger::Instance().AddSink(&sink);
  SqlitePrefStore store(db());
  EXPECT_EQ(ValueOf<std::int32_t>(store, "good"), 1);
  EXPECT_FALSE(store.HasKey("big"));
  EXPECT_FALSE(store.HasKey("wrongtype"));
  EXPECT_FALSE(store.HasKey("unknown"));
  EXPECT_TRUE(sink.Contains("skipped 3 entries"));
  EXPECT_FALSE(fs::exists(db().string() + ".corrupt-1"));
}

TEST_F(SqlitePrefStoreTest, WithoutADatabaseSaveReportsFailure) {
  WriteBytes(dir_ / "not a folder", "x");
  MemoryLogSink sink;
  auto registration = Logger::Instance().AddSink(&sink);
  SqlitePrefStore store(dir_ / "not a folder" / "prefs.db");
  EXPECT_FALSE(store.persistent());
  EXPECT_FALSE(sink.Messages(LogType::Error).empty());
  store.Set("k", std::int32_t{4});
  EXPECT_EQ(ValueOf<std::int32_t>(store, "k"), 4);  // still usable for the run
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(sink.Contains("Preferences not saved"));
}

}  // namespace
}  // namespace engine
