#include "platform/core/BatchThread.h"

#include <sched.h>

#include <utility>

namespace Engine {

std::thread StartBatchThread(std::function<void()> body) {
    return std::thread([body = std::move(body)] {
        const sched_param priority{};
        sched_setscheduler(0, SCHED_BATCH, &priority);  // best effort: an ordinary thread still works
        body();
    });
}

}  // namespace Engine
