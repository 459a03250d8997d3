#pragma once
// A scripted timeline of pointer and key events, fed into Input on the frame clock (frames are
// counted from 1 at start-up). Text form:
//   {"events":[{"frame":10,"pointer":"down","x":540,"y":960},
//              {"frame":11,"pointer":"move","dx":10,"dy":0},
//              {"frame":20,"pointer":"up"},
//              {"frame":30,"key":"W"},
//              {"frame":40,"key":"Right","state":"down"},
//              {"frame":70,"key":"Right","state":"up"}]}
// The pointer stays where it was put and stays held until "up". A key event without "state" is a
// tap: the key goes down in its frame and up in the next; with "state" it only goes down or up.
// Events of one frame are applied in file order.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/input/InputEvent.h"

namespace Engine {

class InputScript {
public:
    InputScript() = delete;

    /// The largest timeline file read; a bigger one is refused rather than read into memory.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    /// Replaces the timeline with the file's. Returns an empty string on success, else one error
    /// line naming the file and the offending event; the previous timeline is then kept. Only a
    /// regular file of at most kMaxFileBytes is read; running out of memory is reported the same way
    /// where it can be unwound (the JSON library may need memory to free a partly parsed tree).
    static std::string LoadFile(const std::string& path);
    /// The same for JSON text; `origin` names the text in error lines.
    static std::string Load(std::string_view text, std::string_view origin = "input script");
    /// Adds one event at `frame` (after those already there for that frame).
    static void Add(int frame, InputEvent event);
};

}  // namespace Engine
