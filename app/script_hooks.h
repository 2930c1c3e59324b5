// The engine core's answers to what the interpreter hands on to the
// displays, the screens and auto mode, for as long as those parts have no
// service of their own.
#pragma once

#include <memory>

#include "app/script/script_service.h"

namespace shiori {

class CVomBase;

std::unique_ptr<IScriptHooks> MakeCoreScriptHooks(CVomBase& vom);

}  // namespace shiori
