// SIGINT and SIGTERM during a conversion run: instead of ending the program
// at once (possibly in the middle of saving a report), the signal is
// recorded, and the run stops before its next layout.
#pragma once

namespace velmora {

// From now on SIGINT and SIGTERM are recorded instead of ending the program.
// A blocking read of the terminal (the login prompt) is interrupted by them.
void DeferInterrupts();

// The first signal recorded since DeferInterrupts (2 or 15), or 0.
int InterruptSignal();

// The signals end the program again, as by default; one recorded meanwhile
// stays readable through InterruptSignal.
void EndDeferringInterrupts();

}  // namespace velmora
