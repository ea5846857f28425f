/*
 * Keeps a key-value store in memory and mirrors it into one SQLite table. Open checks the file,
 * moves a damaged one aside, tries the kept backups and otherwise starts fresh; Load then fills
 * values_, which answers the reads. Set, SetText and DeleteAll change memory and note the pending
 * work in changed_ and cleared_. Commit writes that work in one transaction at EndFrame or Flush
 * and forgets it only on success. Backup copies what is committed, so it belongs after Flush, and
 * it does nothing while writeError_ holds the reason of a failing write.
 */
#include "platform/store/SqliteStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace sp {

namespace {

// Values of the kind column.
constexpr int KIND_INT = 0;
// The kind numbers are stored in every row, so changing one would make ReadValue refuse or
// misjudge rows already written.
constexpr int KIND_FLOAT = 1;
constexpr int KIND_TEXT = 2;

// A lock held by a running game is not released soon; only a closing one is waited for.
constexpr int BUSY_TIMEOUT_MS = 200;

// Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) masks
// to 11 (SQLITE_CORRUPT) and still counts as damage.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsSuccess(int rc) { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }

// Runs a statement that gives no rows and resets it at once, so it can be stepped again and is no
// longer active when COMMIT runs. Success is SQLITE_DONE, not SQLITE_OK.
int StepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

std::string_view ColumnTypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "integer";
        case SQLITE_FLOAT: return "real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "blob";
        default: return "null";
    }
}

// Reads the value of the current row (columns: key, kind, value) if kind and value fit together.
std::optional<StoreValue> ReadValue(sqlite3_stmt* row) {
    // The storage class is tested first because sqlite3_column_int64 turns a NULL into 0, which
    // would pass for KIND_INT.
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == KIND_INT && type == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    if (kind == KIND_FLOAT && type == SQLITE_FLOAT) {
        // Write widens a float to a double without loss, so 0.5 passes the comparison below, while
        // the double 0.1 changes when narrowed and is refused.
        const double stored = sqlite3_column_double(row, 2);
        const auto value = static_cast<float>(stored);
        if (static_cast<double>(value) != stored) return std::nullopt;  // not a float we wrote
        return value;
    }
    if (kind == KIND_FLOAT && type == SQLITE_INTEGER) {
        // A NaN, kept as its bit pattern.
        const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
        // The pattern was stored as an unsigned 32-bit number. 2143289344 (0x7FC00000) is a NaN
        // and accepted; 1065353216 (0x3F800000) is 1.0 and refused, since Write stores ordinary
        // floats as REAL.
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isnan(value)) return std::nullopt;
        return value;
    }
    if (kind == KIND_TEXT && type == SQLITE_TEXT) {
        // The text is fetched before its length so that sqlite3_column_bytes counts UTF-8 bytes.
        // Using the length keeps zero bytes inside a text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
    }
    return std::nullopt;
}

std::string TimeStamp() {
    // Wall-clock time only names the file kept aside; UTC so the name does not depend on the zone.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Appends to the whole name, extension included: save.db with .bak1 gives save.db.bak1.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

// Looks at a symbolic link itself, so a dangling one still counts as a taken name.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A ? or # would end the path part of the URI and a % would start an escape, so these three are
// encoded: /a#b becomes file:/a%23b?immutable=1.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else uri += c;
    }
    return uri + "?immutable=1";
}

