/*
 * Runs the SQLite store against real files in temporary directories and checks what survives
 * reopening, a killed process, refused writes and damage. Tests commonly write through one store,
 * close it by scope or reset because a second open of the same file is refused, and then read back
 * through a new store, a raw SQLite connection or the file's bytes. Child processes are used where
 * a test needs a sudden end or a file size limit that must not touch the test runner. The later
 * tests make backups by repeated flush and backup, and the last one counts heap allocations during
 * frames.
 */
#include "platform/store/SqliteStore.h"

#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"
#include "support/HeapCount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace sp {
namespace {

using namespace std::string_literals;

// Uses EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. A failed
// open is recorded with the store's own message and null is returned.
std::unique_ptr<SqliteStore> OpenOrFail(const std::filesystem::path& file) {
    std::string error;
    auto store = SqliteStore::Open(file, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Equality that tells -0.0f from 0.0f and compares NaNs by their bits.
bool SameBits(const StoreValue& a, const StoreValue& b) {
    // The kinds must match first: std::get<float> on b would throw if b held another kind.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on the file through a second connection, as another tool would.
void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // The message stays null when the SQL succeeds, and sqlite3_free accepts null.
    sqlite3_free(message);
    sqlite3_close(db);
}

// Counts rows through its own connection, so it sees only what was committed to the file. A
// missing table gives -1 and not 0, so it cannot pass for an empty store.
int RawCount(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM store", -1, &statement, nullptr);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

TEST(SqliteStoreTest, ValuesSurviveReopeningBitForBit) {
    TempDir dir("store-reopen");
    const auto file = dir / "save.db";
    // Edge values of each kind: the integer limits, floats that a detour through decimal text
    // could change, and text with quotes, SQL and a zero byte. The s suffix keeps the literal's
    // full length, so "a\0b" is three characters and is not cut at the zero.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"float.tenth", 0.1f},
        {"float.negzero", -0.0f},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.inf", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::bit_cast<float>(0x7fc01234u)},
        {"text.empty", ""s},
        {"text.unicode", "水上乐园 \t\"'; DROP TABLE store; --"s},
        {"text.nul", "a\0b"s},
    };
    {
        auto store = OpenOrFail(file);
        for (const auto& [key, value] : cases) store->Set(key, value);
        // The same key is written as a number and then as text, so the later write must replace
        // the kind as well as the value.
        store->Set("changed.kind", 5);
        store->Set("changed.kind", "five"s);
        store->EndFrame();
    }
    auto store = OpenOrFail(file);
    for (const auto& [key, value] : cases) {
        const auto read = store->Get(key);
        ASSERT_TRUE(read.has_value()) << key;
        EXPECT_TRUE(SameBits(*read, value)) << key;
    }
    EXPECT_EQ(store->Get("changed.kind"), StoreValue("five"s));
}

TEST(SqliteStoreTest, EntriesAreSortedByKey) {
    TempDir dir("store-entries");
    auto store = OpenOrFail(dir / "save.db");
    store->Set("b", 2);
    store->Set("a", 1);
    store->Set("c", "3"s);
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_EQ(entries[1].first, "b");
    EXPECT_EQ(entries[2], (std::pair<std::string, StoreValue>{"c", "3"s}));
}

TEST(SqliteStoreTest, EntriesOfManyKeysAreSortedByKeyBytesBeforeAndAfterReopening) {
    // Upper case before lower, a prefix before its longer keys, digits as text ("Z10" before "Z9").
    const std::vector<std::string> written = {"ab", "Z9", "a", "B", "Z10", "a.b", "Gold", "GoldCache2", "Gold1", "_"};
    // std::string compares characters as unsigned bytes with no locale, which is the order the
    // store has to give.
    std::vector<std::string> sorted = written;
    std::sort(sorted.begin(), sorted.end());
    TempDir dir("store-entries-many");
    const auto file = dir / "save.db";
    const auto keysOf = [](const KeyValueStore& store) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : store.Entries()) keys.push_back(key);
        return keys;
    };
    {
        auto store = OpenOrFail(file);
        for (std::size_t i = 0; i < written.size(); ++i) store->Set(written[i], static_cast<std::int32_t>(i));
        // Checked before any EndFrame, so the listing must include keys that were only just set.
        // The test never commits them itself; closing the store at the end of this scope has to do
        // it.
        EXPECT_EQ(keysOf(*store), sorted);
    }
    auto reopened = OpenOrFail(file);
    EXPECT_EQ(keysOf(*reopened), sorted);
    EXPECT_EQ(reopened->Get("Z9"), StoreValue(std::int32_t{1}));
}

// Appends to the name as text: save.db with "-wal" becomes save.db-wal, where the / operator would
// add a path component.
std::filesystem::path WithSuffixForTest(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // _exit keeps the child from going on into the rest of the test program and from flushing
    // output buffers copied from the parent. Objects local to `body` are still destroyed when it
    // returns, so a body that must not close its store has to call _exit itself.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SqliteStoreTest, ChangesReachTheFileAtTheEndOfTheFrame) {
    // The child ends without closing the store, as a killed game does; the file says what it kept.
    for (const bool endFrame : {false, true}) {
        TempDir dir("store-frame");
        const auto file = dir / "save.db";
        ASSERT_EQ(InChild([&] {
                      std::string error;
                      auto store = SqliteStore::Open(file, &error);
                      if (!store) return 3;
                      store->Set("Gold", "10"s);
                      store->Set("Grade", 1);
                      if (endFrame) store->EndFrame();
                      // Leaves without returning, since a return would destroy the store, and
                      // closing it could write the pending keys.
                      _exit(0);
                  }),
                  0);
        // Without EndFrame the table exists but holds 0 rows; with it, both keys are there.
        EXPECT_EQ(RawCount(file), endFrame ? 2 : 0) << endFrame;
    }
}

TEST(SqliteStoreTest, DeleteAllThenSetKeepsOnlyTheNewKeys) {
    TempDir dir("store-delete");
    const auto file = dir / "save.db";
    {
        auto store = OpenOrFail(file);
        store->Set("old", 1);
        store->EndFrame();
        // "old" is already in the file and "new" is set after the deletion but in the same frame,
        // so the commit has to apply the two in that order.
        store->DeleteAll();
        EXPECT_FALSE(store->Has("old"));
        store->Set("new", 2);
        store->EndFrame();
    }
    auto store = OpenOrFail(file);
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (std::pair<std::string, StoreValue>{"new", 2}));
}

