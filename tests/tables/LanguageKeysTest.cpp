// Every text the code or an interface template shows through the language table must have a row
// there. Code names a key with a string literal in RefLanguage::GetValue("..."),
// RefLanguage::GetValueParam("...", ...) or Util::SetText(control, "..."); templates name it in
// a "text" field of resources/ui/*.json.
#include "tables/D2TableMgr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace sp {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so callers see it as having no
// content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Undoes only the escapes \" and \\, so Say \"hi\" becomes Say "hi". Others, such as \n, stay as
// two characters.
std::string Unescape(const std::string& literal) {
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        // Steps over the backslash so that the next line copies the escaped character, which is
        // then not examined as the start of another escape.
        if (literal[i] == '\\' && i + 1 < literal.size() && (literal[i + 1] == '"' || literal[i + 1] == '\\')) ++i;
        out += literal[i];
    }
    return out;
}

std::set<std::string> KeysInCode(const std::string& code) {
    // Static, so the patterns are compiled once and not again for each source file. In both, the
    // group captures the literal up to its first unescaped quote. The first does not ask for a
    // closing bracket, as GetValueParam has more arguments. In the second, [^;]*? lets the control
    // argument contain calls and commas but stops the match from running into the next statement.
    static const std::regex uses[] = {
        std::regex(R"(RefLanguage::GetValue(?:Param)?\(\s*"((?:[^"\\]|\\.)*)\")"),
        std::regex(R"(Util::SetText\([^;]*?,\s*"((?:[^"\\]|\\.)*)\"\s*\))"),
    };
    std::set<std::string> keys;
    for (const auto& use : uses)
        for (auto it = std::sregex_iterator(code.begin(), code.end(), use); it != std::sregex_iterator(); ++it)
            keys.insert(Unescape((*it)[1].str()));
    return keys;
}

// Walks the whole template, since a "text" field can sit at any depth, and adds to the caller's
// set.
void KeysInTemplate(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        for (const auto& [name, value] : node.items()) {
            // An empty text shows nothing to translate, so it needs no row.
            if (name == "text" && value.is_string() && !value.get<std::string>().empty())
                keys.insert(value.get<std::string>());
            KeysInTemplate(value, keys);
        }
    } else if (node.is_array()) {
        for (const auto& child : node) KeysInTemplate(child, keys);
    }
}

TEST(LanguageKeysTest, FindsKeysInCodeAndTemplates) {
    const std::string code = R"(
        title = RefLanguage::GetValue("Max");
        Util::SetText(txtTitle, "Welcome Back!");
        Util::SetText(GetText("a"), "Say \"hi\"");
        label = RefLanguage::GetValueParam("for {0} min", 5);
        Util::SetText(txt, name);
    )";
    // The "a" passed to GetText is not a key, and the last call passes a variable, whose text
    // cannot be known from the source.
    EXPECT_EQ(KeysInCode(code), (std::set<std::string>{"Max", "Welcome Back!", "Say \"hi\"", "for {0} min"}));

    std::set<std::string> keys;
    KeysInTemplate(nlohmann::json::parse(R"({"name":"Win","children":[{"components":[{"type":"Text","text":"Yes"}]}]})"),
                   keys);
    EXPECT_EQ(keys, (std::set<std::string>{"Yes"}));
}

TEST(LanguageKeysTest, EveryKeyInUseHasARow) {
    const fs::path root = SP_SOURCE_DIR;
    std::set<std::string> rows;
    for (const auto& [firstCell, columns] :
         D2TableMgr::LoadTableByText("language", ReadFile(root / "resources/refdata/language.txt"), 2, 3))
        rows.insert(columns.at("Key"));
    // Stops here if the table could not be read, as otherwise each key in use would be reported as
    // missing.
    ASSERT_FALSE(rows.empty());

    std::map<std::string, std::string> used;  // key -> where
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        // emplace keeps the first entry, so a key used in several files is reported with the first
        // one found.
        for (const auto& key : KeysInCode(ReadFile(entry.path()))) used.emplace(key, entry.path().string());
    }
    // The iterator throws on a folder that does not exist, so a tree without templates checks the
    // code alone.
    if (fs::exists(root / "resources/ui")) {
        for (const auto& entry : fs::recursive_directory_iterator(root / "resources/ui")) {
            if (entry.path().extension() != ".json") continue;
            std::set<std::string> keys;
            KeysInTemplate(nlohmann::json::parse(ReadFile(entry.path())), keys);
            for (const auto& key : keys) used.emplace(key, entry.path().string());
        }
    }
    // EXPECT, not ASSERT, so one run lists all the missing keys.
    for (const auto& [key, where] : used) EXPECT_TRUE(rows.contains(key)) << "\"" << key << "\" used in " << where;
}

// The failure message gives the row's first cell. If the table had no CN column, at would throw
// and the test would fail that way.
TEST(LanguageKeysTest, EveryRowHasATranslation) {
    const fs::path root = SP_SOURCE_DIR;
    for (const auto& [firstCell, columns] :
         D2TableMgr::LoadTableByText("language", ReadFile(root / "resources/refdata/language.txt"), 2, 3))
        EXPECT_FALSE(columns.at("CN").empty()) << firstCell;
}

}  // namespace
}  // namespace sp
