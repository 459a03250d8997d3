#pragma once
// One whole screen, identified by its PageType. Order ranks the pages: switching to a page of
// higher order counts as going forward.
#include "framework/ui/PageType.h"
#include "framework/ui/UIElement.h"

namespace Lumeno {

class Page : public UIElement {
    ENGINE_COMPONENT(Page)
public:
    struct Settings {
        ::PageType page = StartPage;
        int order = 0;
    };
    Settings settings;

    ::PageType PageType() const { return settings.page; }
    int Order() const { return settings.order; }
};

}  // namespace Lumeno
