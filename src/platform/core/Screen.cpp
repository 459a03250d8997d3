/*
 * Holds one process-wide screen size and safe area, created with defaults on first use. SetSize
 * overwrites the safe area, so a smaller one must be set after the size.
 */
#include "platform/core/Screen.h"

namespace Engine {
namespace {
struct State {
    int width = 1080, height = 1920;
    Rect safe{0, 0, 1080, 1920};
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
Rect Screen::SafeArea() { return S().safe; }
void Screen::SetSize(int width, int height) {
    S().width = width;
    S().height = height;
    S().safe = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}
void Screen::SetSafeArea(Rect area) { S().safe = area; }
void Screen::Reset() { S() = State{}; }

}  // namespace Engine
