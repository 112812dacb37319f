#pragma once
// The app's preference store: values in memory, written to an SQLite database on Save().

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/prefs/memory_pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Reads the whole database when constructed and writes the changes since the last Save() in one
// transaction (WAL, synchronous=NORMAL), so a crash loses at most unsaved changes. A database that
// SQLite finds corrupt, or one of another program (tables but not this store's "prefs" table), is moved
// aside untouched as "<file>.corrupt-<n>" and the store starts empty. Any other
// failure (no permission, a full disk, a lock held past the busy time-out, a read-only file) leaves the
// file as it is for the next launch: the store then keeps this run's values in memory only. Destroying
// the store does not save.
class SqlitePrefStore final : public PrefStore {
 public:
  // How long opening and saving wait for another connection's lock.
  static constexpr int kBusyTimeoutMs = 1000;

  explicit SqlitePrefStore(std::filesystem::path file);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  std::optional<PrefValue> Get(std::string_view key) const override;
  void Set(std::string_view key, PrefValue value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;

  const std::filesystem::path& file() const { return file_; }
  // False when no database could be opened; values then last only for the run.
  bool persistent() const { return db_ != nullptr; }

 private:
  // Why opening failed, whether SQLite found the file corrupt (and so it is moved aside), and whether
  // the values were read all the same (a read-only file).
  struct OpenError {
    std::string message;
    bool fileAtFault = false;
    bool valuesRead = false;
  };

  std::optional<OpenError> OpenAndLoad();
  // Leaves foreign empty when the open database is new or holds this store's table as it makes it, and
  // says what is wrong otherwise; answers SQLite's code of a failed query.
  int CheckSchema(std::string& foreign) const;
  void Close();
  bool MoveAside(std::string& movedTo);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  MemoryPrefStore values_;
  // Keys changed since the last save; an empty value marks a deletion.
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
  bool clearPending_ = false;
};

}  // namespace engine
