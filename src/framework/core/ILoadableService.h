#pragma once

namespace Engine {
class Component;
}

namespace Lumeno {

/// A unit of start-up: started once, then polled once per frame until loaded.
class ILoadableService {
public:
    virtual ~ILoadableService() = default;
    /// Begins loading; `caller` hosts any routines the service needs. Returns at once.
    virtual void StartLoad(Engine::Component& caller) = 0;
    virtual bool IsLoaded() = 0;
};

}  // namespace Lumeno