// Looks at what the file holds before anything is changed in it: SQLITE_OK for a healthy file of
// this store (or an empty one), SQLITE_CORRUPT with *verdict for damage or another program's
// tables, any other code when it cannot be read now (locked, unreadable).
int CheckContent(sqlite3* db, std::string* verdict) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    // quick_check answers with a single row saying ok, or with rows that describe problems, so the
    // first row decides.
    if (rc == SQLITE_ROW) {
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (answer == nullptr || std::string_view(answer) != "ok") {
            *verdict = fmt::format("integrity check failed: {}", answer ? answer : "no answer");
            rc = SQLITE_CORRUPT;
        } else {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) return rc;

    // Only our one table may be there, with our columns.
    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &statement, nullptr);
    // A table with ordinary rowids would bring an sqlite_autoindex entry for its text key and be
    // refused below; the WITHOUT ROWID table made in OpenOnce has no such entry.
    bool hasStore = false;
    // A failed prepare skips the loop and keeps its code in rc, a complete pass ends in
    // SQLITE_DONE, and the break leaves SQLITE_CORRUPT. One test after the loop therefore covers
    // all three.
    while ((rc == SQLITE_OK || rc == SQLITE_ROW) && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        if (type == "table" && name == "store") {
            hasStore = true;
        } else {
            *verdict = fmt::format("it holds a {} \"{}\" that this store does not know", type, name);
            rc = SQLITE_CORRUPT;
            break;
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return rc;
    if (!hasStore) return SQLITE_OK;

    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('store')", -1, &statement, nullptr);
    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    while ((rc == SQLITE_OK || rc == SQLITE_ROW) && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // pk is the column's place in the primary key, counted from 1, and is 0 for a column
        // outside it.
        if (columns.back() == "key" && sqlite3_column_int(statement, 1) == 1) keyIsPrimary = true;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return rc;
    if (columns != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary) {
        std::string list;
        for (const auto& column : columns) list += (list.empty() ? "" : ", ") + column;
        *verdict = fmt::format("its table \"store\" has the columns ({}) instead of (key, kind, value)", list);
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

// Copies the whole database behind `source` into a new file at `target` that needs no journal
// files beside it (a copy is read without being opened for writing).
int CopyDatabase(sqlite3* source, const std::filesystem::path& target) {
    sqlite3* out = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", source, "main");
        if (backup == nullptr) {
            rc = sqlite3_errcode(out);
        } else {
            sqlite3_backup_step(backup, -1);
            rc = sqlite3_backup_finish(backup);
        }
    }
    // Pages copied from a database in WAL mode bring that mode along in the file header; this
    // switches the copy back.
    if (rc == SQLITE_OK) rc = sqlite3_exec(out, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it is closed on every path.
    // The earlier error wins over one from closing.
    const int closeRc = sqlite3_close_v2(out);
    return rc != SQLITE_OK ? rc : closeRc;
}

// Reads one kept copy; nothing when the file does not exist.
std::optional<SqliteStore::BackupInfo> ReadBackup(const std::filesystem::path& file, int number) {
    SqliteStore::BackupInfo info;
    info.number = number;
    info.file = SqliteStore::BackupFile(file, number);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(info.file, ec)) return std::nullopt;
    info.written = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(std::filesystem::last_write_time(info.file, ec)));
    sqlite3* db = nullptr;
    std::string verdict;
    // A file that cannot be opened or fails the check still yields an entry, which lets
    // RestoreBackup tell an unreadable copy from an absent one.
    if (sqlite3_open_v2(info.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        CheckContent(db, &verdict) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM store", -1, &select, nullptr);
        while ((rc == SQLITE_OK || rc == SQLITE_ROW) && (rc = sqlite3_step(select)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            // A row whose value does not fit its kind is left out, but the copy stays readable for
            // its other keys.
            if (auto value = ReadValue(select)) info.values.emplace(std::move(key), std::move(*value));
        }
        sqlite3_finalize(select);
        // A copy without the table (taken of an empty save) is readable and empty.
        info.readable = rc == SQLITE_DONE || (rc == SQLITE_ERROR && info.values.empty());
    }
    sqlite3_close_v2(db);
    return info;
}

// Backup numbers the newest copy 1, so counting up gives newest first, the order Open and Load
// rely on. Missing numbers are passed over.
std::vector<SqliteStore::BackupInfo> ReadBackups(const std::filesystem::path& file) {
    std::vector<SqliteStore::BackupInfo> backups;
    for (int number = 1; number <= SqliteStore::BACKUP_COUNT; ++number) {
        if (auto backup = ReadBackup(file, number)) backups.push_back(std::move(*backup));
    }
    return backups;
}

// Puts the content of a kept copy at `file`, which does not exist.
bool RestoreInto(const std::filesystem::path& file, const SqliteStore::BackupInfo& backup) {
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(backup.file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = CopyDatabase(source, file);
    sqlite3_close_v2(source);
    if (rc == SQLITE_OK) return true;
    std::error_code ec;
    std::filesystem::remove(file, ec);  // our own partial copy, not the player's data
    return false;
}

std::string WrittenText(std::chrono::system_clock::time_point written) {
    const std::time_t time = std::chrono::system_clock::to_time_t(written);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

// A name beside `file` with this suffix and the time that no file has yet.
std::filesystem::path FreeName(const std::filesystem::path& file, std::string_view what) {
    const std::string base = file.string() + std::string(what) + TimeStamp();
    std::filesystem::path target = base;
    // The journal names must be free too, since MoveAside renames the journals along with the
    // save. If the plain name is taken, -1 is tried, then -2.
    for (int n = 1; Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm")); ++n) {
        target = base + "-" + std::to_string(n);
    }
    return target;
}

// Renames a damaged save (and its journal files, which belong to it) to a name not yet taken.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path* moved, std::string* error) {
    const std::filesystem::path target = FreeName(file, ".damaged-");
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        *error = fmt::format("cannot move the damaged save file {} aside to {}: {}", file.string(), target.string(),
                             ec.message());
        return false;
    }
    // A stale write-ahead log next to a fresh database must never be replayed into it.
    for (const std::string_view suffix : {"-wal", "-shm"}) {
        // The log's new name is again the save's new name plus the suffix, so SQLite still pairs
        // the two if the damaged save is opened later.
        const auto journal = WithSuffix(file, suffix);
        if (!Exists(journal)) continue;
        std::filesystem::rename(journal, WithSuffix(target, suffix), ec);
        if (ec) {
            *error = fmt::format("cannot move the damaged save file {} aside to {}: {}", journal.string(),
                                 WithSuffix(target, suffix).string(), ec.message());
            return false;
        }
    }
    *moved = target;
    return true;
}


}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

// Only a store that OpenOnce completed is flushed; one given up halfway may have a damaged or
// foreign file behind it. The statements are finalized before the connection they belong to is
// closed.
SqliteStore::~SqliteStore() {
    if (open_) Flush();
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, deleteAll_}) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

std::filesystem::path SqliteStore::BackupFile(const std::filesystem::path& file, int number) {
    return WithSuffix(file, ".bak" + std::to_string(number));
}

// Returns nullptr on failure, with the message and the kind of failure in the two optional
// outputs. Only damage leads to moving and restoring; a file that is locked or cannot be opened
// stays where it is.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file, std::string* error,
                                               OpenFailure* failure) {
    OpenFailure why = OpenFailure::None;
    // OpenOnce sets a failure kind only for a file in use, so every other cause is reported as
    // Unusable.
    auto fail = [&](std::string message) -> std::unique_ptr<SqliteStore> {
        if (error != nullptr) *error = std::move(message);
        if (failure != nullptr) *failure = why == OpenFailure::None ? OpenFailure::Unusable : why;
        return nullptr;
    };
    if (failure != nullptr) *failure = OpenFailure::None;
    const auto directory = file.parent_path();
    if (!directory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(directory, ec);
        if (ec) return fail(fmt::format("cannot create the save directory {}: {}", directory.string(), ec.message()));
    }
    std::string reason;
    bool damaged = false;
    if (auto store = OpenOnce(file, &reason, &why, &damaged)) return store;
    if (!damaged) return fail(reason);

    std::filesystem::path moved;
    std::string moveError;
    // The damaged file must be out of the way first: RestoreInto needs a free path, and a fresh
    // start would otherwise open the same damage again.
    if (!MoveAside(file, &moved, &moveError)) return fail(moveError);
    // A restored copy passes through the same checks as any save; when it fails them, the next
    // older copy gets its turn.
    for (const auto& backup : ReadBackups(file)) {
        if (!backup.readable || !RestoreInto(file, backup)) continue;
        std::string restoreReason;
        bool restoreDamaged = false;
        if (auto store = OpenOnce(file, &restoreReason, &why, &restoreDamaged)) {
            Log::Error("save store: the save file {} is damaged ({}); moved it aside to {} and restored the backup {} "
                       "written {}",
                       file.string(), reason, moved.string(), backup.file.string(), WrittenText(backup.written));
            return store;
        }
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    Log::Error("save store: the save file {} is damaged ({}); moved it aside to {} and starting a fresh store",
               file.string(), reason, moved.string());
    // The path is free again, so OpenOnce creates the file and its table. If this fails too, the
    // new reason is returned; the old one is already in the log.
    if (auto store = OpenOnce(file, &reason, &why, &damaged)) return store;
    return fail(reason);
}

std::unique_ptr<SqliteStore> SqliteStore::OpenOnce(const std::filesystem::path& file, std::string* reason,
                                                   OpenFailure* failure, bool* damaged) {
    *damaged = false;
    sqlite3* db = nullptr;
    // A file we may not write is read as it stands: without opening its log, which would need
    // writing, and without locks, since nobody can change it through us.
    const bool writable = !Exists(file) || access(file.c_str(), W_OK) == 0;
    const int openRc = writable ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                                : sqlite3_open_v2(ImmutableUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                                  nullptr);
    if (openRc != SQLITE_OK) {
        *reason = fmt::format("cannot open the save file {}: {}", file.string(),
                              db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(openRc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    // From here the store owns the connection, so each early return below closes it through the
    // destructor.
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

    // Sorts a result code: damage sends Open on to the backups, a lock is reported as InUse, and
    // anything else leaves just a reason. The mask matters here as well: SQLITE_BUSY_SNAPSHOT,
    // 517, becomes 5, SQLITE_BUSY.
    auto failed = [&](int rc) {
        if (IsSuccess(rc)) return false;
        *damaged = IsDamage(rc);
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            *failure = OpenFailure::InUse;
            *reason = fmt::format("the save file {} is in use by another process", file.string());
        } else {
            *reason = fmt::format("cannot open the save file {}: {}", file.string(), sqlite3_errmsg(db));
        }
        return true;
    };

    // The file stays locked for this connection from its first read on, which also spares every
    // commit the taking and releasing of the lock. No other process reads it while we run, so
    // the log's index lives in memory (no -shm file).
    if (failed(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr))) return nullptr;
    // A file that is not a database, or not one of ours, is found here, before we change it.
    std::string verdict;
    // A verdict of CheckContent's own comes with the plain SQLITE_CORRUPT. An extended corruption
    // code from SQLite differs from it and goes to failed, which also marks the file as damaged.
    if (const int rc = CheckContent(db, &verdict); rc == SQLITE_CORRUPT) {
        *damaged = true;
        *reason = fmt::format("{}: {}", file.string(), verdict);
        return nullptr;
    } else if (failed(rc)) {
        return nullptr;
    }

    // SQLite is asked instead of reusing writable, because a connection opened for writing can
    // still turn out to be read-only.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
        // The value column has no declared type, so SQLite keeps each value in the storage class
        // it was bound with, which ReadValue compares with the kind.
        for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                                  // After a checkpoint the log shrinks back to 1 MiB; a commit the disk refuses folds it in first.
                                  "PRAGMA journal_size_limit=1048576",
                                  "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, "
                                  "kind INTEGER NOT NULL, value) WITHOUT ROWID",
                                  // Take the write lock now: a second opener is refused before we write.
                                  "BEGIN IMMEDIATE", "COMMIT"}) {
            if (failed(sqlite3_exec(db, setup, nullptr, nullptr, nullptr))) return nullptr;
        }
    }
    // The insert can be compiled only once the table exists, so Prepare follows the setup. Load
    // ends in SQLITE_DONE, which failed accepts as success.
    if (failed(store->Prepare()) || failed(store->Load())) return nullptr;
    // With writeError_ set from the start, WriteError reports the state at once and Backup does
    // nothing. Values can still be set in memory.
    if (readOnly) {
        store->readOnly_ = true;
        store->writeError_ = fmt::format("the save file {} is read-only", file.string());
        Log::Info("save store: {}; nothing will be written", *store->writeError_);
    }
    store->open_ = true;
    return store;
}

