#pragma once

#include "platform/assets/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sp::test {

// A throw-away resources folder in the temp directory, made the resources root while it lives.
class ScratchResources {
public:
    ScratchResources() : previous_(Resources::Root()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sp-resources-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
        base_ = pattern;
        root_ = base_ / "resources";
        std::filesystem::create_directories(root_);
        Resources::SetRoot(root_);
    }
    ~ScratchResources() {
        Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // A folder beside the resources folder, for files that must stay out of reach.
    std::filesystem::path Outside() const { return base_ / "outside"; }

    // Writes a file below the resources folder, making its folders.
    void Write(const std::string& relative, std::string_view text) const { WriteFile(root_ / relative, text); }
    void WriteOutside(const std::string& relative, std::string_view text) const {
        WriteFile(Outside() / relative, text);
    }

private:
    static void WriteFile(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::filesystem::path previous_;
    std::filesystem::path base_;
    std::filesystem::path root_;
};

}  // namespace sp::test
