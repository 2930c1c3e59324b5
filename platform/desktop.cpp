#include "platform/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace shiori::platform {

bool XdgDesktop::Open(const std::string& target) {
  if (target.empty()) return false;
  // A shell starts xdg-open in the background and ends at once, so the
  // opener belongs to the system rather than to the engine, and nothing is
  // left for the engine to reap.
  char shell[] = "/bin/sh";
  char flag[] = "-c";
  char script[] = "xdg-open \"$1\" >/dev/null 2>&1 &";
  char name[] = "shiori-open";
  std::string argument = target;
  char* argv[] = {shell, flag, script, name, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace shiori::platform