TEST(SqliteStoreTest, KilledProcessKeepsEveryFinishedFrame) {
    TempDir dir("store-kill");
    const auto file = dir / "save.db";
    // The parent waits until it has read frame number 199, so at least 200 frames are finished
    // before the kill.
    constexpr int FRAMES = 200;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // One key per frame, reporting each finished frame, until the parent kills us.
        close(pipeFds[0]);
        std::string error;
        auto store = SqliteStore::Open(file, &error);
        if (!store) _exit(3);
        for (int frame = 0;; ++frame) {
            store->Set("frame" + std::to_string(frame), frame);
            store->EndFrame();
            // The number is sent only after EndFrame returns, so each number the parent reads
            // stands for a finished frame.
            if (write(pipeFds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
        }
    }
    // The parent must drop its own write end: otherwise read would block for ever if the child
    // stopped early, instead of returning 0 at end of file.
    close(pipeFds[1]);
    int finished = -1;
    while (finished < FRAMES - 1) {
        ASSERT_EQ(read(pipeFds[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished))
            << "the child stopped early";
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone also makes sure its locks on the file are released before
    // the parent opens it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = OpenOrFail(file);
    // Checks up to the last number read and no further: the child may have finished more frames
    // before the signal arrived, and those are not known here.
    for (int frame = 0; frame <= finished; ++frame) {
        EXPECT_EQ(store->Get("frame" + std::to_string(frame)), StoreValue(frame)) << "frame " << frame;
    }
}

// Garbage from the first byte on.
std::string NotADatabase(const std::filesystem::path&) {
    std::string garbage;
    // Each piece has at least 16 characters, so the 512 pieces make at least 8192 bytes, above the
    // 4096 that the damage test asks for.
    for (int i = 0; i < 512; ++i) garbage += "not a database " + std::to_string(i * 7919 % 263);
    return garbage;
}

// A real save whose header is intact but whose pages after the first are overwritten.
std::string CorruptPages(const std::filesystem::path& file) {
    {
        auto store = OpenOrFail(file);
        // The values alone take 500 * 50 = 25000 bytes, so there is plenty of file past the first
        // 4096 bytes to overwrite. The scope closes the store before the bytes are read.
        for (int i = 0; i < 500; ++i) store->Set("key" + std::to_string(i), std::string(50, 'x'));
    }
    std::string bytes = ReadBytes(file);
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 % 256);
    return bytes;
}

// A healthy database of another program, or ours with a table added.
std::string ForeignDatabase(const std::filesystem::path& file, const std::string& sql) {
    // In DELETE journal mode the database stands in one file with no log beside it, so its bytes
    // alone are a full copy.
    RawExec(file, sql + "; PRAGMA journal_mode=DELETE");
    std::string bytes = ReadBytes(file);
    // Zeros are added up to 4097 bytes where needed, as the damage test requires every sample to
    // be longer than 4096.
    bytes.resize(std::max<std::size_t>(bytes.size(), 4097), '\0');
    std::filesystem::remove(file);
    return bytes;
}
// The table has the store's name but lacks the kind column, so the name alone must not be enough
// to accept the file.
std::string OtherColumns(const std::filesystem::path& file) {
    return ForeignDatabase(file, "CREATE TABLE store (key TEXT PRIMARY KEY, value)");
}
// A valid database with no store table at all, which must not be written into.
std::string OtherTable(const std::filesystem::path& file) {
    return ForeignDatabase(file, "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB)");
}
std::string ExtraTable(const std::filesystem::path& file) {
    return ForeignDatabase(file, "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                                 "WITHOUT ROWID; CREATE TABLE extra (x)");
}

TEST(SqliteStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    // Each maker returns the bytes to put at the save path. Whatever is wrong with them, the file
    // must be moved aside byte for byte, both paths must be logged, and an empty store must take
    // its place.
    for (const auto make : {NotADatabase, CorruptPages, OtherColumns, OtherTable, ExtraTable}) {
        TempDir dir("store-damaged");
        const auto file = dir / "save.db";
        const std::string damaged = make(file);
        ASSERT_GT(damaged.size(), 4096u);
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged; }

        // Created before the open, because the messages to check are logged while the store opens.
        LogCapture log;
        auto store = OpenOrFail(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Entries().empty());

        std::vector<std::filesystem::path> moved;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with("save.db.damaged-")) moved.push_back(entry.path());
        }
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), damaged);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, moved[0].string()));

        store->Set("Gold", "1"s);
        // Closed before the next open, which would otherwise be refused. Reading the key back
        // shows that the fresh store is written to the usual path.
        store.reset();
        EXPECT_EQ(OpenOrFail(file)->Get("Gold"), StoreValue("1"s));
    }
}

