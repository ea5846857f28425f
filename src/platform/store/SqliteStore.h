#pragma once

#include "platform/memory/BlockPool.h"
#include "platform/store/KeyValueStore.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace sp {

// The save file: one SQLite table of (key, kind, value). Reads come from an in-memory copy that
// every Set updates at once; the keys changed during a frame reach the database in one
// transaction at EndFrame (WAL, synchronous=NORMAL), so a killed process loses at most the
// frame in progress. Flush additionally syncs the file to the disk and folds the log back into it.
//
// Floats are stored as REAL, which keeps every float bit for bit (a NaN, which SQLite cannot hold
// as REAL, is stored as its bit pattern). A row whose kind and value do not fit together is taken
// from the newest backup that holds it readable, else treated as absent; both are logged.
//
// The open store holds the file locked for itself (a second open, in this process or another,
// is refused as "in use") until it is destroyed.
//
// Backup keeps the last BACKUP_COUNT copies beside the file as FILE.bak1 (newest) to FILE.bak3.
//
// A commit the database refuses (disk full, file read-only) leaves the changes pending; they are
// tried again at the next EndFrame or Flush, and WriteError says why until a commit succeeds.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr int BACKUP_COUNT = 3;

    enum class OpenFailure { None, InUse, Unusable };

    // One kept copy of the save.
    struct BackupInfo {
        int number = 0;
        std::filesystem::path file;
        std::chrono::system_clock::time_point written;
        bool readable = false;
        std::map<std::string, StoreValue> values;  // its readable rows
    };

    // Opens or creates the file, creating its directory. A file that is not a healthy database of
    // this store (damaged, or holding tables of another program) is renamed to
    // FILE.damaged-YYYYmmdd-HHMMSS (with its -wal and -shm); the newest readable backup takes its
    // place, or a fresh store starts when there is none. Returns nullptr with a one-line reason in
    // *error (and why in *failure) when the file cannot be used at all or is in use.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string* error,
                                             OpenFailure* failure = nullptr);
    static std::filesystem::path BackupFile(const std::filesystem::path& file, int number);

    ~SqliteStore() override;  // flushes
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<StoreValue> Get(const std::string& key) const override;
    void Set(const std::string& key, StoreValue value) override;
    void SetText(const std::string& key, std::string_view text) override;
    bool Has(const std::string& key) const override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, StoreValue>> Entries() const override;
    void EndFrame() override;
    void Flush() override;
    // Skipped when nothing reached the file since the last backup.
    void Backup() override;
    std::vector<BackupValue> BackupValues(const std::string& key) const override;
    std::optional<std::string> WriteError() const override;

    // The backups that exist, newest first.
    std::vector<BackupInfo> Backups() const;
    // Replaces the whole store with backup `number`; the current file is first copied to
    // FILE.replaced-YYYYmmdd-HHMMSS. False with a one-line reason when it cannot.
    bool RestoreBackup(int number, std::string* error);

    const std::filesystem::path& File() const { return file_; }

private:
    SqliteStore(std::filesystem::path file, sqlite3* db);

    // One attempt at opening.
    static std::unique_ptr<SqliteStore> OpenOnce(const std::filesystem::path& file, std::string* reason,
                                                 OpenFailure* failure, bool* damaged);
    int Prepare();
    int Load();
    bool Commit(bool synced);
    bool TryCommit(std::string* message);
    int Write(const std::string& key, const StoreValue& value);
    int Checkpoint();
    const std::vector<BackupInfo>& CachedBackups() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    // Hashed, as in the memory store: a few keys are written every frame. Entries sorts a copy.
    std::unordered_map<std::string, StoreValue> values_;
    // The keys set since the last successful commit, by their entry in values_ (which outlives
    // them), on the block pool: a frame that sets a key allocates nothing.
    struct ByKey {
        bool operator()(const std::string* a, const std::string* b) const { return *a < *b; }
    };
    std::set<const std::string*, ByKey, PoolAllocator<const std::string*>> changed_;
    bool cleared_ = false;           // DeleteAll since the last successful commit
    bool open_ = false;              // fully opened: the destructor flushes
    bool readOnly_ = false;          // the file cannot be written at all
    std::optional<std::string> writeError_;  // the last commit failed, and why
    bool changedSinceBackup_ = false;        // a commit reached the file since the last backup
    bool backupFailing_ = false;             // the last backup failed (log once)
    mutable std::optional<std::vector<BackupInfo>> backups_;  // read on first need
};

}  // namespace sp
