#include "platform/shutdown_signals.h"

#include <csignal>

namespace shiori::platform {

namespace {

volatile std::sig_atomic_t receivedSignal = 0;

constexpr int kShutdownSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Async-signal-safe: records the first signal; a second one takes the
// signal's default action (the process ends with it).
extern "C" void OnShutdownSignal(int signal) {
  if (receivedSignal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  receivedSignal = signal;
}

}  // namespace

void InstallShutdownSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action = {};
  action.sa_handler = OnShutdownSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // reads and waits go on undisturbed
  for (int signal : kShutdownSignals) sigaction(signal, &action, nullptr);
}

int ShutdownSignal() {
  return receivedSignal;
}

}  // namespace shiori::platform
