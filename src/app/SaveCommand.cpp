#include "app/SaveCommand.h"

#include "platform/store/SqliteStore.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <charconv>
#include <ostream>
#include <variant>

namespace sp {

namespace {

constexpr int FAILED_TO_OPEN = 1;
constexpr int FAILED_TO_WRITE = 1;
constexpr int USAGE_ERROR = 2;

std::string ValueText(const StoreValue& value) {
    // fmt prints a float as the shortest text that reads back to the same float.
    return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

template <typename T>
bool ParseWhole(const std::string& text, T* result) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *result);
    return ec == std::errc() && ptr == end;
}

// Builds the value of `set` from its kind flag, or says in one line why it cannot.
bool ParseValue(const std::string& flag, const std::string& text, StoreValue* value, std::string* error) {
    if (flag == "--text") {
        *value = text;
        return true;
    }
    if (flag == "--int") {
        std::int32_t number = 0;
        if (!ParseWhole(text, &number)) {
            *error = fmt::format("save set: \"{}\" is not a 32-bit integer", text);
            return false;
        }
        *value = number;
        return true;
    }
    if (flag == "--float") {
        float number = 0;
        if (!ParseWhole(text, &number)) {
            *error = fmt::format("save set: \"{}\" is not a 32-bit float", text);
            return false;
        }
        *value = number;
        return true;
    }
    *error = fmt::format("save set: unknown kind \"{}\" (use --int, --float or --text)", flag);
    return false;
}

// The keys a backup is recognised by in the list.
constexpr const char* BACKUP_SUMMARY_KEYS[] = {"Grade", "Gold", "Map_Index"};

// `restore` lists the backups; `restore N` puts backup N in the save's place.
int RunRestore(SqliteStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1) {
        const auto backups = store.Backups();
        if (backups.empty()) out << "no backups beside " << store.File().string() << '\n';
        for (const auto& backup : backups) {
            out << backup.number << '\t' << fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", fmt::gmtime(std::chrono::system_clock::to_time_t(backup.written)));
            if (!backup.readable) out << "\tunreadable";
            for (const char* key : BACKUP_SUMMARY_KEYS) {
                if (const auto it = backup.values.find(key); it != backup.values.end())
                    out << '\t' << key << ' ' << ValueText(it->second);
            }
            out << '\n';
        }
        return 0;
    }
    std::string error;
    if (!store.RestoreBackup(std::stoi(args[1]), &error)) {
        err << "save restore: " << error << '\n';
        return FAILED_TO_WRITE;
    }
    out << "restored backup " << args[1] << " into " << store.File().string() << '\n';
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& savePath, std::ostream& out,
                   std::ostream& err) {
    auto usage = [&err](const std::string& line) {
        err << line << '\n';
        return USAGE_ERROR;
    };
    if (args.empty()) return usage("save: missing subcommand (list, get, set, delete-all, restore)");
    const std::string& command = args[0];
    const std::size_t expected = command == "get" ? 2 : command == "set" ? 4 : command == "restore" ? args.size() : 1;
    if (command != "list" && command != "get" && command != "set" && command != "delete-all" && command != "restore") {
        return usage(fmt::format("save: unknown subcommand \"{}\" (list, get, set, delete-all, restore)", command));
    }
    if (command == "restore" && args.size() > 2) return usage(fmt::format("save restore: unexpected argument \"{}\"", args[2]));
    if (command == "restore" && args.size() == 2) {
        int number = 0;
        if (!ParseWhole(args[1], &number) || number < 1 || number > SqliteStore::BACKUP_COUNT) {
            return usage(fmt::format("save restore: \"{}\" is not a backup number (1 to {})", args[1],
                                     SqliteStore::BACKUP_COUNT));
        }
    }
    if (args.size() < expected) {
        return usage(command == "set" ? "save set: expected (--int|--float|--text) KEY VALUE"
                                      : fmt::format("save {}: missing KEY", command));
    }
    if (args.size() > expected) return usage(fmt::format("save {}: unexpected argument \"{}\"", command, args[expected]));

    // Check the value before touching the file, so a typo changes nothing.
    StoreValue value;
    if (command == "set") {
        std::string error;
        if (!ParseValue(args[1], args[3], &value, &error)) return usage(error);
    }

    std::string error;
    SqliteStore::OpenFailure failure = SqliteStore::OpenFailure::None;
    const auto store = SqliteStore::Open(savePath, &error, &failure);
    if (!store) {
        if (failure == SqliteStore::OpenFailure::InUse) {
            err << "save: the save " << savePath.string() << " is in use by a running game; close the game first\n";
        } else {
            err << "save: " << error << '\n';
        }
        return FAILED_TO_OPEN;
    }
    if (command == "restore") return RunRestore(*store, args, out, err);
    if (command == "list") {
        for (const auto& [key, entry] : store->Entries()) {
            out << key << '\t' << StoreKindName(entry) << '\t' << ValueText(entry) << '\n';
        }
    } else if (command == "get") {
        const auto entry = store->Get(args[1]);
        if (!entry) return usage(fmt::format("save get: no key \"{}\" in {}", args[1], savePath.string()));
        out << ValueText(*entry) << '\n';
    } else if (command == "set") {
        store->Set(args[2], std::move(value));
    } else {
        store->DeleteAll();
    }
    store->Flush();
    if (const auto writeError = store->WriteError()) {
        err << "save: cannot write " << savePath.string() << ": " << *writeError << '\n';
        return FAILED_TO_WRITE;
    }
    return 0;
}

}  // namespace sp
