#pragma once
// The on-screen console of the game scene: its own canvas with a list of pooled log lines and a
// toggle button. Off at start unless switched on from the command line.
namespace Engine {
class GameObject;
}

namespace Tarvex::Content::ConsoleTemplate {

/// Whether the console listens to the log from the start (`--console`).
void SetStartOn(bool on);
/// Builds the console in the scene being built and returns its root.
Engine::GameObject* Build();

}  // namespace Tarvex::Content::ConsoleTemplate
