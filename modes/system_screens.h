// The system screens not built yet, one object each, kept in the screens
// service. Each screen grows its modal loop in its own files (as the
// confirmation, the save and load screen and the configuration have,
// modes/msg_mode.h, modes/save_mode.h, modes/config_mode.h); until then an object is only its
// name and place.
#pragma once

namespace shiori {

class CMovieMode {};  // movie screen

}  // namespace shiori
