#include "platform/store/SqliteStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

namespace sp {

namespace {

// Values of the kind column.
constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;
constexpr int KIND_TEXT = 2;

constexpr int BUSY_TIMEOUT_MS = 1000;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsSuccess(int rc) { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }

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
        const double stored = sqlite3_column_double(row, 2);
        const auto value = static_cast<float>(stored);
        if (static_cast<double>(value) != stored) return std::nullopt;  // not a float we wrote
        return value;
    }
    if (kind == KIND_FLOAT && type == SQLITE_INTEGER) {
        // A NaN, kept as its bit pattern.
        const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isnan(value)) return std::nullopt;
        return value;
    }
    if (kind == KIND_TEXT && type == SQLITE_TEXT) {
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

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames a damaged save (and its journal files, which belong to it) to a name not yet taken.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path* moved, std::string* error) {
    const std::string base = file.string() + ".damaged-" + TimeStamp();
    std::filesystem::path target = base;
    for (int n = 1; Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm")); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        *error = fmt::format("cannot move the damaged save file {} aside to {}: {}", file.string(), target.string(),
                             ec.message());
        return false;
    }
    // A stale write-ahead log next to a fresh database must never be replayed into it.
    for (const std::string_view suffix : {"-wal", "-shm"}) {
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

SqliteStore::~SqliteStore() {
    if (open_) Flush();
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, deleteAll_}) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file, std::string* error) {
    auto fail = [error](std::string message) -> std::unique_ptr<SqliteStore> {
        if (error != nullptr) *error = std::move(message);
        return nullptr;
    };
    const auto directory = file.parent_path();
    if (!directory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(directory, ec);
        if (ec) return fail(fmt::format("cannot create the save directory {}: {}", directory.string(), ec.message()));
    }
    std::string reason;
    bool damaged = false;
    if (auto store = OpenOnce(file, &reason, &damaged)) return store;
    if (!damaged) return fail(reason);

    std::filesystem::path moved;
    std::string moveError;
    if (!MoveAside(file, &moved, &moveError)) return fail(moveError);
    Log::Error("save store: the save file {} is damaged ({}); moved it aside to {} and starting a fresh store",
               file.string(), reason, moved.string());
    if (auto store = OpenOnce(file, &reason, &damaged)) return store;
    return fail(reason);
}

std::unique_ptr<SqliteStore> SqliteStore::OpenOnce(const std::filesystem::path& file, std::string* reason,
                                                   bool* damaged) {
    *damaged = false;
    sqlite3* db = nullptr;
    const int openRc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openRc != SQLITE_OK) {
        *reason = fmt::format("cannot open the save file {}: {}", file.string(),
                              db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(openRc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

    auto failed = [&](int rc) {
        if (IsSuccess(rc)) return false;
        *damaged = IsDamage(rc);
        *reason = fmt::format("cannot open the save file {}: {}", file.string(), sqlite3_errmsg(db));
        return true;
    };

    // Reading anything of a file that is not a database fails here, before we change it.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (verdict == nullptr || std::string_view(verdict) != "ok") {
            *damaged = true;
            *reason = fmt::format("integrity check of {} failed: {}", file.string(), verdict ? verdict : "no answer");
            sqlite3_finalize(check);
            return nullptr;
        }
    }
    sqlite3_finalize(check);
    if (failed(rc)) return nullptr;

    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                              "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, "
                              "kind INTEGER NOT NULL, value) WITHOUT ROWID"}) {
        if (failed(sqlite3_exec(db, setup, nullptr, nullptr, nullptr))) return nullptr;
    }
    if (failed(store->Prepare()) || failed(store->Load())) return nullptr;
    store->open_ = true;
    return store;
}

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

int SqliteStore::Load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM store", -1, &select, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(select);
        if (rc != SQLITE_ROW) break;
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (auto value = ReadValue(select)) {
            values_.emplace(std::move(key), std::move(*value));
        } else {
            Log::Error("save store: the value of key \"{}\" cannot be read back (kind {}, stored as {}); "
                       "treating it as absent",
                       key, sqlite3_column_int64(select, 1), ColumnTypeName(sqlite3_column_type(select, 2)));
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

void SqliteStore::Set(const std::string& key, StoreValue value) {
    values_[key] = std::move(value);
    changed_.insert(key);
}

bool SqliteStore::Has(const std::string& key) const { return values_.count(key) != 0; }

void SqliteStore::DeleteAll() {
    values_.clear();
    changed_.clear();
    cleared_ = true;
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::Entries() const {
    return {values_.begin(), values_.end()};
}

void SqliteStore::EndFrame() { Commit(false); }

void SqliteStore::Flush() {
    Commit(true);
    // Move the log into the database file and sync it, so the save is one complete file again.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        Log::Error("save store: cannot checkpoint {}: {}", file_.string(), sqlite3_errmsg(db_));
    }
}

int SqliteStore::Write(const std::string& key, const StoreValue& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, KIND_INT);
        sqlite3_bind_int(upsert_, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, KIND_FLOAT);
        // SQLite turns a NaN REAL into NULL; keep its bits instead.
        if (std::isnan(*real)) {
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

bool SqliteStore::Commit(bool synced) {
    if (!cleared_ && changed_.empty()) return true;
    if (synced) sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);

    int rc = StepOnce(begin_);
    if (rc == SQLITE_DONE && cleared_) rc = StepOnce(deleteAll_);
    for (auto it = changed_.begin(); rc == SQLITE_DONE && it != changed_.end(); ++it) {
        rc = Write(*it, values_.at(*it));
    }
    if (rc == SQLITE_DONE) rc = StepOnce(commit_);
    const bool ok = rc == SQLITE_DONE;

    if (ok) {
        if (failing_) Log::Info("save store: writing to {} works again", file_.string());
        changed_.clear();
        cleared_ = false;
        failing_ = false;
    } else {
        const std::string message = sqlite3_errmsg(db_);
        if (sqlite3_get_autocommit(db_) == 0) StepOnce(rollback_);
        if (!failing_) {
            Log::Error("save store: cannot write {} changed keys to {}: {}; keeping them to try again",
                       changed_.size(), file_.string(), message);
        }
        failing_ = true;
    }
    if (synced) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace sp
