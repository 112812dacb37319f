/*
 * Serves preferences from memory and copies changes to an SQLite table when saving. The
 * constructor loads the rows into values_ and, if that fails, either moves the file aside and
 * starts afresh or leaves it alone with saving disabled. Set, DeleteKey and DeleteAll change
 * values_ at once and note the change in pending_ and clearPending_; Save replays those notes in
 * one transaction and drops them after the commit. A null db_ means that the run has no database:
 * reads and writes still work, and Save returns false.
 */
#include "engine/prefs/sqlite_pref_store.h"

#include <sqlite3.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// How each value's type is recorded next to it; SQLite's own column types are only advisory.
enum StoredType : int { kStoredInt = 0, kStoredFloat = 1, kStoredString = 2 };

// Only SQLite's own verdict on the contents condemns a file. Every other failure (permissions, a full
// disk, a lock, an I/O error) says nothing about the player's data, which then stays where it is.
bool IsCorrupt(int code) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT. The short read is compared in full, because other I/O errors must
  // not count as corruption.
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return true;
    default:
      return code == SQLITE_IOERR_SHORT_READ;  // the file ends inside a page its header promises
  }
}

// Finalizes its statement when it goes out of scope.
struct ScopedStatement {
  sqlite3_stmt* stmt = nullptr;
  // Finalizing null does nothing, so a statement that failed to prepare needs no special case.
  ~ScopedStatement() { sqlite3_finalize(stmt); }
};

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::filesystem::path file) : file_(std::move(file)) {
  auto error = OpenAndLoad();
  if (!error) return;
  // The connection has to be gone before the file is renamed. Close also nulls db_, which makes
  // Save report failure for the rest of the run.
  Close();

  std::error_code ec;
  if (!error->fileAtFault) {
    // A read-only file was read to the end, so its values stay visible; after other failures the
    // load may have stopped halfway, and the partial set is dropped.
    if (!error->valuesRead) values_.DeleteAll();
    Debug::LogError([&] {
      return "Preferences database " + Quoted(file_) + " could not be opened (" + error->message +
             "); it is left as it is and tried again at the next launch; preferences will not be saved this run";
    });
    return;
  }
  values_.DeleteAll();
  if (std::filesystem::exists(file_, ec)) {
    std::string movedTo;
    if (!MoveAside(movedTo)) {
      Debug::LogError([&] {
        return "Preferences database " + Quoted(file_) + " is unreadable (" + error->message +
               ") and could not be moved aside; preferences will not be saved this run";
      });
      return;
    }
    Debug::LogError([&] {
      return "Preferences database " + Quoted(file_) + " is unreadable (" + error->message + "); moved it to " +
             Quoted(movedTo) + " and starting with no preferences";
    });
    // Nothing is left at the path now, so this attempt creates a new database. It is made once; a
    // second failure leaves the store in memory only.
    error = OpenAndLoad();
    if (!error) return;
    Close();
    values_.DeleteAll();
  }
  Debug::LogError([&] {
    return "Preferences database " + Quoted(file_) + " could not be opened (" + error->message +
           "); preferences will not be saved this run";
  });
}

SqlitePrefStore::~SqlitePrefStore() { Close(); }

