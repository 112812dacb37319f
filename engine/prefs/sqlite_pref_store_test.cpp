/*
 * Checks the SQLite-backed store against real files: round trips, a crash, damaged and foreign
 * databases, and faults that must leave the file untouched. Many tests let one store close and
 * open a second on the same path, since a reopened store shows what reached the disk. Faults enter
 * through SQLite itself, by a wrapping file system, a page limit or a second connection that holds
 * a lock. A log sink shows which way the constructor decided.
 */
#include "engine/prefs/sqlite_pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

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
    // The process id keeps parallel runs apart. Names of parameterised tests contain slashes,
    // which simply become nested folders.
    dir_ = fs::read_symlink("/proc/self/exe").parent_path() / "test_tmp" /
           (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
    // Process ids are reused, so a folder from an interrupted run could still be there.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code keeps a failed clean-up from throwing.
    fs::remove_all(dir_, ec);
  }

  fs::path db() const { return dir_ / "prefs.db"; }

  // A database holding "saved" = 1, closed.
  void SaveOneValue() {
    SqlitePrefStore store(db());
    store.Set("saved", std::int32_t{1});
    ASSERT_TRUE(store.Save());
  }

  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  // A database another program made with its own statements, closed.
  void WriteForeignDatabase(const char* sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
  }

  // A real database with enough rows to span many pages.
  void WriteLargeDatabase() {
    SqlitePrefStore store(db());
    // 300 values of 500 characters make 150000 bytes, so cutting the file removes real pages. The
    // letters cycle: key1 holds b's, and key299 holds n's, as 299 % 26 is 13.
    for (int i = 0; i < 300; ++i) store.Set("key" + std::to_string(i), std::string(500, char('a' + i % 26)));
    ASSERT_TRUE(store.Save());
  }

  fs::path dir_;
};

template <class T>
T ValueOf(const PrefStore& store, std::string_view key) {
  // A missing or mistyped value is recorded as a failure naming the key, and the test goes on with
  // a default instead of ending in an exception.
  auto value = store.Get(key);
  if (!value || !std::holds_alternative<T>(*value)) {
    ADD_FAILURE() << "no value of the expected type for " << key;
    return T{};
  }
  return std::get<T>(*value);
}

