/*
 * Registers the obstacle with the navigation system while it is enabled and withdraws it when
 * disabled.
 */
#include "platform/navigation/NavigationObstacle.h"

#include "platform/navigation/NavigationSystem.h"

namespace Engine {

void NavigationObstacle::OnEnabled() { NavigationDetail::NavigationSystem::Get().AddObstacle(*this); }
void NavigationObstacle::OnDisabled() { NavigationDetail::NavigationSystem::Get().RemoveObstacle(*this); }

}  // namespace Engine
