// What the player chooses with: the lines of a choice block in the current
// window (waitState 32), the scene buttons (64) and, in the text waits, the
// window's system buttons under the pointer.
#pragma once

#include <string_view>

#include "scene/message_context.h"

namespace shiori {

// A choice block line as the loader gives it: "/one/two//".
void ShowChoiceBlock(MessageContext& ctx, std::string_view block);
// The pointer's place, every frame: the hovered choice, scene button or
// system button is drawn as such.
void TrackPointer(MessageContext& ctx);
// A click in the choice wait and in the button wait (the system buttons had
// their turn before).
void ClickChoice(MessageContext& ctx);
void ClickSceneButton(MessageContext& ctx);
// The up (4) and down (8) commands in the choice and button waits.
void StepChoiceOrButton(MessageContext& ctx, int code);
// The cancel command in the button wait: the right-click button's number.
bool CancelSceneButtons(MessageContext& ctx);
// A scene button's caption over it, in whichever frame it shows: eight
// copies in the outline colour around it, then the text in the text colour.
void DrawButtonCaption(CAntiFont& font, const FontDescription& face, const MessageState& m,
                       const SceneButton& button, CBuffer& target);

}  // namespace shiori
