#pragma once

#include "platform/store/KeyValueStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace sp {

// The save file: one SQLite table of (key, kind, value). Reads come from an in-memory copy that
// every Set updates at once; the keys changed during a frame reach the database in one
// transaction at EndFrame (WAL, synchronous=NORMAL), so a killed process loses at most the
// frame in progress. Flush additionally syncs the file to the disk.
//
// Floats are stored as REAL, which keeps every float bit for bit (a NaN, which SQLite cannot hold
// as REAL, is stored as its bit pattern). Rows whose kind and value do not fit together are
// logged with their key and treated as absent.
//
// A commit the database refuses (disk full, file gone read-only) is logged at error level; the
// changes stay pending and are tried again at the next EndFrame or Flush.
class SqliteStore final : public KeyValueStore {
public:
    // Opens or creates the file, creating its directory. A file that is not a healthy database is
    // renamed to FILE.damaged-YYYYmmdd-HHMMSS (with its -wal and -shm) and a fresh store starts.
    // Returns nullptr with a one-line reason in *error when the file cannot be used at all.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string* error);

    ~SqliteStore() override;  // flushes
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<StoreValue> Get(const std::string& key) const override;
    void Set(const std::string& key, StoreValue value) override;
    bool Has(const std::string& key) const override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, StoreValue>> Entries() const override;
    void EndFrame() override;
    void Flush() override;

    const std::filesystem::path& File() const { return file_; }

private:
    SqliteStore(std::filesystem::path file, sqlite3* db);

    // One attempt at opening; *damaged tells whether the failure was the file's content.
    static std::unique_ptr<SqliteStore> OpenOnce(const std::filesystem::path& file, std::string* reason,
                                                 bool* damaged);
    int Prepare();
    int Load();
    bool Commit(bool synced);
    int Write(const std::string& key, const StoreValue& value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    std::map<std::string, StoreValue> values_;
    std::set<std::string> changed_;  // keys set since the last successful commit
    bool cleared_ = false;           // DeleteAll since the last successful commit
    bool open_ = false;              // fully opened: the destructor flushes
    bool failing_ = false;           // the last commit failed (log once, not every frame)
};

}  // namespace sp
