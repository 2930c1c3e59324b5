// The lock that keeps a second copy of the engine from running.
#pragma once

namespace shiori {

class CAppBase;

// 1 when this is the only running copy (the lock is then held), else 0.
int AcquireSingleInstance(CAppBase& app);
void ReleaseSingleInstance(CAppBase& app);

}  // namespace shiori