TEST(SqliteStoreTest, DamagedTwiceInTheSameSecondKeepsBothCopies) {
    TempDir dir("store-damaged-twice");
    const auto file = dir / "save.db";
    for (const char* garbage : {"first garbage, long enough to have a header......................................................",
                                "second garbage, long enough to have a header....................................................."}) {
        // The second round overwrites the fresh store left by the first. The rounds run back to
        // back, so a name for the copy made from the time in seconds alone could clash, and one
        // copy would be lost.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;
        LogCapture log;
        OpenOrFail(file).reset();
    }
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        copies += entry.path().filename().string().starts_with("save.db.damaged-") ? 1 : 0;
    }
    EXPECT_EQ(copies, 2);
}

TEST(SqliteStoreTest, UnreadableRowsAreLoggedAndTreatedAsAbsent) {
    TempDir dir("store-unreadable");
    const auto file = dir / "save.db";
    // Opening and closing an empty store creates the table that the raw inserts need.
    OpenOrFail(file).reset();
    // Each bad row breaks one rule. 4294967296 is 2^32, past the range of a 32-bit integer; 0.1
    // stored as a double is not exactly a float, so narrowing would change it; a text row holds a
    // blob, and kind 9 is not one of the kinds used by the other rows.
    RawExec(file,
            "INSERT INTO store VALUES ('good', 0, 7), ('intAsText', 0, 'seven'), ('intTooBig', 0, 4294967296), "
            "('doubleNotFloat', 1, 0.1), ('floatNull', 1, NULL), ('textAsBlob', 2, x'00ff'), ('badKind', 9, 1)");
    LogCapture log;
    auto store = OpenOrFail(file);
    EXPECT_EQ(store->Get("good"), StoreValue(7));
    for (const char* key : {"intAsText", "intTooBig", "doubleNotFloat", "floatNull", "textAsBlob", "badKind"}) {
        // A bad row must not stop the open or hide the good one: the key just counts as absent,
        // and the log names it in quotes.
        EXPECT_FALSE(store->Has(key)) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\""s + key + "\"")) << key;
    }
}

