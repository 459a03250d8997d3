/*
 * Keeps one process-wide registry of camera records, which the component callbacks fill and the
 * static lookups read. Creation builds an immutable record shared by the full list, both maps and
 * the last-added slot. Enabling and disabling put that same pointer into the active list and take
 * it out again. Lookups return null when nothing matches.
 */
#include "framework/camera/CameraHelpers.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Lumeno {
namespace {

struct Registry {
    std::vector<CameraHelpers::Info> cameraInfos;
    std::vector<CameraHelpers::Info> activeCameras;
    std::map<std::string, CameraHelpers::Info> tagMap;  // std::string compares by code unit
    std::map<std::string, CameraHelpers::Info> nameMap;
    CameraHelpers::Info lastAdded;
    CameraHelpers::Info lastActivated;
};

// The reset handler is installed once, on first use, and empties the registry in place, so
// references to it stay valid.
Registry& R() {
    static Registry registry;
    static const bool installed = [] {
        Engine::Runtime::OnReset().Add([] { registry = Registry{}; });
        return true;
    }();
    (void)installed;
    return registry;
}

CameraHelpers::Info Lookup(const std::map<std::string, CameraHelpers::Info>& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// Erases the entry only if it still holds this record: after cameras A and B both register as
// "Main" the map holds B, so destroying A must not remove it.
void Unmap(std::map<std::string, CameraHelpers::Info>& map, const std::string& key, const CameraHelpers::Info& info) {
    const auto it = map.find(key);
    if (it != map.end() && it->second == info) map.erase(it);
}

// Scans in order of enabling; the member pointer picks the field, so name and tag share one loop.
template <class Field>
CameraHelpers::Info FirstActive(Field field, const std::string& value) {
    for (const auto& info : R().activeCameras)
        if ((*info).*field == value) return info;
    return nullptr;
}

}  // namespace

CameraHelpers::Info CameraHelpers::LastActivated() { return R().lastActivated; }
CameraHelpers::Info CameraHelpers::LastAdded() { return R().lastAdded; }
CameraHelpers::Info CameraHelpers::GetActiveByName(const std::string& name) {
    return FirstActive(&CameraInfo::name, name);
}
CameraHelpers::Info CameraHelpers::GetActiveByTag(const std::string& tag) { return FirstActive(&CameraInfo::tag, tag); }
CameraHelpers::Info CameraHelpers::GetByName(const std::string& name) { return Lookup(R().nameMap, name); }
CameraHelpers::Info CameraHelpers::GetByTag(const std::string& tag) { return Lookup(R().tagMap, tag); }

void CameraHelpers::OnCreated() {
    Registry& r = R();
    _camera = GetComponent<Engine::Camera>();
    // Name and tag are copied here, so OnDestroyed finds the same map keys even if the object was
    // renamed since.
    _cameraInfo =
        std::make_shared<const CameraInfo>(CameraInfo{GetGameObject().Name(), _camera, GetGameObject().Tag()});
    r.cameraInfos.push_back(_cameraInfo);
    r.nameMap[_cameraInfo->name] = _cameraInfo;
    r.tagMap[_cameraInfo->tag] = _cameraInfo;
    r.lastAdded = _cameraInfo;
}

void CameraHelpers::OnEnabled() {
    // Without a record a null would enter the active list, and FirstActive would dereference it.
    if (!_cameraInfo) return;
    R().activeCameras.push_back(_cameraInfo);
    R().lastActivated = _cameraInfo;
}

void CameraHelpers::OnDisabled() {
    auto& active = R().activeCameras;
    // Records compare by pointer, so two cameras with equal names and tags stay distinct.
    const auto it = std::find(active.begin(), active.end(), _cameraInfo);
    if (it != active.end()) active.erase(it);
}

void CameraHelpers::OnDestroyed() {
    if (!_cameraInfo) return;  // never created (a template)
    Registry& r = R();
    std::erase(r.cameraInfos, _cameraInfo);
    Unmap(r.nameMap, _cameraInfo->name, _cameraInfo);
    Unmap(r.tagMap, _cameraInfo->tag, _cameraInfo);
}

}  // namespace Lumeno