// The order matters: the schema check comes before the steps that may write (WAL mode, table
// creation), then the integrity check, the rows, and last the statements Save reuses. An empty
// result means success. After a failure the handle may still be open, and the constructor closes
// it.
std::optional<SqlitePrefStore::OpenError> SqlitePrefStore::OpenAndLoad() {
  auto failure = [this](int rc, std::string_view what) {
    std::string message(what);
    message += ": ";
    // A failed open normally still yields a handle with the detailed message; without one, only
    // the general text for the code is available.
    message += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenError{std::move(message), IsCorrupt(rc)};
  };

  // The error code is not examined: if the folder is missing, opening the file fails and reports
  // it.
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "open");
  // Without extended codes a short read would arrive as plain SQLITE_IOERR, and IsCorrupt could
  // not tell it apart.
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Reads the single text row a pragma answers with.
  auto pragma = [&](const char* sql, std::string& answer) {
    ScopedStatement s;
    int code = sqlite3_prepare_v2(db_, sql, -1, &s.stmt, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(s.stmt);
    if (code == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(s.stmt, 0);
      answer = text ? reinterpret_cast<const char*>(text) : "";
      return SQLITE_OK;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
  };

  // Checked before anything writes: a database of something else is moved aside as it was found.
  std::string foreign;
  if ((rc = CheckSchema(foreign)) != SQLITE_OK) return failure(rc, "schema");
  if (!foreign.empty()) return OpenError{"not a preference database: " + foreign, true};

  std::string answer;
  if ((rc = pragma("PRAGMA journal_mode=WAL", answer)) != SQLITE_OK) return failure(rc, "journal mode");
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return failure(rc, "synchronous");
  rc = sqlite3_exec(db_,
                    "CREATE TABLE IF NOT EXISTS prefs("
                    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "create table");
  // quick_check reports damage as result rows, not as an error code, so the text itself has to be
  // compared with "ok".
  if ((rc = pragma("PRAGMA quick_check", answer)) != SQLITE_OK) return failure(rc, "integrity check");
  if (answer != "ok") return OpenError{"integrity check: " + answer, true};

  ScopedStatement select;
  rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select.stmt, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "read");
  int skipped = 0;
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
    // The byte count keeps a key with an embedded NUL whole, and is asked for after the text,
    // since fetching the text may convert the value.
    const std::string key = keyText ? std::string(keyText, sqlite3_column_bytes(select.stmt, 0)) : std::string();
    // Taken before the value is fetched, because SQLite leaves the type undefined after a
    // conversion.
    const int valueType = sqlite3_column_type(select.stmt, 2);
    std::optional<PrefValue> value;
    switch (sqlite3_column_int(select.stmt, 1)) {
      case kStoredInt:
        if (valueType == SQLITE_INTEGER) {
          const sqlite3_int64 v = sqlite3_column_int64(select.stmt, 2);
          // A row holding 99999999999 exceeds the int32 maximum of 2147483647 and is skipped, not
          // truncated.
          if (std::in_range<std::int32_t>(v)) value = static_cast<std::int32_t>(v);
        }
        break;
      case kStoredFloat:
        if (valueType == SQLITE_NULL) {
          value = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
        } else if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
          const double v = sqlite3_column_double(select.stmt, 2);
          // Casting a finite double beyond float's range is undefined, so 1e39 is refused, while
          // an infinity converts exactly and is kept.
          if (!(std::fabs(v) > FLT_MAX) || std::isinf(v)) value = static_cast<float>(v);
        }
        break;
      case kStoredString:
        if (valueType == SQLITE_TEXT) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 2));
          value = std::string(text ? text : "", sqlite3_column_bytes(select.stmt, 2));
        }
        break;
      default:
        break;
    }
    if (keyText && value) {
      // Goes straight to values_, since this class's own Set would mark each loaded row as a
      // pending change.
      values_.Set(key, std::move(*value));
    } else {
      // The skipped row stays in the file until its key is written or deleted, or a DeleteAll is
      // saved.
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) return failure(rc, "read");
  // SQLite can fall back to a read-only connection when the file refuses writing, so a successful
  // open does not prove that saving will work.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    // Readable but not writable: this run shows the saved progress, and the file keeps it.
    return OpenError{"the file is read-only", false, true};
  }
  if (skipped > 0) {
    Debug::LogWarning([&] {
      return "Preferences database " + Quoted(file_) + ": skipped " + std::to_string(skipped) +
             " entries that could not be read";
    });
  }

  rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                          SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "prepare");
  rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "prepare");
  return std::nullopt;
}

int SqlitePrefStore::CheckSchema(std::string& foreign) const {
  ScopedStatement objects;
  // SQLite reads the file lazily, so one that is not a database usually passes the open and first
  // fails here.
  int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &objects.stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  if ((rc = sqlite3_step(objects.stmt)) != SQLITE_ROW) return rc;
  if (sqlite3_column_int64(objects.stmt, 0) == 0) return SQLITE_OK;  // a new, empty database

  // The columns of the table this store makes: name, declared type, not null, place in the key.
  struct Column {
    std::string_view name, type;
    int notNull, key;
  };
  // Has to match the CREATE TABLE text in OpenAndLoad; a column changed in one place only would
  // make the store treat its own file as foreign.
  static constexpr std::array<Column, 3> kColumns{{{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}}};
  ScopedStatement info;
  rc = sqlite3_prepare_v2(db_, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1, &info.stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::size_t found = 0;
  bool same = true;
  while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
    auto text = [&](int column) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, column));
      return std::string(t ? t : "");
    };
    // The size test comes first, so a fourth column ends the expression before kColumns is indexed
    // past its end.
    const bool matches = found < kColumns.size() && text(0) == kColumns[found].name &&
                         text(1) == kColumns[found].type && sqlite3_column_int(info.stmt, 2) == kColumns[found].notNull &&
                         sqlite3_column_int(info.stmt, 3) == kColumns[found].key;
    same = same && matches;
    ++found;
  }
  if (rc != SQLITE_DONE) return rc;
  if (found == 0) {
    foreign = "it has no table \"prefs\"";
  } else if (!same || found != kColumns.size()) {
    foreign = "its table \"prefs\" has other columns";
  }
  return SQLITE_OK;
}

