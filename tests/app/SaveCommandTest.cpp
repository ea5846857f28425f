/*
 * Hands argument lists straight to RunSaveCommand inside the test process and checks the returned
 * status, the two output streams and the save file. Commands in one test share a file in a
 * temporary directory, so what one writes the next one reads. Several tests open that file with
 * SqliteStore as well, which checks the stored type and value without relying on what the command
 * prints. Status 0 means done, 2 a refused command and 1 a save that cannot be opened.
 */
#include "app/SaveCommand.h"

#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace sp {
namespace {

using namespace std::string_literals;

class SaveCommandTest : public ::testing::Test {
protected:
    // Empties both streams first, so out and err hold the text of the latest command alone. Checks
    // on a command's output have to come before the next Run.
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunSaveCommand(args, file, out, err);
    }

    TempDir dir{"save-command"};
    // Built from dir, so it must be declared after it. The save folder does not exist at first,
    // and the first set has to create it.
    std::filesystem::path file = dir / "save" / "save.db";
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SaveCommandTest, SetValuesAreListedAndSaved) {
    ASSERT_EQ(Run({"set", "--int", "Grade", "12"}), 0) << err.str();
    ASSERT_EQ(Run({"set", "--float", "CATCH_TIME", "7199.5"}), 0) << err.str();
    ASSERT_EQ(Run({"set", "--text", "Gold", "12345678901234.5"}), 0) << err.str();
    ASSERT_EQ(Run({"set", "--float", "RewardEarn", "0.1"}), 0) << err.str();

    EXPECT_EQ(Run({"list"}), 0);
    // The values were set in another order, so this also shows that the list is sorted by key. 0.1
    // has to print as typed and not with the extra digits of its nearest float.
    EXPECT_EQ(out.str(),
              "CATCH_TIME\tfloat\t7199.5\n"
              "Gold\ttext\t12345678901234.5\n"
              "Grade\tint\t12\n"
              "RewardEarn\tfloat\t0.1\n");
    EXPECT_EQ(Run({"get", "Grade"}), 0);
    EXPECT_EQ(out.str(), "12\n");

    std::string error;
    const auto store = SqliteStore::Open(file, &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Get("RewardEarn"), StoreValue(0.1f));
    // Kept as text, the amount holds on to digits that a 32-bit float would round away.
    EXPECT_EQ(store->Get("Gold"), StoreValue("12345678901234.5"s));
}

