// The properties `wnd` and `wbl` share: size, position, text layout, fill,
// frame and the icons and buttons of a window record.
#pragma once

#include <string_view>

#include "app/vom_base.h"
#include "script/arguments.h"

namespace shiori {

// A picture of a window (frame, icon, button) by name; an empty name clears it.
void LoadWindowPicture(CVomBase& vom, GraphicRecord& record, std::string_view name);
// One property of a window record, its values from slot `first` on (`wnd`
// has the window in slot 0 and the property in slot 1: first 2; `wbl` has
// the property in slot 0: first 1).
void ApplyWindowProperty(CVomBase& vom, MessageWindow& window, int property,
                         const script::ArgumentSlots& args, int first);

}  // namespace shiori
