/*
 * Holds started routines in one list and resumes them when their recorded wait is over. Start runs
 * a routine at once up to its first wait; after that, the two frame passes pick the ones that are
 * due and Step runs each to its next wait. Stopping only marks an entry. Marked entries are
 * destroyed and erased when the pass depth is back to zero, so indices stay valid while routines
 * start or stop others.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/core/Time.h"

namespace Engine {
namespace {
std::uint64_t g_nextId = 0;
int g_passDepth = 0;
}  // namespace

std::vector<RoutineScheduler::Entry>& RoutineScheduler::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

RoutineHandle RoutineScheduler::Start(ObjectId host, Routine routine) {
    Handle h = routine.Release();
    if (!h) return {};
    auto& entries = Entries();
    entries.push_back(Entry{++g_nextId, host, h, false, false});
    // The handle is built before Step, because the routine may start others and advance g_nextId.
    RoutineHandle handle{g_nextId};
    Step(entries.size() - 1);
    return handle;
}

// Runs one routine until its next wait; finished or stopped routines are destroyed when no
// pass is iterating the list.
void RoutineScheduler::Step(std::size_t index) {
    auto& entries = Entries();
    Handle h = entries[index].handle;
    std::uint64_t id = entries[index].id;
    entries[index].running = true;
    // Cleared so that the old wait cannot linger; the next co_await sets a new one.
    h.promise().wait = WaitKind::None;
    ++g_passDepth;
    h.resume();
    --g_passDepth;
    // The list may have grown while the routine ran; find the entry again.
    auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    it->running = false;
    // The coroutine also suspends at its end, so its promise can still be read here after it
    // finished or threw.
    if (h.promise().error) {
        Guarded([&] { std::rethrow_exception(h.promise().error); });
        it->stopped = true;
    }
    if (h.done()) it->stopped = true;
    if (g_passDepth == 0) {
        std::erase_if(entries, [](Entry& e) {
            if (!e.stopped || e.running) return false;
            e.handle.destroy();
            return true;
        });
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : Entries())
        if (e.id == handle.id) e.stopped = true;
    // With WaitKind::None the loop resumes nothing and only the clean-up runs. Inside a pass, the
    // outermost one cleans up instead.
    if (g_passDepth == 0) Resume(WaitKind::None);
}

void RoutineScheduler::StopAll(ObjectId host) {
    for (auto& e : Entries())
        if (e.host == host) e.stopped = true;
    if (g_passDepth == 0) Resume(WaitKind::None);
}

// A stopped routine counts as ended even while its entry still awaits removal.
bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    for (auto& e : Entries())
        if (e.id == handle.id) return !e.stopped;
    return false;
}

void RoutineScheduler::Resume(WaitKind phase) {
    auto& entries = Entries();
    const std::size_t count = entries.size();  // routines started during this pass wait for the next
    const int frame = Time::FrameCount();
    ++g_passDepth;
    for (std::size_t i = 0; i < count && phase != WaitKind::None; ++i) {
        Entry& e = entries[i];
        // A running routine can be met here when it triggers a nested pass; resuming a coroutine
        // that is not suspended is undefined.
        if (e.stopped || e.running) continue;
        if (!Object::IsAlive(e.host)) {
            e.stopped = true;
            continue;
        }
        auto& p = e.handle.promise();
        bool ready = false;
        if (phase == WaitKind::EndOfFrame) {
            // No frame check here: a wait begun earlier in this frame ends in this frame's pass.
            // One begun during the pass waits for the next, as each index is visited once.
            ready = p.wait == WaitKind::EndOfFrame;
        } else if (p.waitFrame < frame) {
            // A wait begun in frame 10 is first looked at in frame 11, even WaitSeconds{0}.
            switch (p.wait) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Until:
                    if (!Guarded([&] { ready = p.condition && p.condition(); })) e.stopped = true;
                    break;
                case WaitKind::Seconds: ready = Time::Now() >= p.resumeAt; break;
                case WaitKind::SecondsUnscaled: ready = Time::UnscaledTime() >= p.resumeAt; break;
                default: break;
            }
        }
        if (!ready) continue;
        Guarded([&] { Step(i); });
    }
    --g_passDepth;
    if (g_passDepth == 0) {
        std::erase_if(entries, [](Entry& e) {
            if (!e.stopped || e.running) return false;
            e.handle.destroy();
            return true;
        });
    }
}

void RoutineScheduler::ResumeFrame() { Resume(WaitKind::NextFrame); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(WaitKind::EndOfFrame); }

void RoutineScheduler::Clear() {
    // Destroys suspended coroutines directly, without resuming them, so only the destructors of
    // their locals run.
    for (auto& e : Entries()) e.handle.destroy();
    Entries().clear();
}

std::size_t RoutineScheduler::Count() {
    std::size_t n = 0;
    for (auto& e : Entries())
        if (!e.stopped) ++n;
    return n;
}

}  // namespace Engine
