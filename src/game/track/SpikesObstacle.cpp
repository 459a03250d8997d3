/*
 * Each frame, compares the height of a point on the spikes with a mark and switches the navigation
 * obstacle to match. If a reference is missing, start logs an error and the frames change nothing.
 */
#include "game/track/SpikesObstacle.h"

#include "platform/core/EngineLog.h"

namespace Tarvex {

void SpikesObstacle::OnStart() {
    if (!settings.navigationObstacle || !settings.maxHeightPoint || !settings.spikePoint)
        Engine::EngineLog::Error("SpikesObstacle on \"" + Name() +
                                 "\" needs a navigation obstacle, a max height point and a spike point");
}

void SpikesObstacle::OnFrame() {
    Engine::NavigationObstacle* obstacle = settings.navigationObstacle.Get();
    const Engine::Transform* mark = settings.maxHeightPoint.Get();
    const Engine::Transform* spike = settings.spikePoint.Get();
    if (!obstacle || !mark || !spike) return;
    // Equal heights count as raised: with the mark at 1.5, a spike at 1.5 enables the obstacle and
    // one at 1.4 disables it.
    obstacle->SetEnabled(spike->Position().y >= mark->Position().y);
}

void SpikesObstacle::VisitRefs(Engine::RefVisitor& v) {
    v(settings.navigationObstacle);
    v(settings.maxHeightPoint);
    v(settings.spikePoint);
}

}  // namespace Tarvex
