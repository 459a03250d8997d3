#pragma once
// Internal: ties agents and obstacles to the navigation data of the enabled surfaces and runs the
// per-frame update (at the start of the frame): obstacles are carved in or out and the touched
// tiles rebuilt, agents without data look for data under them, the crowds step, and agents that
// move their objects do so.
//
// DetourCrowd owns agent positions. A position handed in from outside (SetNextPosition, or code
// moving the object of an agent that moves itself) moves the agent's corridor along the mesh to
// it; a jump the corridor cannot follow re-adds the agent there (a teleport).
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationData.h"
#include "platform/navigation/NavigationObstacle.h"

namespace Engine::NavigationDetail {

/// What the cost-aware shortcut's cast is made of: the same inputs on the same mesh give the same
/// answer.
struct ShortcutCast {
    dtPolyRef start = 0;
    std::array<float, 7> points{};  // the agent's position, the corner aimed at, the range
    unsigned revision = 0;          // the mesh's
    bool operator==(const ShortcutCast& other) const;
};

struct AgentRecord {
    NavigationAgent* component = nullptr;
    NavigationData* data = nullptr;  // null: no data under the agent yet
    int index = -1;
    Vector3 written{0};  // the position last given to the object
    bool warnedFull = false;
    std::optional<ShortcutCast> declined;  // the last shortcut cast, which left the path as it was
};

struct ObstacleRecord {
    NavigationObstacle* component = nullptr;
    std::vector<std::pair<NavigationData*, dtObstacleRef>> placed;
    Vector3 bmin{0}, bmax{0};  // the bounds placed
};

class NavigationSystem {
public:
    static NavigationSystem& Get();

    void AddData(NavigationData& data);
    void RemoveData(NavigationData& data);
    void AddAgent(NavigationAgent& agent);
    void RemoveAgent(NavigationAgent& agent);
    void AddObstacle(NavigationObstacle& obstacle);
    void RemoveObstacle(NavigationObstacle& obstacle);

    /// Joins data under the agent (or under `at`) if it has none; true when it is on data.
    bool Bind(AgentRecord& agent, std::optional<Vector3> at = {});
    bool RequestDestination(AgentRecord& agent);
    void ApplyParameters(AgentRecord& agent);
    void MoveTo(AgentRecord& agent, Vector3 position);
    static const dtCrowdAgent* CrowdAgent(const AgentRecord* agent);

    void Update(float dt);
    /// CPU time of the updating thread spent inside the crowd library's own update while measured:
    /// the floor of the crowd's work. Off unless asked for, as reading the clock is a system call.
    void MeasureCrowd(bool on) { _measureCrowd = on; }
    double CrowdSeconds() const { return _crowdSeconds; }

private:
    NavigationSystem();
    void Reset();
    void Unbind(AgentRecord& agent);
    void PlaceObstacle(ObstacleRecord& obstacle);
    void UnplaceObstacle(ObstacleRecord& obstacle);
    dtCrowdAgentParams Parameters(const NavigationAgent& agent, const NavigationData& data) const;

    std::vector<NavigationData*> _data;
    std::vector<NavigationData*> _dirty;  // tiles waiting to be rebuilt
    std::vector<std::unique_ptr<AgentRecord>> _agents;
    std::vector<std::unique_ptr<ObstacleRecord>> _obstacles;
    double _crowdSeconds = 0;
    bool _measureCrowd = false;
};

}  // namespace Engine::NavigationDetail
