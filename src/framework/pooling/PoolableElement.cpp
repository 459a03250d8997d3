/*
 * Routes a pooled object's return and removal to its owning pool, and turns the activation hooks
 * into events for listeners.
 */
#include "framework/pooling/PoolableElement.h"

namespace Lumeno::Pooling {

bool PoolableElement::Return() { return _pool->Return(&GetGameObject()); }

bool PoolableElement::Remove() { return _pool->Remove(&GetGameObject()); }

void PoolableElement::OnActivated_() { OnActivatedEvent.Raise(); }

void PoolableElement::OnDeactivated_() { OnDeactivatedEvent.Raise(); }

}  // namespace Lumeno::Pooling