// Compiles the statements of a commit once, so that no SQL is parsed per frame; the PERSISTENT
// flag tells SQLite they will be kept for long. Stops at the first error and returns it.
int SqliteStore::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO store (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&deleteAll_, "DELETE FROM store"},
    };
    for (const auto& [statement, sql] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Returns SQLITE_DONE after the last row, or the error that ended the reading. An unreadable value
// does not end it: the newest backup with a readable value for the key supplies one, or the key
// stays absent.
int SqliteStore::Load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM store", -1, &select, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(select);
        if (rc != SQLITE_ROW) break;
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (const auto value = ReadValue(select)) {
            AssignValue(values_[key], *value);
            continue;
        }
        const std::string what = fmt::format("the value of key \"{}\" cannot be read back (kind {}, stored as {})",
                                             key, sqlite3_column_int64(select, 1),
                                             ColumnTypeName(sqlite3_column_type(select, 2)));
        if (const auto kept = BackupValues(key); !kept.empty()) {
            Log::Error("save store: {}; took it from {}", what, kept.front().source);
            // changed_ needs the address of the key inside values_; the local key is gone after
            // this round of the loop.
            const auto entry = values_.try_emplace(key).first;
            AssignValue(entry->second, kept.front().value);
            changed_.insert(&entry->first);  // written back, so later backups hold it readable too
        } else {
            Log::Error("save store: {}; no backup holds it, treating it as absent", what);
        }
    }
    sqlite3_finalize(select);
    return rc;
}

