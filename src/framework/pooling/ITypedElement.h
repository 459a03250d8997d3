#pragma once
#include <string>

namespace Lumeno::Pooling {

/// Carried by a template that a pools manager registers: the key of its pool.
class ITypedElement {
public:
    virtual ~ITypedElement() = default;
    virtual std::string TypeAsString() const = 0;
};

}  // namespace Lumeno::Pooling
