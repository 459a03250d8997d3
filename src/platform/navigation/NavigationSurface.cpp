#include "platform/navigation/NavigationSurface.h"

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/navigation/NavigationData.h"
#include "platform/navigation/NavigationSystem.h"

namespace Engine {
using NavigationDetail::NavigationSystem;

NavigationSurface::NavigationSurface() = default;
NavigationSurface::NavigationSurface(Settings settings) : _settings(settings) {}
NavigationSurface::NavigationSurface(const NavigationSurface& other) : Component(other), _settings(other._settings) {}
NavigationSurface::~NavigationSurface() = default;

void NavigationSurface::ClearData() {
    if (!_data) return;
    NavigationSystem::Get().RemoveData(*_data);
    _data.reset();
}

void NavigationSurface::BuildData() {
    ClearData();
    NavigationDetail::TriangleSoup soup;
    if (_settings.collect == Settings::Collect::Children) {
        NavigationDetail::CollectWalkable(GetGameObject(), _settings.layerMask, soup);
    } else {
        for (Scene* scene : {&SceneLoader::Persistent(), &SceneLoader::Active()})
            for (GameObject* root : scene->RootObjects()) NavigationDetail::CollectWalkable(*root, _settings.layerMask, soup);
    }
    if (soup.TriangleCount() == 0) {
        EngineLog::Warning("navigation surface '" + GetGameObject().Name() + "': nothing walkable under it");
        return;
    }
    NavigationDetail::BuildSettings s;
    s.agentRadius = _settings.agentRadius;
    s.agentHeight = _settings.agentHeight;
    s.agentClimb = _settings.agentClimb;
    s.agentSlope = _settings.agentSlope;
    s.cellSize = _settings.cellSize;
    s.cellHeight = _settings.cellHeight;
    _data = NavigationDetail::NavigationData::Build(soup, s);
    if (_data && IsActiveAndEnabled()) NavigationSystem::Get().AddData(*_data);
}

void NavigationSurface::OnEnabled() {
    if (_data) NavigationSystem::Get().AddData(*_data);
}

void NavigationSurface::OnDisabled() {
    if (_data) NavigationSystem::Get().RemoveData(*_data);
}

}  // namespace Engine
