/*
 * Reads and edits a save file from command-line words. RunSaveCommand checks the subcommand and
 * the shape of its arguments first, so a malformed command returns before the file is opened. For
 * set, ParseSet turns the words into a SetRequest, taking the kind and the value check from the
 * key table, and the request is written once the store is open. restore goes through RunRestore
 * and returns without the flush and error check that end the other subcommands. Answers go to out,
 * failures to err, and the return value serves as the exit code.
 */
#include "app/SaveCommand.h"

#include "core/SaveKeys.h"
#include "platform/store/SqliteStore.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <ostream>
#include <variant>

namespace sp {

namespace {

// Opening and writing failures share the value 1, so a script can tell file trouble from a usage
// error, but only the message tells the first two apart.
constexpr int FAILED_TO_OPEN = 1;
constexpr int FAILED_TO_WRITE = 1;
constexpr int USAGE_ERROR = 2;

// The generic lambda is instantiated for every alternative of StoreValue, so a kind added to the
// variant must be formattable by fmt for this to compile.
std::string ValueText(const StoreValue& value) {
    // fmt prints a float as the shortest text that reads back to the same float.
    return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

// Succeeds only if the number uses up the whole text. "5x" stops at the x, so ptr is not end and
// the result is false, although *result is already 5; callers must ignore it on failure. Empty
// text, a leading space or a leading plus sign also fail, and a number out of range sets ec.
template <typename T>
bool ParseWhole(const std::string& text, T* result) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *result);
    return ec == std::errc() && ptr == end;
}

constexpr const char* SET_USAGE = "save set: expected [--force] [--int|--float|--text] KEY VALUE";

// The stored kind a kind flag names, or nothing for another word.
std::optional<std::size_t> KindOfFlag(const std::string& flag) {
    // A value of each type is built just to ask for its index, so the flags follow the order of
    // the variant's types instead of repeating index numbers.
    if (flag == "--int") return StoreValue(std::in_place_type<std::int32_t>).index();
    if (flag == "--float") return StoreValue(std::in_place_type<float>).index();
    if (flag == "--text") return StoreValue(std::in_place_type<std::string>).index();
    return std::nullopt;
}

// The reverse of KindOfFlag, for error messages; a kind that is neither int nor float is reported
// as --text.
const char* FlagOfKind(std::size_t kind) {
    if (kind == StoreValue(std::in_place_type<std::int32_t>).index()) return "--int";
    if (kind == StoreValue(std::in_place_type<float>).index()) return "--float";
    return "--text";
}

// Builds a value of the stored kind from its text, or says in one line why it cannot.
bool ParseValue(std::size_t kind, const std::string& text, StoreValue* value, std::string* error) {
    if (kind == StoreValue(std::in_place_type<std::int32_t>).index()) {
        std::int32_t number = 0;
        if (!ParseWhole(text, &number)) {
            *error = fmt::format("save set: \"{}\" is not a 32-bit integer", text);
            return false;
        }
        *value = number;
    } else if (kind == StoreValue(std::in_place_type<float>).index()) {
        // from_chars also reads "inf" and "nan", so these pass here. An objection to them has to
        // come from SaveKeys::Problem in ParseSet, which --force skips.
        float number = 0;
        if (!ParseWhole(text, &number)) {
            *error = fmt::format("save set: \"{}\" is not a 32-bit float", text);
            return false;
        }
        *value = number;
    } else {
        *value = text;
    }
    return true;
}

struct SetRequest {
    std::string key;
    StoreValue value;
};

// `set [--force] [--int|--float|--text] KEY VALUE`. A key of the game's key table takes its own
// kind when no flag names one; a kind other than the key's, a key the game does not keep, or a
// value the game would repair at its next start is refused unless --force is given, which lets
// support and tests write a damaged save on purpose.
bool ParseSet(const std::vector<std::string>& args, SetRequest* request, std::string* error) {
    bool force = false;
    std::optional<std::size_t> flagKind;
    // args[0] is "set" itself, so flags start at 1. The loop ends at the first word without a
    // leading "--", which is the key; a value such as -5, or even one starting with "--", is
    // therefore not read as a flag.
    std::size_t next = 1;
    for (; next < args.size() && args[next].rfind("--", 0) == 0; ++next) {
        if (args[next] == "--force") {
            force = true;
        } else if (const auto kind = KindOfFlag(args[next]); kind && !flagKind) {
            // Only the first kind flag gets here. A second one, even the same, falls to the error
            // below, while a repeated --force changes nothing.
            flagKind = kind;
        } else {
            *error = fmt::format("save set: unexpected \"{}\" (use --force and one of --int, --float or --text)",
                                 args[next]);
            return false;
        }
    }
    // Exactly two words must follow the flags. In "set --force Gold 5" next is 2 and the size is
    // 4, which fits; a fifth word would be args[next + 2], the one named in the error below.
    if (args.size() < next + 2) {
        *error = SET_USAGE;
        return false;
    }
    if (args.size() > next + 2) {
        *error = fmt::format("save set: unexpected argument \"{}\"", args[next + 2]);
        return false;
    }
    request->key = args[next];
    const std::string& text = args[next + 1];
    const SaveKeyRule* rule = SaveKeys::Find(request->key);
    if (!rule && !force) {
        *error = fmt::format("save set: the game keeps no key \"{}\" (--force writes it anyway)", request->key);
        return false;
    }
    if (!rule && !flagKind) {
        *error = fmt::format("save set: \"{}\" is not a key of the game: give --int, --float or --text", request->key);
        return false;
    }
    // The two refusals above leave at least a rule or a flag, even under --force, so rule is
    // dereferenced only when it is not null. A flag wins over the key's own kind.
    const std::size_t kind = flagKind ? *flagKind : SaveKeys::StoredKind(rule->type);
    if (rule && !force && kind != SaveKeys::StoredKind(rule->type)) {
        *error = fmt::format("save set: {} is a {}: write it with {} (or give --force)", request->key,
                             SaveKeys::TypeName(rule->type), FlagOfKind(SaveKeys::StoredKind(rule->type)));
        return false;
    }
    if (!ParseValue(kind, text, &request->value, error)) return false;
    // Without --force the value has the key's own kind by now, because a different one was refused
    // above, so Problem gets a value of the kind its rule expects.
    if (rule && !force) {
        if (const auto problem = SaveKeys::Problem(*rule, request->value)) {
            *error = fmt::format("save set: {} {}; the game would repair it (--force writes it anyway)", request->key,
                                 *problem);
            return false;
        }
    }
    return true;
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
                // A key the backup lacks is skipped, not left blank, so columns can shift; that is
                // why each value is printed with its key name.
                if (const auto it = backup.values.find(key); it != backup.values.end())
                    out << '\t' << key << ' ' << ValueText(it->second);
            }
            out << '\n';
        }
        return 0;
    }
    std::string error;
    // stoi cannot throw here, because RunSaveCommand has already parsed the same word strictly and
    // limited it to 1 to BACKUP_COUNT.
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
    // The word count includes the subcommand: "get Gold" is 2. restore is given its own size so
    // that the general count checks let it through, as it has separate ones below; set does not
    // use this number, since ParseSet counts its words.
    const std::size_t expected = command == "get" ? 2 : command == "restore" ? args.size() : 1;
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
    // Check the value before touching the file, so a typo changes nothing.
    SetRequest request;
    if (command == "set") {
        std::string error;
        if (!ParseSet(args, &request, &error)) return usage(error);
    } else {
        if (args.size() < expected) return usage(fmt::format("save {}: missing KEY", command));
        if (args.size() > expected)
            return usage(fmt::format("save {}: unexpected argument \"{}\"", command, args[expected]));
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
    // RestoreBackup reports its own failure, so this path does not need the Flush and WriteError
    // steps below.
    if (command == "restore") return RunRestore(*store, args, out, err);
    if (command == "list") {
        for (const auto& [key, entry] : store->Entries()) {
            out << key << '\t' << StoreKindName(entry) << '\t' << ValueText(entry) << '\n';
        }
    } else if (command == "get") {
        const auto entry = store->Get(args[1]);
        // A missing key can be found only after opening, yet it returns the usage code 2, not 1.
        if (!entry) return usage(fmt::format("save get: no key \"{}\" in {}", args[1], savePath.string()));
        out << ValueText(*entry) << '\n';
    } else if (command == "set") {
        store->Set(request.key, std::move(request.value));
    } else {
        store->DeleteAll();
    }
    // Set and DeleteAll give no result here, so a failed write is learned only from WriteError,
    // asked after Flush to cover anything still waiting to be written.
    store->Flush();
    if (const auto writeError = store->WriteError()) {
        err << "save: cannot write " << savePath.string() << ": " << *writeError << '\n';
        return FAILED_TO_WRITE;
    }
    return 0;
}

}  // namespace sp
