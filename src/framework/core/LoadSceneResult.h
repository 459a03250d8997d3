/*
 * Outcome of a scene load, with fixed integer values where zero means success.
 */
#pragma once

namespace Lumeno {

enum class LoadSceneResult : int { Success = 0, Failed = 1, Interrupted = 2 };

}  // namespace Lumeno
