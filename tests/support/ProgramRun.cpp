/*
 * Runs the real program as a child process and collects its result. Start builds a shell command
 * that sets private folders and sends output to two files; Finish waits for the child and reads
 * them back. The file names are the same for each run in a fixture, so finish one run before
 * starting the next.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace sp {

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pid_t ProgramRunTest::Start(const std::string& arguments, const std::string& environment,
                            const std::function<void()>& prepare) const {
    // With exec the program takes the shell's place, so the returned process id is the program's
    // own.
    const std::string command = environment + " XDG_DATA_HOME='" + (dir / "data").string() + "' XDG_CONFIG_HOME='" +
                                (dir / "config").string() + "' XDG_STATE_HOME='" + (dir / "state").string() +
                                "' exec '" + SP_SPLASHPARK_EXE + "' " + arguments + " >'" +
                                (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() +
                                "' </dev/null";
    const pid_t child = fork();
    if (child == 0) {
        if (prepare) prepare();
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers the
        // child copied from the test process.
        _exit(127);
    }
    return child;
}

ProgramOutcome ProgramRunTest::Finish(pid_t child) const {
    int raw = 0;
    waitpid(child, &raw, 0);
    // A child ended by a signal has no exit code and is reported as -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(dir / "stdout.txt"),
            ReadWholeFile(dir / "stderr.txt")};
}

}  // namespace sp