// Works from any stage of opening and may be called twice. The statements go first, because
// sqlite3_close_v2 keeps a connection alive until its last statement is finalized.
void SqlitePrefStore::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = nullptr;
  erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqlitePrefStore::MoveAside(std::string& movedTo) {
  std::error_code ec;
  const std::string base = file_.string();
  std::string aside;
  for (int n = 1;; ++n) {
    aside = base + ".corrupt-" + std::to_string(n);
    // exists also returns false on an error, so ec must be clear before the name counts as free.
    // If number 1 is taken the file becomes number 2, and the search gives up after 10000.
    if (!std::filesystem::exists(aside, ec) && !ec) break;
    if (ec || n >= 10000) return false;
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec) return false;
  // The write-ahead log belongs to the old file; left behind it would be replayed into the new one.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path companion = base + suffix;
    if (std::filesystem::exists(companion, ec)) {
      std::filesystem::rename(companion, aside + suffix, ec);
      if (ec) return false;
    }
  }
  movedTo = aside;
  return true;
}

std::optional<PrefValue> SqlitePrefStore::Get(std::string_view key) const { return values_.Get(key); }

// pending_ keeps just the latest state of a key, so two sets before a save cost one write.
void SqlitePrefStore::Set(std::string_view key, PrefValue value) {
  values_.Set(key, value);
  auto it = pending_.find(key);
  if (it == pending_.end()) {
    pending_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

bool SqlitePrefStore::HasKey(std::string_view key) const { return values_.HasKey(key); }

void SqlitePrefStore::DeleteKey(std::string_view key) {
  values_.DeleteKey(key);
  auto it = pending_.find(key);
  if (it == pending_.end()) {
    // A key absent from values_ is marked too, which also removes a row that loading had skipped.
    pending_.emplace(std::string(key), std::nullopt);
  } else {
    it->second.reset();
  }
}

void SqlitePrefStore::DeleteAll() {
  values_.DeleteAll();
  // Emptying the table makes earlier changes pointless, so the flag replaces them; later ones
  // collect in pending_ again.
  pending_.clear();
  clearPending_ = true;
}

bool SqlitePrefStore::Save() {
  if (!db_) {
    Debug::LogError([&] { return "Preferences not saved: no database at " + Quoted(file_); });
    return false;
  }
  if (pending_.empty() && !clearPending_) return true;

  int rc = SQLITE_OK;
  std::string failure;
  auto exec = [&](const char* sql) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failure = std::string(sql) + ": " + sqlite3_errmsg(db_);
    return rc == SQLITE_OK;
  };
  auto write = [&](const std::string& key, const std::optional<PrefValue>& value) {
    // An empty value selects the DELETE, whose single parameter is the key, so type and value stay
    // unbound.
    sqlite3_stmt* stmt = value ? upsert_ : erase_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // SQLITE_STATIC makes SQLite read the text in place, which holds because pending_ is not
    // altered while the entries are written.
    rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && value) {
      if (const auto* i = std::get_if<std::int32_t>(&*value)) {
        rc = sqlite3_bind_int(stmt, 2, kStoredInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
      } else if (const auto* f = std::get_if<float>(&*value)) {
        rc = sqlite3_bind_int(stmt, 2, kStoredFloat);
        // SQLite stores a bound NaN as NULL; the float type code beside it lets loading turn it
        // back into NaN.
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, *f);
      } else {
        const auto& s = std::get<std::string>(*value);
        rc = sqlite3_bind_int(stmt, 2, kStoredString);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) failure = "write '" + key + "': " + sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);  // the bound text belongs to pending_, which is about to change
    return rc == SQLITE_OK;
  };

  // IMMEDIATE takes the write lock at once, so waiting for another writer happens before anything
  // is changed. The clearing DELETE must precede the pending writes, which were made after
  // DeleteAll and would otherwise be erased.
  bool ok = exec("BEGIN IMMEDIATE") && (!clearPending_ || exec("DELETE FROM prefs"));
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = write(it->first, it->second);
  ok = ok && exec("COMMIT");
  if (!ok) {
    // Some errors, a full disk among them, can end the transaction by themselves; autocommit being
    // off shows that one is still open.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Debug::LogError([&] { return "Preferences not saved to " + Quoted(file_) + " (" + failure + ")"; });
    return false;
  }
  // Reached only after the commit. A failed save keeps its notes, so the next one tries the same
  // changes again.
  pending_.clear();
  clearPending_ = false;
  return true;
}

}  // namespace engine