TEST_F(SqlitePrefStoreTest, ValuesSurviveAReopenWithTheirTypes) {
  // The explicit length keeps the bytes after the NUL; built from the bare literal, the string
  // would end after the a.
  const std::string withNul("a\0b", 3);
  {
    SqlitePrefStore store(db());
    ASSERT_TRUE(store.persistent());
    // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
    store.Set("int", std::int32_t{-2147483647 - 1});
    store.Set("float", 0.1f);
    store.Set("nan", std::numeric_limits<float>::quiet_NaN());
    store.Set("inf", -std::numeric_limits<float>::infinity());
    store.Set("text", std::string("\xE6\xB1\xBD\xE8\xBD\xA6 \xF0\x9F\x9A\x97"));
    store.Set("empty", std::string());
    store.Set(withNul, withNul);
    store.Set("replaced", std::int32_t{1});
    // Replaces both value and type while the first is still pending, so the file receives the text
    // alone.
    store.Set("replaced", std::string("now text"));
    ASSERT_TRUE(store.Save());
  }
  SqlitePrefStore store(db());
  EXPECT_EQ(ValueOf<std::int32_t>(store, "int"), -2147483647 - 1);
  EXPECT_EQ(ValueOf<float>(store, "float"), 0.1f);
  // NaN compares unequal to itself, so equality cannot be used here.
  EXPECT_TRUE(std::isnan(ValueOf<float>(store, "nan")));
  EXPECT_EQ(ValueOf<float>(store, "inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ValueOf<std::string>(store, "text"), "\xE6\xB1\xBD\xE8\xBD\xA6 \xF0\x9F\x9A\x97");
  EXPECT_EQ(ValueOf<std::string>(store, "empty"), "");
  EXPECT_EQ(ValueOf<std::string>(store, withNul), withNul);
  EXPECT_EQ(ValueOf<std::string>(store, "replaced"), "now text");
}

TEST_F(SqlitePrefStoreTest, UsesWriteAheadLogging) {
  { SqlitePrefStore store(db()); }
  // WAL mode is recorded in the database file, so a plain connection opened later still sees it.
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
  // The argument is evaluated first: the new store has already read the file when SetStore drops
  // the old one, so two connections are briefly open together.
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
  // Empties the stdio buffers, so that the child does not inherit text that could be printed
  // twice.
  fflush(nullptr);
  // The first store is closed by now, as an SQLite connection must not be carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The app: saves, keeps writing, then dies without closing anything.
    SqlitePrefStore store(db());
    store.Set("saved", std::string("yes"));
    store.DeleteKey("doomed");
    store.Set("old", std::int32_t{2});
    // Exit code 2 lets the parent tell a failed save from the intended end.
    if (!store.Save()) _exit(2);
    store.Set("unsaved", std::string("lost"));
    store.Set("old", std::int32_t{3});
    store.DeleteKey("saved");
    // _exit runs no destructors, so the connection is never closed and the log is not folded back
    // into the database.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // A clean close by the last connection removes the log. Its presence confirms the crash, and the
  // store below has to recover the saved values from it.
  EXPECT_TRUE(fs::exists(db().string() + "-wal")) << "the crashed process should have left its log behind";

  MemoryLogSink sink;
  auto registration = Logger::Instance().AddSink(&sink);
  SqlitePrefStore store(db());
  EXPECT_TRUE(sink.Messages(LogType::Error).empty());
  EXPECT_EQ(ValueOf<std::string>(store, "saved"), "yes");
  // The key went from 1 to a saved 2 and then to an unsaved 3, so 2 is what must remain.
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
    // Set after DeleteAll but within the same save, so it survives only if the table is emptied
    // before the row is inserted.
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
         // Leaves 5096 bytes: with pages of 4096 bytes that is the first page and 1000 bytes of
         // the second, which leads to a short read.
         fs::resize_file(db(), 4096 + 1000);
       }},
      {"header damaged",
       [&] {
         WriteLargeDatabase();
         std::string bytes = ReadBytes(db());
         bytes.replace(0, 16, "SQLite format 2");
         WriteBytes(db(), bytes);
       }},
      // Sound databases of another program: not ours to add a table to.
      {"another program's tables",
       [&] { WriteForeignDatabase("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('x');"); }},
      {"a prefs table of other columns",
       [&] { WriteForeignDatabase("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('key1', 'x');"); }},
      {"a prefs table with a column more",
       [&] {
         // The first three columns equal the store's own, so the fourth alone gives the table
         // away.
         WriteForeignDatabase("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, owner TEXT);"
                              "INSERT INTO prefs VALUES('key1', 2, 'x', 'them');");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty folder for each case makes the first moved copy number 1 every time.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.damage();
    // Read before a store touches the file, to compare the moved copy byte for byte.
    const std::string damaged = ReadBytes(db());

    MemoryLogSink sink;
    auto registration = Logger::Instance().AddSink(&sink);
    {
      SqlitePrefStore store(db());
      // One message covers the move; a second would mean that opening the replacement failed too.
      ASSERT_EQ(sink.Messages(LogType::Error).size(), 1u);
      EXPECT_NE(sink.Messages(LogType::Error)[0].find("prefs.db.corrupt-1"), std::string::npos)
          << sink.Messages(LogType::Error)[0];
      EXPECT_TRUE(store.persistent());
      // The large databases and both foreign prefs tables contain key1, so its absence shows that
      // nothing was taken over from them.
      EXPECT_FALSE(store.HasKey("key1"));
      store.Set("fresh", std::int32_t{1});
      EXPECT_TRUE(store.Save());
    }
    const fs::path aside = db().string() + ".corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadBytes(aside), damaged) << "the damaged file is kept as it was";
    EXPECT_FALSE(fs::exists(aside.string() + "-wal")) << "nothing was written into it";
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
  // The first copy occupies number 1, so the second has to take number 2 instead of replacing it.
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
  // Each row fails another check: 99999999999 does not fit an int32, type 2 wants text but finds
  // the integer 5, and 7 is no known type.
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
  // Bad rows alone do not condemn a file; it stays in place with its good ones.
  EXPECT_FALSE(fs::exists(db().string() + ".corrupt-1"));
}

TEST_F(SqlitePrefStoreTest, WithoutADatabaseSaveReportsFailure) {
  // A regular file where a folder is needed blocks both creating the folder and opening the
  // database, whatever rights the test runs with.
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

// The phone's file system with one fault: it wraps SQLite's default one while installed.
class FaultyFiles {
 public:
  // DenyOpen refuses the main database, ReadOnly opens it without write access, and LogFails
  // refuses the write-ahead log alone.
  enum class Fault { DenyOpen, ReadOnly, LogFails };

  explicit FaultyFiles(Fault fault) {
    fault_ = fault;
    // Looked up before registering, since afterwards the default would be this wrapper itself.
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "faulty";
    vfs_.xOpen = &Open;
    // The 1 makes the wrapper the default, so the store, which names no file system when opening,
    // goes through it.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyFiles() { sqlite3_vfs_unregister(&vfs_); }
  FaultyFiles(const FaultyFiles&) = delete;
  FaultyFiles& operator=(const FaultyFiles&) = delete;

 private:
  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    if (fault_ == Fault::DenyOpen && (flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;  // EACCES
    // A WAL database cannot be read without its log, so this is enough to fail the opening, with a
    // plain I/O error that does not count as corruption.
    if (fault_ == Fault::LogFails && (flags & SQLITE_OPEN_WAL)) return SQLITE_IOERR;
    if (fault_ == Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB)) {
      // The flags handed back through outFlags tell SQLite about the downgrade, and
      // sqlite3_db_readonly then answers 1.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return base_->xOpen(base_, name, file, flags, outFlags);
  }

  // SQLite calls Open as a plain function without an object, so the state is static and one
  // instance may exist at a time.
  static inline Fault fault_ = Fault::DenyOpen;
  static inline sqlite3_vfs* base_ = nullptr;
  static inline sqlite3_vfs vfs_{};
};

// Every connection opened while it lives may not grow its database: the disk is full.
class FullDisk {
 public:
  // SQLite runs Limit on each connection opened from now on, which reaches the store's private
  // one. The cast is needed because the interface takes an untyped function pointer.
  FullDisk() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Limit)); }
  ~FullDisk() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Limit)); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  static int Limit(sqlite3* db, char**, const sqlite3_api_routines*) {
    // The limit never goes below the pages in use: the file may not grow by one page.
    sqlite3_exec(db, "PRAGMA max_page_count=1", nullptr, nullptr, nullptr);
    return SQLITE_OK;
  }
};

