#pragma once
// Start-up: creates the framework's services in three phases, then hands over to the next scene.
#include <memory>
#include <vector>

#include "framework/core/ILoadableService.h"
#include "framework/core/LoadableMonoService.h"
#include "framework/core/SceneName.h"
#include "platform/core/Component.h"

namespace Lumeno {

class Initializer final : public Engine::Component {
    ENGINE_COMPONENT(Initializer)
public:
    struct Settings {
        SceneName sceneToLoad = Game;
        std::vector<Engine::Ref<LoadableMonoService>> asyncLoadableServiceTemplates;  // phase 2, together
        std::vector<Engine::Ref<LoadableMonoService>> orderedLoadableServices;        // phase 3, one by one
    };

    Initializer();
    /// A copy gets its own new core services, as a newly constructed one does.
    Initializer(const Initializer& other);

    Settings settings;

    static bool initializationComplete() { return InitializationCompleteFlag(); }

    void OnStart() override;
    void VisitRefs(Engine::RefVisitor& v) override {
        v(settings.asyncLoadableServiceTemplates);
        v(settings.orderedLoadableServices);
    }

    bool InitializedAlreadyCheck();
    void InitApp();
    Engine::Routine LoadServicesRoutine();
    void OnAllServicesLoaded();

private:
    static bool& InitializationCompleteFlag();
    static bool& WasInitializerUsed();

    std::vector<std::shared_ptr<ILoadableService>> _loadableCoreServices;
};

}  // namespace Lumeno