TEST_F(SaveCommandTest, SetChecksTheKeyAgainstTheGamesKeyTable) {
    struct Case {
        std::vector<std::string> args;
        // What the key holds afterwards; nothing when the edit is refused with status 2.
        std::optional<StoreValue> stored;
        // A part of the refusal's line.
        const char* reason = "";
    };
    // Without a type flag the key's own type is used, so 5000 for Gold is stored as text and 59.5
    // for RewardEarn as a float. --force lifts the checks on type and range, but a key the game
    // does not know still needs a type flag, because there is nothing to take it from.
    const Case cases[] = {
        {{"set", "--float", "Gold", "5000"}, std::nullopt, "Gold is a number stored as text: write it with --text"},
        {{"set", "Gold", "5000"}, StoreValue("5000"s)},
        {{"set", "--text", "Gold", "5000.5"}, StoreValue("5000.5"s)},
        {{"set", "--text", "Gold", "lots"}, std::nullopt, "must be a number"},
        {{"set", "Gold", "inf"}, std::nullopt, "finite"},
        {{"set", "Gold", "-1"}, std::nullopt, "0 or more"},
        {{"set", "--force", "--float", "Gold", "5000"}, StoreValue(5000.0f)},
        {{"set", "--int", "Seat_Data_Level0", "-4"}, std::nullopt, "Seat_Data_Level0 must be 0 to 79, not -4"},
        {{"set", "--force", "--int", "Seat_Data_Level0", "-4"}, StoreValue(std::int32_t{-4})},
        {{"set", "--int", "--force", "Price_Level6", "81"}, StoreValue(std::int32_t{81})},
        {{"set", "Seat_Data_Level6", "79"}, StoreValue(std::int32_t{79})},
        {{"set", "Price_Level7", "1"}, std::nullopt, "no key \"Price_Level7\""},
        {{"set", "--force", "--int", "Probe", "5"}, StoreValue(std::int32_t{5})},
        {{"set", "--force", "Probe", "5"}, std::nullopt, "give --int, --float or --text"},
        {{"set", "--float", "RewardEarn", "inf"}, std::nullopt, "finite"},
        {{"set", "RewardEarn", "1e9"}, std::nullopt, "-1 to 1200"},
        {{"set", "RewardEarn", "59.5"}, StoreValue(59.5f)},
        {{"set", "--int", "RewardEarn", "60"}, std::nullopt, "RewardEarn is a float"},
        {{"set", "OpenMusic", "2"}, std::nullopt, "bool"},
        {{"set", "OpenMusic", "0"}, StoreValue(std::int32_t{0})},
        {{"set", "Last_Save_Time", "-1"}, std::nullopt, "0 or more"},
        {{"set", "Last_Save_Time", "soon"}, std::nullopt, "whole number"},
        {{"set", "lastSignDateKey", "yesterday"}, std::nullopt, "date"},
        {{"set", "lastSignDateKey", "2026-03-02T10:00:00"}, StoreValue("2026-03-02T10:00:00"s)},
        {{"set", "--int", "--float", "Grade", "1"}, std::nullopt, "--float"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& arg : c.args) joined += "[" + arg + "]";
        // Starts each case from an empty save, so a key found afterwards can only come from this
        // edit.
        ASSERT_EQ(Run({"delete-all"}), 0);
        const int status = Run(c.args);
        // The key is the last argument but one in each row above; a new row has to keep to that.
        const std::string& key = c.args[c.args.size() - 2];
        const auto store = SqliteStore::Open(file, nullptr);
        ASSERT_NE(store, nullptr);
        if (c.stored) {
            EXPECT_EQ(status, 0) << joined << ": " << err.str();
            // Compares the type along with the value, so a 5 stored as a float would not pass for
            // an integer 5.
            EXPECT_EQ(store->Get(key), c.stored) << joined;
        } else {
            EXPECT_EQ(status, 2) << joined;
            EXPECT_FALSE(store->Has(key)) << joined;
            EXPECT_NE(err.str().find(c.reason), std::string::npos) << joined << ": " << err.str();
        }
    }
}

TEST_F(SaveCommandTest, DeleteAllEmptiesTheSave) {
    ASSERT_EQ(Run({"set", "--int", "Grade", "3"}), 0);
    EXPECT_EQ(Run({"delete-all"}), 0);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(SaveCommandTest, BadCommandsGiveOneLineAndChangeNothing) {
    ASSERT_EQ(Run({"set", "--int", "Grade", "3"}), 0);
    // Among the bad numbers, 2147483648 is one more than a 32-bit integer holds and 1e40 is beyond
    // the largest float, about 3.4e38. In the last row the type flag comes after the key, where it
    // is not accepted.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"get"},
        {"get", "NoSuchKey"},
        {"get", "Grade", "extra"},
        {"list", "extra"},
        {"set", "--int", "Grade"},
        {"set", "--int", "Grade", "5x"},
        {"set", "--int", "Grade", " 5"},
        {"set", "--int", "Grade", "2147483648"},
        {"set", "--int", "Grade", ""},
        {"set", "--float", "Grade", "abc"},
        {"set", "--float", "Grade", "1e40"},
        {"set", "--bool", "Grade", "1"},
        {"set", "Grade", "--int", "1"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& arg : args) joined += "[" + arg + "]";
        EXPECT_EQ(Run(args), 2) << joined;
        EXPECT_EQ(out.str(), "") << joined;
        const std::string message = err.str();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << joined << ": " << message;
    }
    // The value set at the start is still there, so none of the refused commands changed it or
    // added a key.
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out.str(), "Grade\tint\t3\n");
}

TEST_F(SaveCommandTest, UnopenableSaveIsAOneLineError) {
    std::filesystem::create_directories(file);  // a directory where the file should be
    // Status 1 and not 2, as the command is correct and the failure lies with the file, which the
    // message has to name.
    EXPECT_EQ(Run({"list"}), 1);
    const std::string message = err.str();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

}  // namespace
}  // namespace sp
