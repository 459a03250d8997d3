/*
 * Turns a JSON timeline into input events keyed by frame number and hands each frame's share to
 * Input just before its queue is applied. Load parses into a separate map and swaps it in only
 * when every entry is good, so a failed load leaves the running timeline alone. The parsing
 * helpers throw ScriptError, which Load turns into one line naming the entry. Everything shares
 * the one timeline behind T(), whose first use also hooks up feeding and clearing.
 */
#include "platform/input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <new>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Engine {
namespace {

using Timeline = std::multimap<int, InputEvent>;  // equal keys keep insertion order

void Feed();

// The first call subscribes Feed and the reset handler, and the static flag keeps later calls from
// subscribing again, which would feed the timeline twice a frame. A reset empties the timeline but
// leaves the subscription in place.
Timeline& T() {
    static Timeline timeline;
    static const bool installed = [] {
        Input::BeforePoll().Add(Feed);
        Runtime::OnReset().Add([] { timeline.clear(); });
        return true;
    }();
    (void)installed;
    return timeline;
}

// Runs at the start of each input phase. With events at frames 10, 12, 12 and 15 and the clock at
// 12, the one at 10 is dropped, both at 12 are queued in insertion order and then erased, and 15
// stays for later.
void Feed() {
    Timeline& t = T();
    const int frame = Time::FrameCount();
    // Events of frames already gone (a timeline loaded late) are dropped, never replayed.
    t.erase(t.begin(), t.lower_bound(frame));
    auto end = t.upper_bound(frame);
    for (auto it = t.begin(); it != end; ++it) Input::Enqueue(it->second);
    t.erase(t.begin(), end);
}

struct ScriptError {
    std::string what;
};

// The reference points into the event's own JSON tree, so it must not outlive that tree.
const JsonValue& Member(const JsonValue& event, std::string_view name) {
    const JsonValue* value = event.Find(name);
    if (!value) throw ScriptError{"missing \"" + std::string(name) + "\""};
    return *value;
}

float Number(const JsonValue& event, std::string_view name) {
    const JsonValue& value = Member(event, name);
    if (!value.IsNumber()) throw ScriptError{"\"" + std::string(name) + "\" must be a number"};
    const double number = value.AsDouble();
    // Limits the magnitude to ten million before the value is narrowed to float.
    if (std::abs(number) > 1e7) throw ScriptError{"\"" + std::string(name) + "\" is out of range"};
    return static_cast<float>(number);
}

// Refuses a misspelled member instead of ignoring it: a key entry with "stat":"up" would otherwise
// pass as a tap.
void OnlyMembers(const JsonValue& event, std::initializer_list<std::string_view> allowed) {
    for (const auto& [name, value] : event.AsObject())
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw ScriptError{"unknown member \"" + name + "\""};
}

/// Appends the events one script entry stands for.
void ParseEvent(const JsonValue& event, Timeline& out) {
    if (!event.IsObject()) throw ScriptError{"an event must be an object"};
    const JsonValue& frameValue = Member(event, "frame");
    // The range is checked before the cast to int, and the upper limit leaves room for the frame +
    // 1 that a tap's release needs.
    if (!frameValue.IsInteger() || frameValue.AsDouble() < 1 || frameValue.AsDouble() > 1e9)
        throw ScriptError{"\"frame\" must be a whole number from 1"};
    const int frame = static_cast<int>(frameValue.AsInt64());

    const JsonValue* pointer = event.Find("pointer");
    const JsonValue* key = event.Find("key");
    // The two tests are equal when both members are there or neither is; both cases are refused.
    if ((pointer != nullptr) == (key != nullptr)) throw ScriptError{"needs exactly one of \"pointer\" and \"key\""};

    if (key) {
        OnlyMembers(event, {"frame", "key", "state"});
        if (!key->IsString() || key->AsString().empty()) throw ScriptError{"\"key\" must be a key name"};
        const JsonValue* state = event.Find("state");
        // A state that isn't a string becomes the empty string, which matches no action and ends
        // in the error below.
        const std::string action = !state ? "press" : state->IsString() ? state->AsString() : std::string();
        // A tap passes through both if statements: frame 30 with key "W" gives a press at 30 and a
        // release at 31. A plain "down" is done after this line and falls through the chain below
        // without effect.
        if (action == "down" || action == "press") out.emplace(frame, InputEvent::KeyPress(key->AsString()));
        if (action == "up") out.emplace(frame, InputEvent::KeyRelease(key->AsString()));
        else if (action == "press") out.emplace(frame + 1, InputEvent::KeyRelease(key->AsString()));
        else if (action != "down") throw ScriptError{"\"state\" must be \"down\" or \"up\""};
        return;
    }
    const std::string action = pointer->IsString() ? pointer->AsString() : std::string();
    if (action == "down") {
        OnlyMembers(event, {"frame", "pointer", "x", "y"});
        out.emplace(frame, InputEvent::Down(Vector2{Number(event, "x"), Number(event, "y")}));
    } else if (action == "move") {
        OnlyMembers(event, {"frame", "pointer", "dx", "dy"});
        out.emplace(frame, InputEvent::MoveBy(Vector2{Number(event, "dx"), Number(event, "dy")}));
    } else if (action == "up") {
        OnlyMembers(event, {"frame", "pointer"});
        out.emplace(frame, InputEvent::Up());
    } else {
        throw ScriptError{"\"pointer\" must be \"down\", \"move\" or \"up\""};
    }
}

// Keeps an error line short when the entry is long: past the limit, the first 120 bytes are kept
// and "..." is added.
std::string Quote(std::string_view text, std::size_t limit = 120) {
    return text.size() <= limit ? std::string(text) : std::string(text.substr(0, limit)) + "...";
}

}  // namespace

