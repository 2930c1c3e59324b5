// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal, a
// closed terminal) ask the engine to end in order, as a confirmed exit does.
// The handler only records the signal; the main thread looks at it in its
// message pump, so the teardown (read marks, settings, devices, the display
// resolution) runs where it always runs. A second signal while the first is
// being handled ends the process at once, as the signal's default does.
#pragma once

namespace shiori::platform {

// Installs the handlers (once; later calls do nothing).
void InstallShutdownSignals();
// The first shutdown signal received, or 0.
int ShutdownSignal();

}  // namespace shiori::platform
