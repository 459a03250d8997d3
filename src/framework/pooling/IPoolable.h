#pragma once

namespace Lumeno::Pooling {

/// The pooled side of a copy: gives itself back and hears when it is handed out or taken back.
class IPoolable {
public:
    virtual ~IPoolable() = default;

    virtual bool Return() = 0;
    virtual bool Remove() = 0;
    /// Called by the pool only, after the copy was activated.
    virtual void OnActivated_() = 0;
    /// Called by the pool only, after the copy was deactivated.
    virtual void OnDeactivated_() = 0;
};

}  // namespace Lumeno::Pooling
