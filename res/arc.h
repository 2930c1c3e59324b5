// CArc: one AOS archive with its directory in memory. The engine core holds
// five (GRP, SCR, CV, BGM, SE); opening and reading them grows here.
#pragma once

namespace shiori {

class CArc {};

}  // namespace shiori
