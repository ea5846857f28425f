#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace sp {

// A fresh directory under the system temp directory, removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(std::string_view name) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("splashpark-" + std::string(name) + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace sp
