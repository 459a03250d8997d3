/*
 * Fills the two texts of a console line with their strings and colours, each on its own, so a line
 * with only one of them assigned still works.
 */
#include "framework/console/UILogElement.h"

namespace Lumeno {

void UILogElement::Setup(const std::string& message, Engine::Color messageColor, const std::string& timestamp,
                         Engine::Color timestampColor) {
    if (Engine::UIText* text = settings.logText.Get()) {
        text->text = message;
        text->color = messageColor;
    }
    if (Engine::UIText* text = settings.timestampText.Get()) {
        text->text = timestamp;
        text->color = timestampColor;
    }
}

}  // namespace Lumeno
