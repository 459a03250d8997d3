#pragma once
// Multicast event: handlers run in subscription order; a handler may add or remove handlers while the
// event is raised (added ones wait for the next raise, removed ones are skipped). A copy of an event
// starts with no handlers, so copying an object never copies its subscribers.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) = delete;
    Event& operator=(Event&&) = delete;

    /// Adds a free handler; keep the token to remove it.
    EventToken Add(std::function<void(Args...)> handler) { return Push(std::move(handler), nullptr, {}); }

    /// Adds a member handler; `Remove(object, member)` with the same pair removes it.
    template <class O, class M>
    EventToken Add(O* object, M member) {
        return Push([object, member](Args... args) { (object->*member)(args...); }, object, Key(member));
    }

    void Remove(EventToken token) {
        for (auto& e : _state->entries)
            if (e.token == token && e.live) {
                e.live = false;
                _state->Compact();
                return;
            }
    }

    /// Removes the first live subscription of this object and member.
    template <class O, class M>
    void Remove(O* object, M member) {
        auto key = Key(member);
        for (auto& e : _state->entries)
            if (e.live && e.object == object && e.member == key) {
                e.live = false;
                _state->Compact();
                return;
            }
    }

    bool HasHandlers() const {
        for (auto& e : _state->entries)
            if (e.live) return true;
        return false;
    }

    void Clear() {
        for (auto& e : _state->entries) e.live = false;
        _state->Compact();
    }

    /// Raises the event with the handlers present when the raise began.
    void Raise(Args... args) {
        auto state = _state;  // stays valid if a handler destroys the object that owns this event
        const std::size_t count = state->entries.size();
        ++state->raising;
        struct Done {
            State& s;
            ~Done() {
                if (--s.raising == 0) s.Compact();
            }
        } done{*state};
        for (std::size_t i = 0; i < count; ++i) {
            if (!state->entries[i].live) continue;
            auto handler = state->entries[i].handler;  // the handler may remove itself while running
            handler(args...);
        }
    }

private:
    using MemberKey = std::array<unsigned char, 16>;
    struct Entry {
        EventToken token;
        std::function<void(Args...)> handler;
        const void* object;
        MemberKey member;
        bool live;
    };
    struct State {
        std::vector<Entry> entries;
        EventToken nextToken = 0;
        int raising = 0;
        void Compact() {
            if (raising == 0) std::erase_if(entries, [](const Entry& e) { return !e.live; });
        }
    };

    template <class M>
    static MemberKey Key(M member) {
        static_assert(sizeof(M) <= sizeof(MemberKey));
        MemberKey key{};
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }

    EventToken Push(std::function<void(Args...)> handler, const void* object, MemberKey member) {
        EventToken token = ++_state->nextToken;
        _state->entries.push_back(Entry{token, std::move(handler), object, member, true});
        return token;
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Engine