struct KeptCase {
  const char* name;
  // Creates the fault when the test runs, not when the cases are listed; it lasts as long as the
  // returned pointer.
  std::function<std::unique_ptr<void, void (*)(void*)>(SqlitePrefStoreTest&)> fault;
  bool valuesShown;  // whether this run still reads the saved values
};
// Lets the test framework print a case by its name instead of its raw bytes.
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

template <class T, class... A>
std::unique_ptr<void, void (*)(void*)> Hold(A&&... args) {
  // The lambda captures nothing and so converts to a function pointer that still knows T, which
  // gives the void pointer the right destructor.
  return {new T(std::forward<A>(args)...), [](void* p) { delete static_cast<T*>(p); }};
}

// The using declaration makes the protected db() public, so a case's lambda can ask for the path.
class SqlitePrefStoreKeptTest : public SqlitePrefStoreTest, public testing::WithParamInterface<KeptCase> {
 public:
  using SqlitePrefStoreTest::db;
};

// A healthy database the process may not use this run is neither moved nor changed, and the next
// launch reads it again.
TEST_P(SqlitePrefStoreKeptTest, AFileThatCannotBeUsedIsLeftForTheNextLaunch) {
  WriteLargeDatabase();
  { SqlitePrefStore store(db()); }  // closed cleanly: no log beside the file
  // With the log gone, these bytes are the whole database.
  const std::string before = ReadBytes(db());

  MemoryLogSink sink;
  auto registration = Logger::Instance().AddSink(&sink);
  {
    // Declared before the store, so it outlasts the connection that works through it.
    auto fault = GetParam().fault(*this);
    SqlitePrefStore store(db());
    EXPECT_FALSE(store.persistent());
    // Counted before the Save below, which logs an error of its own.
    ASSERT_EQ(sink.Messages(LogType::Error).size(), 1u);
    EXPECT_NE(sink.Messages(LogType::Error)[0].find("left as it is and tried again at the next launch"),
              std::string::npos)
        << sink.Messages(LogType::Error)[0];
    EXPECT_EQ(store.HasKey("key1"), GetParam().valuesShown);
    store.Set("key1", std::string("this run only"));
    EXPECT_EQ(ValueOf<std::string>(store, "key1"), "this run only");
    EXPECT_FALSE(store.Save());
  }
  // The fault has ended with the block, so from here on the real file is seen again.
  EXPECT_FALSE(fs::exists(db().string() + ".corrupt-1"));
  EXPECT_EQ(ReadBytes(db()), before);

  SqlitePrefStore next(db());
  EXPECT_TRUE(next.persistent());
  EXPECT_EQ(ValueOf<std::string>(next, "key1"), std::string(500, 'b'));
  EXPECT_EQ(ValueOf<std::string>(next, "key299"), std::string(500, char('a' + 299 % 26)));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SqlitePrefStoreKeptTest,
    testing::Values(
        KeptCase{"PermissionDenied", [](auto&) { return Hold<FaultyFiles>(FaultyFiles::Fault::DenyOpen); }, false},
        KeptCase{"ReadOnlyFile", [](auto&) { return Hold<FaultyFiles>(FaultyFiles::Fault::ReadOnly); }, true},
        KeptCase{"LogCannotBeOpened", [](auto&) { return Hold<FaultyFiles>(FaultyFiles::Fault::LogFails); }, false},
        KeptCase{"DirectoryInTheWay",
                 [](SqlitePrefStoreTest& t) {
                   // The database reached through a path the app cannot use: a folder where the file was.
                   const fs::path file = static_cast<SqlitePrefStoreKeptTest&>(t).db();
                   fs::rename(file, file.string() + ".away");
                   fs::create_directories(file / "inside");
                   // Undoes the swap when the fault is released; the folder has to go before the
                   // file can take its name back.
                   struct Restore {
                     explicit Restore(fs::path f) : file(std::move(f)) {}
                     fs::path file;
                     ~Restore() {
                       fs::remove_all(file);
                       fs::rename(file.string() + ".away", file);
                     }
                   };
                   return Hold<Restore>(file);
                 },
                 false}),
    [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefStoreTest, AFullDiskFailsTheSaveAndKeepsWhatWasSaved) {
  SaveOneValue();
  MemoryLogSink sink;
  auto registration = Logger::Instance().AddSink(&sink);
  {
    FullDisk full;
    SqlitePrefStore store(db());
    // Opening succeeds because the table already exists and no new page is needed.
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(ValueOf<std::int32_t>(store, "saved"), 1);
    // 50 values of 4000 characters need about 200000 bytes, so the save has to grow the file and
    // runs into the limit.
    for (int i = 0; i < 50; ++i) store.Set("big" + std::to_string(i), std::string(4000, 'x'));
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(sink.Contains("full")) << testing::PrintToString(sink.Messages());
    EXPECT_TRUE(store.HasKey("big0")) << "unsaved changes stay for a later save";
  }
  EXPECT_FALSE(fs::exists(db().string() + ".corrupt-1"));
  SqlitePrefStore next(db());
  EXPECT_EQ(ValueOf<std::int32_t>(next, "saved"), 1);
  EXPECT_FALSE(next.HasKey("big0"));
}

class SqlitePrefStoreThreadedTest : public SqlitePrefStoreTest {
 protected:
  // Another connection that takes the database for itself until released.
  struct Holder {
    sqlite3* db = nullptr;
    explicit Holder(const fs::path& file, const char* take) {
      // EXPECT is used because ASSERT returns from the function, which a constructor does not
      // allow.
      EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, take, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    void Release() {
      // Committing, not rolling back, stores the row that kTakeAll inserts, so the tests can look
      // for it later.
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      db = nullptr;
    }
    ~Holder() {
      // Release nulls db, so a holder already released by a thread is not closed twice.
      if (db) Release();
    }
  };
  // In WAL mode BEGIN EXCLUSIVE still lets readers in; the exclusive locking mode shuts them out
  // too, so even opening has to wait.
  static constexpr const char* kTakeAll =
      "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES('other', 0, 5);";
  static constexpr const char* kTakeWrites = "BEGIN IMMEDIATE";
};

TEST_F(SqlitePrefStoreThreadedTest, OpeningWaitsForALockThatIsSoonReleased) {
  SaveOneValue();
  Holder holder(db(), kTakeAll);
  std::thread release([&] {
    // 200 ms lies well within the store's time-out of 1000 ms, so the opening waits and then
    // succeeds.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    holder.Release();
  });
  SqlitePrefStore store(db());
  release.join();
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(ValueOf<std::int32_t>(store, "saved"), 1);
  EXPECT_EQ(ValueOf<std::int32_t>(store, "other"), 5);
}

TEST_F(SqlitePrefStoreThreadedTest, ALockHeldPastTheTimeOutKeepsTheFileForTheNextLaunch) {
  SaveOneValue();
  MemoryLogSink sink;
  auto registration = Logger::Instance().AddSink(&sink);
  {
    // Holds its lock for the whole block, so the store has to give up after its time-out.
    Holder holder(db(), kTakeAll);
    SqlitePrefStore store(db());
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(sink.Contains("tried again at the next launch"));
  }
  EXPECT_FALSE(fs::exists(db().string() + ".corrupt-1"));
  SqlitePrefStore next(db());
  EXPECT_EQ(ValueOf<std::int32_t>(next, "saved"), 1);
  // The holder's destructor committed its row, and the untouched file shows it along with the
  // saved value.
  EXPECT_EQ(ValueOf<std::int32_t>(next, "other"), 5);
}

TEST_F(SqlitePrefStoreThreadedTest, SavingWaitsForAWriterThatIsSoonDone) {
  SqlitePrefStore store(db());
  ASSERT_TRUE(store.persistent());
  // Taken after the store has opened, so that Save alone has to wait for the lock.
  Holder holder(db(), kTakeWrites);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    holder.Release();
  });
  store.Set("k", std::int32_t{3});
  const bool saved = store.Save();
  release.join();
  EXPECT_TRUE(saved);
  SqlitePrefStore next(db());
  EXPECT_EQ(ValueOf<std::int32_t>(next, "k"), 3);
}

}  // namespace
}  // namespace engine