std::optional<StoreValue> SqliteStore::Get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// Many calls for one key in a frame cost one row at the next commit, since TryCommit looks up the
// value only then. Setting the value a key already has marks it as changed too.
void SqliteStore::Set(const std::string& key, StoreValue value) {
    const auto entry = values_.try_emplace(key).first;
    AssignValue(entry->second, value);
    changed_.insert(&entry->first);
}

void SqliteStore::SetText(const std::string& key, std::string_view text) {
    const auto entry = values_.try_emplace(key).first;
    AssignText(entry->second, text);
    changed_.insert(&entry->first);
}

bool SqliteStore::Has(const std::string& key) const { return values_.count(key) != 0; }

// changed_ points at keys inside values_, so both are emptied together. cleared_ makes the next
// commit empty the table before it inserts: DeleteAll followed by a Set of one key leaves only
// that key.
void SqliteStore::DeleteAll() {
    values_.clear();
    changed_.clear();
    cleared_ = true;
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::Entries() const {
    return SortedEntries(values_);
}

// These commits do not wait for the disk. In WAL mode a power cut may lose the latest of them but
// leaves the database consistent; Flush makes them durable.
void SqliteStore::EndFrame() { Commit(false); }

void SqliteStore::Flush() {
    Commit(true);
    // Move the log into the database file and sync it, so the save is one complete file again.
    const int rc = Checkpoint();
    // After a busy checkpoint the commits are still in the log, so it is not reported. While
    // writeError_ is set, the trouble has been logged already.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && !writeError_) {
        Log::Error("save store: cannot checkpoint {}: {}", file_.string(), sqlite3_errmsg(db_));
    }
}

