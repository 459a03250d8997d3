#pragma once
// A track piece's bounding box. The object's position is the centre of the box's bottom face; the
// box spans size.x across and size.z along the track, centred there, and size.y upwards. The box
// is axis-aligned in the world: rotation and scale never enter placement. The outline values are
// for an editor overlay, which this build has none of.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Tarvex {

class BoxedElement : public Engine::Component {
    ENGINE_COMPONENT(BoxedElement)
public:
    struct Settings {
        Engine::Vector3 size{0};
        bool showEdges = false;
        Engine::Color edgesColor{0, 0, 0, 0};
        float edgesTransparency = 0;
        bool showBorders = false;
        Engine::Color borderColor{0, 0, 0, 0};
        float bordersTransparency = 0;
    };
    Settings settings;

    Engine::Vector3 Size() const { return settings.size; }
};

}  // namespace Tarvex
