// The process entry of the engine: start-up, main loop, final teardown.
#pragma once

namespace shiori {

class CAppBase;

// Creates the shell's objects and the engine core in their fixed order.
// 1 on success; 0 after the failed step's message (nothing for a second copy).
int Startup(CAppBase& app);
// Frees whatever start-up created, in its fixed order; skips what is missing.
void FinalTeardown(CAppBase& app);
// Start-up, the main loop when it succeeded, the final teardown. Returns 0.
int EntryPoint(CAppBase& app);

}  // namespace shiori
