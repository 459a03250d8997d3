#pragma once
// Everything an editor would have authored: the two scenes, the settings asset and the templates,
// registered with the engine under their names.
namespace Tarvex::Content {

/// Registers scenes and resources; safe to call more than once.
void RegisterAll();

}  // namespace Tarvex::Content
