#pragma once
// A box of walkable ground that agents cross at a higher cost, such as mud: paths go round it
// where a way round costs less, and over it where none does. It is taken into the navigation data
// when the data is built; moving or changing it later waits for the next build. Where areas
// overlap, the one collected last holds.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Engine {

class NavigationArea : public Component {
    ENGINE_COMPONENT(NavigationArea)
public:
    struct Settings {
        /// The box, in the object's space; a rotated box marks its axis-aligned bounds.
        Vector3 center{0};
        Vector3 size{1};
        /// How many times a unit of path over the box counts; 1 is plain ground. Positive; below
        /// 1 draws paths onto the box (the search may then miss the very cheapest way).
        float cost = 1;
    };

    NavigationArea() = default;
    explicit NavigationArea(Settings settings) : _settings(settings) {}

    const Settings& GetSettings() const { return _settings; }

private:
    Settings _settings;
};

}  // namespace Engine
