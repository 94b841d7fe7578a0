#include "converter/platform/Interrupts.h"

#include <csignal>

namespace velmora {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void recordSignal(int signal) {
  if (received == 0) received = signal;
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read of the terminal returns
  sigaction(signal, &action, nullptr);
}

}  // namespace

void DeferInterrupts() {
  setHandler(SIGINT, recordSignal);
  setHandler(SIGTERM, recordSignal);
}

int InterruptSignal() { return received; }

void EndDeferringInterrupts() {
  setHandler(SIGINT, SIG_DFL);
  setHandler(SIGTERM, SIG_DFL);
}

}  // namespace velmora
