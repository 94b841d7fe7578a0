/*
 * Keeps one flag that a SIGINT handler raises and the run polls.
 */
#include "migrate/Interrupt.h"

#include <csignal>

namespace velmora::migrate {

namespace {

// volatile std::sig_atomic_t is a type a signal handler may write.
volatile std::sig_atomic_t requested = 0;

extern "C" void OnInterrupt(int) {
  requested = 1;
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void CatchInterrupt() { std::signal(SIGINT, OnInterrupt); }
bool InterruptRequested() { return requested != 0; }
void RequestInterrupt() { requested = 1; }
void ClearInterrupt() { requested = 0; }

}  // namespace velmora::migrate