TEST(SqliteStoreTest, UnusablePathsGiveAOneLineError) {
    TempDir dir("store-unusable");
    std::ofstream(dir / "plain-file") << "x";
    std::filesystem::create_directories(dir / "a-directory");
    // In the first case a plain file stands where a parent directory is needed. In the second the
    // parent exists but the save path itself is a directory.
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {dir / "plain-file" / "sub" / "save.db", "cannot create the save directory"},
        {dir / "a-directory", "cannot open the save file"},
    };
    for (const auto& [path, expected] : cases) {
        std::string error;
        EXPECT_EQ(SqliteStore::Open(path, &error), nullptr) << path;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The directory must stay where it is, not be moved aside as a damaged save would be.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a-directory"));
}

// Lets the child's files grow to `bytes` at most; a write past it fails instead of killing it.
void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    // The hard limit is lowered too, and an ordinary process cannot raise it again. Call this only
    // in a child, or later tests would run under the limit.
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SqliteStoreTest, ACommitTheDiskRefusesIsKeptAndRetriedAndLosesNothing) {
    TempDir dir("store-refused");
    const auto file = dir / "save.db";
    // Exit codes tell the parent where the child stood.
    const int status = InChild([&] {
        std::string error;
        auto store = SqliteStore::Open(file, &error);
        if (!store) return 3;
        store->Set("Gold", "5"s);
        store->Flush();
        // Set after the flush, so the first value of "Gold" is in the file before writes can fail.
        LimitFileSize(256 * 1024);
        // 1 MiB cannot fit into files capped at 256 KiB, so this frame's commit must fail, and the
        // new "Gold" of the same frame has to stay pending with it.
        store->Set("big", std::string(1024 * 1024, 'x'));
        store->Set("Gold", "6"s);
        store->EndFrame();
        if (!store->WriteError()) return 4;
        // Nothing new was set, yet the error must still be reported: the refused keys are kept and
        // tried again, not dropped.
        store->EndFrame();
        if (!store->WriteError()) return 5;
        // Once the value fits again the pending keys reach the file and the error clears.
        store->Set("big", "small"s);
        store->EndFrame();
        if (store->WriteError()) return 6;
        store->Flush();
        // Ends without closing the store, so the values the parent reads must have been written by
        // EndFrame and Flush.
        _exit(0);
    });
    ASSERT_EQ(status, 0);
    auto store = OpenOrFail(file);
    EXPECT_EQ(store->Get("Gold"), StoreValue("6"s));
    EXPECT_EQ(store->Get("big"), StoreValue("small"s));
}

