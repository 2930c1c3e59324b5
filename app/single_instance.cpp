#include "app/single_instance.h"

#include "app/app_base.h"

namespace shiori {

namespace {
// The name every copy of the engine locks; a second copy finds it taken.
constexpr char kInstanceName[] = "_V_O_M_4_0_";
}  // namespace

int AcquireSingleInstance(CAppBase& app) {
  if (app.instanceLockHeld) return 1;
  if (app.platform.instanceLock && !app.platform.instanceLock->Acquire(kInstanceName)) return 0;
  app.instanceLockHeld = true;
  return 1;
}

void ReleaseSingleInstance(CAppBase& app) {
  if (!app.instanceLockHeld) return;
  if (app.platform.instanceLock) app.platform.instanceLock->Release();
  app.instanceLockHeld = false;
}

}  // namespace shiori
