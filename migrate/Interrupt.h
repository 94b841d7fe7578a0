// The request to stop a run (SIGINT), set by a signal handler and read
// between rows.
#pragma once

namespace velmora::migrate {

// Installs a SIGINT handler that records the request (a second SIGINT ends
// the process at once, the default action).
void CatchInterrupt();
bool InterruptRequested();
// Records a request as the handler would (for tests).
void RequestInterrupt();
void ClearInterrupt();

}  // namespace velmora::migrate
