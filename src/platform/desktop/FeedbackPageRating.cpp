/*
 * Opens a web page in the player's browser by starting a separate opener program. The address is
 * checked once at construction, and that result decides both whether a dialog is offered and
 * whether a request starts anything. Each started process is remembered until it has been waited
 * for, which happens without blocking on the next request and on destruction.
 */
#include "platform/desktop/FeedbackPageRating.h"

#include "platform/config/Settings.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace sp {

namespace {

constexpr std::size_t MAX_ADDRESS_LENGTH = 2048;

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

FeedbackPageRating::FeedbackPageRating(std::string address, std::string opener)
    : address_(std::move(address)), opener_(std::move(opener)), valid_(IsWebAddress(address_)) {
    if (!address_.empty() && !valid_)
        Log::Warning("feedback page \"{}\" is not an http(s) address; rating opens nothing", address_);
}

FeedbackPageRating::~FeedbackPageRating() { ReapFinished(); }

std::unique_ptr<FeedbackPageRating> FeedbackPageRating::FromSettings() {
    return std::make_unique<FeedbackPageRating>(Settings::Has(ADDRESS_KEY) ? Settings::Text(ADDRESS_KEY) : std::string{});
}

bool FeedbackPageRating::IsWebAddress(std::string_view address) {
    if (address.size() > MAX_ADDRESS_LENGTH) return false;
    std::string_view rest;
    if (StartsWithNoCase(address, "https://")) rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://")) rest = address.substr(7);
    else return false;
    const bool printable = std::all_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
    });
    if (!printable) return false;
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

void FeedbackPageRating::RequestRating() {
    ReapFinished();
    if (!valid_) {
        Log::Info("no feedback page is set; rating opens nothing");
        return;
    }
    std::vector<std::string> args = Arguments();
    std::vector<char*> argv;
    // The pointers refer into args, which must stay alive and unchanged until the spawn returns;
    // the list has to end with a null pointer.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Error("cannot start {} to open the feedback page: {}", opener_, std::strerror(error));
        return;
    }
    running_.push_back(pid);
    Log::Info("opening the feedback page {}", address_);
}

void FeedbackPageRating::ReapFinished() {
    // With WNOHANG, waitpid gives 0 while the child still runs, so that entry stays. A finished
    // child, or one that can no longer be waited for, is dropped.
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

std::vector<int> FeedbackPageRating::WaitForOpeners() {
    std::vector<int> codes;
    for (pid_t pid : running_) {
        int status = 0;
        pid_t done = 0;
        // A signal can interrupt the wait, which is then repeated. An opener that did not exit
        // normally is reported as -1.
        do done = waitpid(pid, &status, 0);
        while (done < 0 && errno == EINTR);
        codes.push_back(done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    running_.clear();
    return codes;
}

}  // namespace sp
