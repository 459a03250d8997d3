#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TakeOut.h"
#include "platform/core/ThreadClock.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavigationCorridor.h"

namespace Engine::NavigationDetail {
namespace {
// A corridor that ends further than this from the position it was moved to has lost the agent.
constexpr float kTeleportSlack = 0.5f;
constexpr float kObstacleMoveThreshold = 0.05f;

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

/// The crowd's visibility shortcut (to the corner after next, the ray drawn out to the agent's
/// optimisation range), taken only where the straight way stays on plain ground. A cast that
/// declined is not made again from the same inputs on the same mesh: an agent standing still would
/// cast the same ray every frame.
void ShortcutOverPlainGround(AgentRecord& a) {
    NavigationData& data = *a.data;
    dtCrowdAgent* agent = data.Crowd().getEditableAgent(a.index);
    if (!agent || !agent->active || agent->state != DT_CROWDAGENT_STATE_WALKING || agent->ncorners == 0) return;
    dtPathCorridor& corridor = agent->corridor;
    // A shortcut keeps the corridor's first polygon: one of a single polygon stays as it is.
    if (corridor.getPathCount() < 2) return;
    const float* pos = corridor.getPos();
    const float* next = &agent->cornerVerts[std::min(1, agent->ncorners - 1) * 3];
    const float range = agent->params.pathOptimizationRange;
    const float dist = dtVdist2D(pos, next);
    if (dist < 0.01f) return;
    const ShortcutCast cast{
        corridor.getFirstPoly(), {pos[0], pos[1], pos[2], next[0], next[1], next[2], range}, data.Revision()};
    if (a.declined && *a.declined == cast) return;
    a.declined = cast;
    float delta[3], goal[3];
    dtVsub(delta, next, pos);
    dtVmad(goal, pos, delta, range / std::min(dist + 0.01f, range));
    const dtQueryFilter* filter = data.Crowd().getFilter(agent->params.queryFilterType);
    // As many polygons as the corridor's own visibility shortcut keeps of its ray.
    constexpr int kMaxVisited = 32;
    dtPolyRef visited[kMaxVisited];
    dtRaycastHit hit{};
    hit.path = visited;
    hit.maxPath = kMaxVisited;
    if (dtStatusFailed(data.Query().raycast(corridor.getFirstPoly(), pos, goal, filter, DT_RAYCAST_USE_COSTS, &hit)))
        return;
    // Plain ground costs its length; anything dearer on the way and the planned path stands.
    const float length = std::min(hit.t, 1.f) * dtVdist(pos, goal);
    if (hit.pathCost > length * 1.001f + 1e-3f) return;
    // What the corridor's shortcut does with the same ray (costs change nothing of where it
    // goes): only a ray through more than one polygon to (nearly) its end cuts the path short.
    // Merged here rather than cast a second time.
    if (hit.pathCount < 2 || hit.t <= 0.99f) return;
    a.declined.reset();
    TakeShortcut(corridor, visited, hit.pathCount, next, range, data.Query(), *filter);
}

void MarkDirty(std::vector<NavigationData*>& dirty, NavigationData* data) {
    if (std::find(dirty.begin(), dirty.end(), data) == dirty.end()) dirty.push_back(data);
}
}  // namespace

bool ShortcutCast::operator==(const ShortcutCast& other) const {
    // Bit for bit: only the very same floats are sure to cast the very same ray.
    return start == other.start && revision == other.revision &&
           std::memcmp(points.data(), other.points.data(), sizeof(points)) == 0;
}

NavigationSystem& NavigationSystem::Get() {
    static NavigationSystem system;
    return system;
}

NavigationSystem::NavigationSystem() {
    Runtime::AddPhaseHandler(Phase::PollInput, [this] { Update(Time::DeltaTime()); });
    Runtime::OnReset().Add([this] { Reset(); });
}

void NavigationSystem::Reset() {
    // Every component has left by now; nothing here outlives a reset.
    _agents.clear();
    _obstacles.clear();
    _data.clear();
    _dirty.clear();
}

// ---- data ----

void NavigationSystem::AddData(NavigationData& data) {
    if (std::find(_data.begin(), _data.end(), &data) != _data.end()) return;
    _data.push_back(&data);
    for (auto& o : _obstacles) PlaceObstacle(*o);
}

void NavigationSystem::RemoveData(NavigationData& data) {
    for (auto& a : _agents)
        if (a->data == &data) Unbind(*a);
    for (auto& o : _obstacles) std::erase_if(o->placed, [&](auto& p) { return p.first == &data; });
    std::erase(_data, &data);
    std::erase(_dirty, &data);
}

// ---- agents ----

dtCrowdAgentParams NavigationSystem::Parameters(const NavigationAgent& agent, const NavigationData& data) const {
    const NavigationAgent::Settings& s = agent._settings;
    dtCrowdAgentParams p{};
    p.radius = s.radius;
    p.height = s.height;
    p.maxAcceleration = s.acceleration;
    p.maxSpeed = s.speed;
    p.collisionQueryRange = s.radius * 12;
    p.pathOptimizationRange = s.radius * 30;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // The crowd's visibility shortcut looks only for walls: it would cut straight across costly
    // ground that the planned path goes round. Where some ground is costly, Update takes a
    // shortcut of its own that minds the costs.
    if (!data.HasCostlyAreas()) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    p.obstacleAvoidanceType = 3;
    p.separationWeight = 2;
    p.queryFilterType = 0;
    return p;
}

void NavigationSystem::AddAgent(NavigationAgent& agent) {
    auto record = std::make_unique<AgentRecord>();
    record->component = &agent;
    agent._record = record.get();
    _agents.push_back(std::move(record));
    Bind(*agent._record);
}

void NavigationSystem::RemoveAgent(NavigationAgent& agent) {
    AgentRecord* record = agent._record;
    if (!record) return;
    Unbind(*record);
    agent._record = nullptr;
    TakeOut(_agents, record);
}

bool NavigationSystem::Bind(AgentRecord& a, std::optional<Vector3> at) {
    if (a.data) return true;
    const Vector3 position = at ? *at : a.component->GetTransform().Position();
    for (NavigationData* data : _data) {
        dtPolyRef ref = 0;
        Vector3 onMesh;
        if (!data->Nearest(position, kAgentReach, ref, onMesh)) continue;
        const dtCrowdAgentParams params = Parameters(*a.component, *data);
        const int index = data->Crowd().addAgent(&onMesh.x, &params);
        if (index < 0) {
            if (!a.warnedFull)
                EngineLog::Warning("navigation: no room for agent '" + a.component->GetGameObject().Name() + "'");
            a.warnedFull = true;
            continue;
        }
        a.data = data;
        a.index = index;
        a.written = position;
        if (a.component->_hasDestination) RequestDestination(a);
        return true;
    }
    return false;
}

void NavigationSystem::Unbind(AgentRecord& a) {
    if (!a.data) return;
    a.data->Crowd().removeAgent(a.index);
    a.data = nullptr;
    a.index = -1;
    a.declined.reset();
}

bool NavigationSystem::RequestDestination(AgentRecord& a) {
    if (!Bind(a)) return false;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!a.data->Nearest(a.component->_destination, kAgentReach, ref, onMesh)) {
        a.data->Crowd().resetMoveTarget(a.index);
        return false;
    }
    return a.data->Crowd().requestMoveTarget(a.index, ref, &onMesh.x);
}

