#include "app/single_instance.h"

#include "app/app_base.h"

namespace shiori {

// The system-wide lock arrives with the installation-path work; until then
// every copy runs.
int AcquireSingleInstance(CAppBase& app) {
  app.instanceLockHeld = true;
  return 1;
}

void ReleaseSingleInstance(CAppBase& app) {
  app.instanceLockHeld = false;
}

}  // namespace shiori
