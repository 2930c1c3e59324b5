// The message windows and the backlog as the scene service sees them over
// the scene: hidden for an effect, shown again after a load, and the
// message font for the scene buttons' captions.
#include "app/vom_base.h"
#include "gfx/blit.h"
#include "scene/message_choices.h"

namespace shiori {

// Every window hidden; a fade first puts the scene back where the shown ones
// were, so they do not fade out with it.
void CVomBase::HideWindows(bool fromScene) {
  CBuffer* sceneScreen = presenter.Screen(kSceneScreen);
  CBuffer* display = presenter.Display();
  for (MessageWindow& w : messages.windows) {
    if (fromScene && w.visibility == kWindowShown && sceneScreen && display)
      BlitCopy(*display, w.x, w.y, w.width, w.height, *sceneScreen, w.x, w.y);
    w.visibility = kWindowHidden;
  }
}

void CVomBase::DrawSceneButtonCaption(const SceneButton& button, CBuffer& sceneScreen) {
  shiori::DrawButtonCaption(textRenderer->Font(), displayText.font, messages, button, sceneScreen);
}

}  // namespace shiori
