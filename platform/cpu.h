// Processor feature check.
#pragma once

namespace shiori::platform {

// 1: no CPUID instruction; 2: CPUID but no MMX; 3: MMX; 4: MMX and CMOV.
// Non-x86 processors answer 1.
int ProbeProcessor();

// Whether the vector routines of the pixel code may be used.
bool HasSse2();
bool HasAvx2();

}  // namespace shiori::platform