TEST(SqliteStoreTest, TheLogStaysSmallOverALongSessionOfFrameCommits) {
    TempDir dir("store-log-bound");
    const auto file = dir / "save.db";
    // Ten minutes of frames, one key each, on files that may not grow past 2 MiB.
    const int status = InChild([&] {
        LimitFileSize(2 * 1024 * 1024);
        std::string error;
        auto store = SqliteStore::Open(file, &error);
        if (!store) return 3;
        for (int i = 0; i < 200; ++i) store->Set("Fish_Level" + std::to_string(i), i);
        // 30 * 600 is 18000 commits. At one 4096-byte page each, a log that was never reused would
        // need about 70 MiB, far over the 2 MiB limit, and WriteError would report it.
        for (int frame = 0; frame < 30 * 600; ++frame) {
            store->Set("Last_Save_Time", std::to_string(frame));
            store->EndFrame();
            if (store->WriteError()) return 4;
        }
        store->Flush();
        return 0;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(OpenOrFail(file)->Get("Last_Save_Time"), StoreValue(std::to_string(30 * 600 - 1)));
}

TEST(SqliteStoreTest, ASecondOpenWhileTheStoreIsOpenIsRefusedAsInUse) {
    TempDir dir("store-in-use");
    const auto file = dir / "save.db";
    auto store = OpenOrFail(file);
    store->Set("Gold", "1"s);
    store->EndFrame();
    std::string error;
    // Starts as None so that InUse can only come from the refused call.
    SqliteStore::OpenFailure failure = SqliteStore::OpenFailure::None;
    EXPECT_EQ(SqliteStore::Open(file, &error, &failure), nullptr);
    EXPECT_EQ(failure, SqliteStore::OpenFailure::InUse);
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    // The refused attempt must leave the first store working: its value is still in the file, and
    // the file can be opened once this store is closed.
    store.reset();
    EXPECT_EQ(OpenOrFail(file)->Get("Gold"), StoreValue("1"s));
}

// Writes `count` generations of the key "Gold" ("1", "2", ...), each followed by a clean pause.
void PlayGenerations(const std::filesystem::path& file, int count) {
    auto store = OpenOrFail(file);
    for (int generation = 1; generation <= count; ++generation) {
        store->Set("Gold", std::to_string(generation));
        // Flushed first, so the file holds this generation before the copy is made. After three
        // generations, backups 1, 2 and 3 hold "3", "2" and "1".
        store->Flush();
        store->Backup();
    }
}

// Searches by backup number and not by position, and gives nothing when that backup or its "Gold"
// is missing.
std::optional<StoreValue> GoldIn(const std::vector<SqliteStore::BackupInfo>& backups, int number) {
    for (const auto& backup : backups)
        if (backup.number == number && backup.values.count("Gold")) return backup.values.at("Gold");
    return std::nullopt;
}

TEST(SqliteStoreTest, BackupsKeepTheLastThreePausesNewestFirst) {
    TempDir dir("store-backups");
    const auto file = dir / "save.db";
    PlayGenerations(file, 5);
    auto store = OpenOrFail(file);
    // A pause with nothing new written keeps the copies as they are.
    store->Backup();
    const auto backups = store->Backups();
    ASSERT_EQ(backups.size(), 3u);
    // After five generations backup 1 holds "5", backup 2 "4" and backup 3 "3", which is 6 minus
    // the number. The two oldest values have dropped out.
    for (int number = 1; number <= 3; ++number) {
        EXPECT_TRUE(backups[number - 1].readable) << number;
        EXPECT_EQ(GoldIn(backups, number), StoreValue(std::to_string(6 - number))) << number;
    }
    EXPECT_FALSE(std::filesystem::exists(SqliteStore::BackupFile(file, 4)));
    EXPECT_EQ(store->BackupValues("Gold").front().source, "save.db.bak1");
}

TEST(SqliteStoreTest, ADamagedSaveIsReplacedByTheNewestReadableBackup) {
    TempDir dir("store-restore-damaged");
    const auto file = dir / "save.db";
    // The backups now hold "3", "2" and "1", newest first. With backup 1 made unreadable below,
    // the store must come back with "2".
    PlayGenerations(file, 3);
    // The newest copy is damaged too: the one before it is taken.
    { std::ofstream(SqliteStore::BackupFile(file, 1), std::ios::binary | std::ios::trunc) << NotADatabase(file); }
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << NotADatabase(file); }
    LogCapture log;
    auto store = OpenOrFail(file);
    EXPECT_EQ(store->Get("Gold"), StoreValue("2"s));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "restored the backup " + SqliteStore::BackupFile(file, 2).string()));
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        keptAside += entry.path().filename().string().starts_with("save.db.damaged-") ? 1 : 0;
    // Just the save itself is set aside under this name; the damaged backup does not add a second
    // one.
    EXPECT_EQ(keptAside, 1);
}

TEST(SqliteStoreTest, AnUnreadableRowIsTakenFromTheNewestBackupThatHoldsIt) {
    TempDir dir("store-row-from-backup");
    const auto file = dir / "save.db";
    PlayGenerations(file, 2);
    // A blob in a text row cannot be read as text, but the database as a whole stays valid. So one
    // row has to be repaired, and the file is not replaced.
    RawExec(file, "UPDATE store SET value = x'00ff' WHERE key = 'Gold'");
    {
        LogCapture log;
        auto store = OpenOrFail(file);
        EXPECT_EQ(store->Get("Gold"), StoreValue("2"s));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "took it from save.db.bak1"));
    }
    // Written back: the file itself holds it readable again.
    std::filesystem::remove(SqliteStore::BackupFile(file, 1));
    std::filesystem::remove(SqliteStore::BackupFile(file, 2));
    EXPECT_EQ(OpenOrFail(file)->Get("Gold"), StoreValue("2"s));
}

