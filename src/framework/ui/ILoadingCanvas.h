#pragma once
// Marks the loading overlay.
namespace Lumeno {

class ILoadingCanvas {
public:
    virtual ~ILoadingCanvas() = default;
};

}  // namespace Lumeno
