#include "app/SaveCommand.h"

#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace sp {
namespace {

using namespace std::string_literals;

class SaveCommandTest : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return RunSaveCommand(args, file, out, err);
    }

    TempDir dir{"save-command"};
    std::filesystem::path file = dir / "save" / "save.db";
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SaveCommandTest, SetValuesAreListedAndSaved) {
    ASSERT_EQ(Run({"set", "--int", "Grade", "-12"}), 0) << err.str();
    ASSERT_EQ(Run({"set", "--float", "CATCH_TIME", "7199.5"}), 0) << err.str();
    ASSERT_EQ(Run({"set", "--text", "Gold", "12345678901234.5"}), 0) << err.str();
    ASSERT_EQ(Run({"set", "--float", "RewardEarn", "0.1"}), 0) << err.str();

    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out.str(),
              "CATCH_TIME\tfloat\t7199.5\n"
              "Gold\ttext\t12345678901234.5\n"
              "Grade\tint\t-12\n"
              "RewardEarn\tfloat\t0.1\n");
    EXPECT_EQ(Run({"get", "Grade"}), 0);
    EXPECT_EQ(out.str(), "-12\n");

    std::string error;
    const auto store = SqliteStore::Open(file, &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Get("RewardEarn"), StoreValue(0.1f));
    EXPECT_EQ(store->Get("Gold"), StoreValue("12345678901234.5"s));
}

TEST_F(SaveCommandTest, DeleteAllEmptiesTheSave) {
    ASSERT_EQ(Run({"set", "--int", "Grade", "3"}), 0);
    EXPECT_EQ(Run({"delete-all"}), 0);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(SaveCommandTest, BadCommandsGiveOneLineAndChangeNothing) {
    ASSERT_EQ(Run({"set", "--int", "Grade", "3"}), 0);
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
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out.str(), "Grade\tint\t3\n");
}

TEST_F(SaveCommandTest, UnopenableSaveIsAOneLineError) {
    std::filesystem::create_directories(file);  // a directory where the file should be
    EXPECT_EQ(Run({"list"}), 1);
    const std::string message = err.str();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

}  // namespace
}  // namespace sp