// Copies the log into the database file and cuts the log to zero length, which can also free room
// for the second attempt in Commit.
int SqliteStore::Checkpoint() {
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqliteStore::Backup() {
    // While writes fail a copy would fail too, and the kept ones are worth more than a stale one.
    if (!open_ || !changedSinceBackup_ || writeError_) return;
    // The copy grows under its own name, so a failure halfway leaves the numbered backups
    // untouched. A leftover of an interrupted run is removed first.
    const auto fresh = WithSuffix(file_, ".bak-new");
    std::error_code ec;
    std::filesystem::remove(fresh, ec);
    const int rc = CopyDatabase(db_, fresh);
    if (rc != SQLITE_OK) {
        // A series of failures is logged once; the next successful copy resets the flag.
        if (!backupFailing_) {
            Log::Warning("save store: cannot write a backup of {} to {}: {}", file_.string(), fresh.string(),
                         sqlite3_errstr(rc));
        }
        backupFailing_ = true;
        std::filesystem::remove(fresh, ec);
        return;
    }
    // Counting down moves each copy before its name is needed. If three were kept, 2 would become
    // 3, overwriting the oldest, then 1 would become 2, and the fresh copy would take 1.
    for (int number = BACKUP_COUNT - 1; number >= 1; --number) {
        if (Exists(BackupFile(file_, number))) std::filesystem::rename(BackupFile(file_, number), BackupFile(file_, number + 1), ec);
    }
    std::filesystem::rename(fresh, BackupFile(file_, 1), ec);
    if (ec) Log::Warning("save store: cannot keep the backup {}: {}", BackupFile(file_, 1).string(), ec.message());
    changedSinceBackup_ = false;
    backupFailing_ = false;
    backups_.reset();
}

// Reads all copies in full once and then answers from memory, so a Load with many unreadable
// values does not open the files for each. Backup and Backups drop the cache.
const std::vector<SqliteStore::BackupInfo>& SqliteStore::CachedBackups() const {
    if (!backups_) backups_ = ReadBackups(file_);
    return *backups_;
}

std::vector<BackupValue> SqliteStore::BackupValues(const std::string& key) const {
    std::vector<BackupValue> found;
    for (const auto& backup : CachedBackups()) {
        if (const auto it = backup.values.find(key); it != backup.values.end()) {
            found.push_back({backup.file.filename().string(), it->second});
        }
    }
    return found;
}

std::vector<SqliteStore::BackupInfo> SqliteStore::Backups() const {
    backups_.reset();
    return CachedBackups();
}

std::optional<std::string> SqliteStore::WriteError() const { return writeError_; }

// Replaces the content of the open store with that of a backup, after keeping the present content
// under a new name. A failure before the copying starts leaves the stored values as they were.
// Unlike in Open, error must not be null.
bool SqliteStore::RestoreBackup(int number, std::string* error) {
    const auto backups = Backups();
    const auto it = std::find_if(backups.begin(), backups.end(), [number](const auto& b) { return b.number == number; });
    if (it == backups.end()) {
        *error = fmt::format("there is no backup {} ({})", number, BackupFile(file_, number).string());
        return false;
    }
    if (!it->readable) {
        *error = fmt::format("the backup {} cannot be read", it->file.string());
        return false;
    }
    // Changes still pending exist only in memory; committing them first brings them into the kept
    // copy of the replaced store.
    if (!Commit(true)) {
        *error = fmt::format("cannot write {} before replacing it: {}", file_.string(), writeError_.value_or(""));
        return false;
    }
    // The store being replaced is kept, never deleted.
    const auto replaced = FreeName(file_, ".replaced-");
    if (const int rc = CopyDatabase(db_, replaced); rc != SQLITE_OK) {
        *error = fmt::format("cannot keep a copy of {} at {}: {}", file_.string(), replaced.string(), sqlite3_errstr(rc));
        return false;
    }
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(it->file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        // The pages go in through the open connection instead of swapping the file on disk, so db_
        // and its lock stay in place.
        sqlite3_backup* copy = sqlite3_backup_init(db_, "main", source, "main");
        if (copy == nullptr) {
            rc = sqlite3_errcode(db_);
        } else {
            sqlite3_backup_step(copy, -1);
            rc = sqlite3_backup_finish(copy);
        }
    }
    sqlite3_close_v2(source);
    if (rc != SQLITE_OK) {
        *error = fmt::format("cannot copy {} into {}: {}", it->file.string(), file_.string(), sqlite3_errstr(rc));
        return false;
    }
    // Load adds and overwrites keys but removes none, so keys that exist only in the replaced
    // store have to go first.
    values_.clear();
    changed_.clear();
    cleared_ = false;
    Load();
    // Load marks the values it took from backups as changed; this writes them into the restored
    // store.
    Commit(true);
    Checkpoint();
    Log::Info("save store: restored {} from {} (the replaced store is kept as {})", file_.string(), it->file.string(),
              replaced.string());
    return true;
}

// Inserts or replaces one row. SQLITE_STATIC makes SQLite keep pointers instead of copies, so key
// and value must live until the step is done; clearing the bindings afterwards drops those
// pointers.
int SqliteStore::Write(const std::string& key, const StoreValue& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, KIND_INT);
        sqlite3_bind_int(upsert_, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, KIND_FLOAT);
        // SQLite turns a NaN REAL into NULL; keep its bits instead.
        if (std::isnan(*real)) {
            // The unsigned pattern keeps the stored integer from being negative, which ReadValue
            // refuses: 0xFFC00000 is stored as 4290772992.
            sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*real));
        } else {
            sqlite3_bind_double(upsert_, 3, *real);
        }
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, KIND_TEXT);
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const int rc = StepOnce(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc;
}

