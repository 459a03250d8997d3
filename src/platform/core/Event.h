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
    EventToken Add(std::function<void(Args...)> handler) { return Push(std::move(handler), nullptr, nullptr, {}); }

    /// Adds a member handler; `Remove(object, member)` with the same pair removes it.
    template <class O, class M>
    EventToken Add(O* object, M member) {
        return Push({}, &CallMember<O, M>, object, Key(member));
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
            const Entry& e = state->entries[i];
            if (!e.live) continue;
            // Taken out of the list first: a handler may add others, which can move the list.
            if (e.callMember) {
                const auto call = e.callMember;
                const void* object = e.object;
                const MemberKey member = e.member;
                call(object, member, args...);
            } else {
                auto handler = e.handler;
                handler(args...);
            }
        }
    }

private:
    using MemberKey = std::array<unsigned char, 16>;
    // A member handler is called through a plain function given the object and the member, so a
    // raise copies no closure (one holding both would not fit a std::function's own storage).
    using CallMemberFn = void (*)(const void* object, const MemberKey& member, Args... args);
    struct Entry {
        EventToken token;
        std::function<void(Args...)> handler;  // a free handler; empty for a member one
        CallMemberFn callMember;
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

    template <class O, class M>
    static void CallMember(const void* object, const MemberKey& key, Args... args) {
        M member;
        std::memcpy(&member, key.data(), sizeof(M));
        (static_cast<O*>(const_cast<void*>(object))->*member)(args...);
    }

    EventToken Push(std::function<void(Args...)> handler, CallMemberFn callMember, const void* object,
                    MemberKey member) {
        EventToken token = ++_state->nextToken;
        _state->entries.push_back(Entry{token, std::move(handler), callMember, object, member, true});
        return token;
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Engine