TEST(SqliteStoreTest, RestoringABackupKeepsTheReplacedStore) {
    TempDir dir("store-restore");
    const auto file = dir / "save.db";
    PlayGenerations(file, 3);
    auto store = OpenOrFail(file);
    // Left uncommitted on purpose: the copy of the replaced store must still contain "4", which
    // the last line of the test checks.
    store->Set("Gold", "4"s);
    std::string error;
    ASSERT_TRUE(store->RestoreBackup(3, &error)) << error;
    EXPECT_EQ(store->Get("Gold"), StoreValue("1"s));
    // A refused restore changes nothing: "Gold" is still "1" when the file is reopened below.
    EXPECT_FALSE(store->RestoreBackup(4, &error));
    EXPECT_NE(error.find("no backup 4"), std::string::npos) << error;
    store.reset();

    EXPECT_EQ(OpenOrFail(file)->Get("Gold"), StoreValue("1"s));
    std::vector<std::filesystem::path> replaced;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with("save.db.replaced-")) replaced.push_back(entry.path());
    ASSERT_EQ(replaced.size(), 1u);
    std::filesystem::rename(replaced[0], file);
    // A log left at this path would belong to the restored store, not to the file just renamed
    // over it, and SQLite could apply it to the wrong database.
    std::filesystem::remove(WithSuffixForTest(file, "-wal"));
    EXPECT_EQ(OpenOrFail(file)->Get("Gold"), StoreValue("4"s));
}

TEST(SqliteStoreTest, ANumberRewrittenEveryFrameAsItGainsDigitsNeverReachesTheHeap) {
    // The key's first value, set up before the frames; then the amount grows to the longest form
    // a double can take, one frame at a time.
    struct FirstValue {
        const char* name;
        std::function<void(KeyValueStore&)> write;
    };
    const std::vector<FirstValue> firsts = {
        {"Set", [](KeyValueStore& s) { s.Set("Gold", "0"s); }},
        {"SetText", [](KeyValueStore& s) { s.SetText("Gold", "0"); }},
        {"SetLong", [](KeyValueStore& s) { s.Set("Gold", "1234567890123456789"s); }},
    };
    // The lengths are 1, 15, 16, 22, 24 and 1. libstdc++ keeps up to 15 characters inside the
    // string object, so the step from 15 to 16 is where a string without reserved room would
    // allocate.
    const std::vector<std::string> amounts = {"5", "123456789012345", "1234567890123456", "1.3714836000000222e+26",
                                              "-1.7976931348623157e+308", "4"};
    // Counts the allocations of a whole run of frames, covering both the write of the text and the
    // commit.
    auto frames = [&](KeyValueStore& store) {
        return HeapAllocationsDuring([&] {
            for (const std::string& amount : amounts) {
                store.SetText("Gold", amount);
                store.EndFrame();
            }
        });
    };
    for (const FirstValue& first : firsts) {
        TempDir dir("store-room");
        const auto file = dir / "save.db";
        {
            auto store = OpenOrFail(file);
            first.write(*store);
            // Commits the first value before counting, so one-time setup is not charged to the
            // frames.
            store->EndFrame();
            EXPECT_EQ(frames(*store), 0) << first.name;
            EXPECT_EQ(store->Get("Gold"), StoreValue("4"s)) << first.name;
            // Puts the first value back before the store closes, so the reopened store loads that
            // short or long text and not the "4" left by the frames.
            first.write(*store);
        }
        // Read back from the file, the text has its room too.
        auto reopened = OpenOrFail(file);
        // One write and commit before counting, so work done once after opening stays out of the
        // count.
        reopened->SetText("Gold", "6");
        reopened->EndFrame();
        EXPECT_EQ(frames(*reopened), 0) << first.name << " reopened";

        MemoryStore memory;
        first.write(memory);
        // The memory store gets no warm-up frame: its room must be there from the first write.
        EXPECT_EQ(frames(memory), 0) << first.name << " in memory";
        EXPECT_EQ(memory.Get("Gold"), StoreValue("4"s)) << first.name;
    }
}

}  // namespace
}  // namespace sp