// The wipe and all changed keys share one transaction, so the file gets all of them or none. The
// first code other than SQLITE_DONE skips the steps after it. The pending marks are left for
// Commit to clear.
bool SqliteStore::TryCommit(std::string* message) {
    int rc = StepOnce(begin_);
    if (rc == SQLITE_DONE && cleared_) rc = StepOnce(deleteAll_);
    for (auto it = changed_.begin(); rc == SQLITE_DONE && it != changed_.end(); ++it) {
        rc = Write(**it, values_.at(**it));
    }
    if (rc == SQLITE_DONE) rc = StepOnce(commit_);
    if (rc == SQLITE_DONE) return true;
    *message = sqlite3_errmsg(db_);
    // The message is read before ROLLBACK can replace it. Autocommit is 0 only inside a
    // transaction, so nothing is rolled back when BEGIN failed or SQLite already did it itself, as
    // it may on a full disk.
    if (sqlite3_get_autocommit(db_) == 0) StepOnce(rollback_);
    return false;
}

// Returns true when nothing is left to write. After a failure changed_ and cleared_ stay, so the
// next call tries again with the values current by then.
bool SqliteStore::Commit(bool synced) {
    if (!cleared_ && changed_.empty()) return true;
    if (readOnly_) return false;  // said once at opening; trying would only cost time
    // SQLite does not change this setting inside a transaction, so it is raised before TryCommit
    // begins one and lowered once that has ended.
    if (synced) sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);

    std::string message;
    bool ok = TryCommit(&message);
    if (!ok) {
        // A full disk may still take the commit once the log's frames are folded into the file.
        Checkpoint();
        std::string again;
        ok = TryCommit(&again);
        // Only the first of a series of failures is logged and kept, with the message of its first
        // attempt; the next success logs the recovery and resets it.
        if (!ok && !writeError_) {
            Log::Info("save store: cannot write {} changed keys to {}: {}; keeping them to try again",
                      changed_.size(), file_.string(), message);
            writeError_ = std::move(message);
        }
    }
    if (ok) {
        if (writeError_) Log::Info("save store: writing to {} works again", file_.string());
        changed_.clear();
        cleared_ = false;
        writeError_.reset();
        changedSinceBackup_ = true;
    }
    if (synced) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace sp
