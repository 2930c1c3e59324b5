// The system screens the engine core owns, one object each, constructed in
// this order inside CVomBase. Each screen grows its modal loop in its own
// files; until then an object is only its name and place.
#pragma once

namespace shiori {

class CBlandLogo {};   // brand logo at start
class CSaveMode {};    // save and load
class CCGMode {};      // CG gallery
class CBGMMode {};     // music room
class CHMode {};       // scene replay
class CMovieMode {};   // movie screen
class CEndMode {};     // endings list
class CMsgMode {};     // confirmation dialog
class CConfigMode {};  // configuration
class CStigmaMode {};  // status screen

}  // namespace shiori