void NavigationSystem::ApplyParameters(AgentRecord& a) {
    if (!a.data) return;
    const dtCrowdAgentParams params = Parameters(*a.component, *a.data);
    a.data->Crowd().updateAgentParameters(a.index, &params);
}

const dtCrowdAgent* NavigationSystem::CrowdAgent(const AgentRecord* a) {
    if (!a || !a->data) return nullptr;
    const dtCrowdAgent* agent = a->data->Crowd().getAgent(a->index);
    return agent && agent->active ? agent : nullptr;
}

void NavigationSystem::MoveTo(AgentRecord& a, Vector3 position) {
    if (!a.data) {
        // Data under the new position, if any, takes the agent from there.
        Bind(a, position);
        return;
    }
    dtCrowdAgent* agent = a.data->Crowd().getEditableAgent(a.index);
    bool followed = false;
    if (agent && agent->state == DT_CROWDAGENT_STATE_WALKING) {
        MoveCorridor(agent->corridor, &position.x, a.data->Query(), a.data->Filter());
        const Vector3 reached = ToVector(agent->corridor.getPos());
        followed = glm::length(Vector2(reached.x - position.x, reached.z - position.z)) <= kTeleportSlack;
        if (followed) dtVcopy(agent->npos, agent->corridor.getPos());
    }
    if (followed) return;
    // A teleport: join the data afresh at the new place and plan from there.
    Unbind(a);
    Bind(a, position);
}