std::string InputScript::Load(std::string_view text, std::string_view origin) {
    const std::string where(origin);
    JsonValue root;
    try {
        root = JsonValue::Parse(text);
    } catch (const JsonError& e) {
        return where + ": not valid JSON: " + e.what();
    }
    const JsonValue* events = root.IsObject() ? root.Find("events") : nullptr;
    if (!events || !events->IsArray()) return where + ": expected an object with an \"events\" array";

    Timeline parsed;
    const auto& list = events->AsArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            ParseEvent(list[i], parsed);
        } catch (const ScriptError& e) {
            // Entries are counted from 0 in the message. Returning here discards what was parsed
            // so far, as T() has not been touched yet.
            return where + ": event " + std::to_string(i) + " " + Quote(list[i].Dump()) + ": " + e.what;
        } catch (const JsonError& e) {
            return where + ": event " + std::to_string(i) + " " + Quote(list[i].Dump()) + ": " + e.what();
        }
    }
    // Replaces everything, including events put in through Add.
    T() = std::move(parsed);
    return {};
}

std::string InputScript::LoadFile(const std::string& path) {
    const std::string where = "input script " + path;
    const std::string outOfMemory = where + ": not enough memory to read it";
    // Non-blocking, so a FIFO is refused instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return where + ": cannot be read";
    const std::string tooLarge = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    std::string problem;
    std::string text;
    try {
        struct stat info {};
        // Asks about the open descriptor rather than the path, so the checks hold for the very
        // file that is read.
        if (::fstat(fd, &info) != 0) problem = "cannot be read";
        else if (S_ISDIR(info.st_mode)) problem = "is a directory";
        else if (!S_ISREG(info.st_mode)) problem = "is not a regular file";
        else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) problem = tooLarge;
        else text.reserve(static_cast<std::size_t>(info.st_size));
        // The cap holds while reading too, for a file that grows meanwhile.
        std::vector<char> chunk(problem.empty() ? 64 * 1024 : 0);
        // A problem found above skips the loop. A read of 0 bytes is the end of the file, and one
        // interrupted by a signal is tried again.
        while (problem.empty()) {
            const ssize_t n = ::read(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n < 0) problem = "cannot be read";
                break;
            }
            // Checked before appending, so text never grows past the cap.
            if (text.size() + static_cast<std::size_t>(n) > kMaxFileBytes) problem = tooLarge;
            else text.append(chunk.data(), static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return outOfMemory;
    }
    ::close(fd);
    if (!problem.empty()) return where + ": " + problem;
    try {
        return Load(text, where);
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    }
}

// An event for a frame that has already been fed is dropped by the next Feed, so add it before
// that frame's input phase.
void InputScript::Add(int frame, InputEvent event) { T().emplace(frame, std::move(event)); }

}  // namespace Engine
