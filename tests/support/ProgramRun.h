#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace sp {

// What one run of the real program printed and how it ended.
struct ProgramOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadWholeFile(const std::filesystem::path& path);

// Runs the real program the way a player or a support script does. Every run gets private data,
// configuration and state folders, so tests never touch the developer's own save or settings.
class ProgramRunTest : public ::testing::Test {
protected:
    explicit ProgramRunTest(const char* name = "program") : temp(name) {}

    // Starts the program in a child process with its output in files; `environment` is put before
    // the command ("SDL_VIDEODRIVER=offscreen"), `prepare` runs in the child just before it.
    pid_t Start(const std::string& arguments, const std::string& environment = "",
                const std::function<void()>& prepare = {}) const;
    ProgramOutcome Finish(pid_t child) const;
    ProgramOutcome Run(const std::string& arguments, const std::function<void()>& prepare = {}) const {
        return Finish(Start(arguments, "", prepare));
    }

    TempDir temp;
    const std::filesystem::path& dir = temp.Path();
};

}  // namespace sp
