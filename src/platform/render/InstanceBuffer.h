#pragma once
// The model matrices of a frame's instances in one GL buffer, uploaded once per frame and read by
// every pass. Bind() points a mesh's vertex array at one batch's run of matrices; GL 3.3 has no
// base instance, so the attribute offsets move instead.
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

class InstanceBuffer {
public:
    InstanceBuffer() = default;
    ~InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;

    void Upload(const std::vector<Matrix4>& models);
    /// Binds `vao` with its model-matrix attributes starting at instance `first`.
    void Bind(unsigned vao, int first) const;

private:
    unsigned _buffer = 0;
};

}  // namespace Engine