// ---- obstacles ----

void NavigationSystem::AddObstacle(NavigationObstacle& obstacle) {
    auto record = std::make_unique<ObstacleRecord>();
    record->component = &obstacle;
    obstacle._record = record.get();
    _obstacles.push_back(std::move(record));
    PlaceObstacle(*obstacle._record);
}

void NavigationSystem::RemoveObstacle(NavigationObstacle& obstacle) {
    ObstacleRecord* record = obstacle._record;
    if (!record) return;
    UnplaceObstacle(*record);
    obstacle._record = nullptr;
    TakeOut(_obstacles, record);
}

void NavigationSystem::PlaceObstacle(ObstacleRecord& o) {
    const Transform& t = o.component->GetTransform();
    const NavigationObstacle::Settings& s = o.component->_settings;
    Vector3 lo, hi;
    BoxBounds(t, s.center, s.size, lo, hi);
    const bool moved = glm::any(glm::greaterThan(glm::abs(lo - o.bmin), Vector3(kObstacleMoveThreshold))) ||
                       glm::any(glm::greaterThan(glm::abs(hi - o.bmax), Vector3(kObstacleMoveThreshold)));
    if (moved) UnplaceObstacle(o);
    o.bmin = lo;
    o.bmax = hi;
    for (NavigationData* data : _data) {
        if (std::any_of(o.placed.begin(), o.placed.end(), [&](auto& p) { return p.first == data; })) continue;
        dtObstacleRef ref = 0;
        // Widened by the agents' radius, as the walls are by the erosion of the walkable area, so
        // that an agent's side, not only its centre, keeps off the box.
        const Vector3 widen(data->AgentRadius(), 0, data->AgentRadius());
        const Vector3 cutMin = lo - widen, cutMax = hi + widen;
        // A full request queue is tried again next frame.
        if (dtStatusFailed(data->TileCache().addBoxObstacle(&cutMin.x, &cutMax.x, &ref))) continue;
        o.placed.emplace_back(data, ref);
        MarkDirty(_dirty, data);
    }
}

void NavigationSystem::UnplaceObstacle(ObstacleRecord& o) {
    for (auto it = o.placed.begin(); it != o.placed.end();) {
        if (dtStatusFailed(it->first->TileCache().removeObstacle(it->second))) {
            ++it;  // the queue is full: left in place, retried at the next move or removal
            continue;
        }
        MarkDirty(_dirty, it->first);
        it = o.placed.erase(it);
    }
}

// ---- frame ----

void NavigationSystem::Update(float dt) {
    for (auto& o : _obstacles) PlaceObstacle(*o);
    std::erase_if(_dirty, [](NavigationData* d) { return d->UpdateTiles(); });

    for (auto& a : _agents) {
        if (!a->data) {
            Bind(*a);
            continue;
        }
        // An agent that moves its object follows code that moved the object too.
        if (!a->component->_settings.updatePosition) continue;
        const Vector3 position = a->component->GetTransform().Position();
        if (glm::distance(position, a->written) > 1e-4f) MoveTo(*a, position);
    }
    if (dt > 0) {
        for (auto& a : _agents)
            if (a->data && a->data->HasCostlyAreas()) ShortcutOverPlainGround(*a);
        const double start = _measureCrowd ? ThreadCpuSeconds() : 0;
        for (NavigationData* data : _data) data->Crowd().update(dt, nullptr);
        if (_measureCrowd) _crowdSeconds += ThreadCpuSeconds() - start;
    }
    for (auto& a : _agents) {
        if (!a->component->_settings.updatePosition) continue;
        const dtCrowdAgent* agent = CrowdAgent(a.get());
        if (!agent) continue;
        a->written = ToVector(agent->npos);
        a->component->GetTransform().SetPosition(a->written);
    }
}

}  // namespace Engine::NavigationDetail
