/*
 * Installs one handler for three signals; it stores the signal's number in a flag that the queries
 * read.
 */
#include "platform/loop/StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace sp {

namespace {
// A handler may write this type without risking a torn value.
volatile std::sig_atomic_t received = 0;

void OnStopSignal(int number) { received = number; }
}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

bool StopSignal::Requested() { return received != 0; }

int StopSignal::Number() { return received; }

}  // namespace sp
