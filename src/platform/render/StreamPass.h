#pragma once
// A shader program with the streamed vertex array it draws from (particles, UI quads), made on
// first use, when a GL context is current, and dropped by Release before the context goes.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/ShaderProgram.h"
#include "platform/render/StreamVertexArray.h"

namespace Engine {

class StreamPass {
public:
    StreamPass(const char* vertexSource, const char* fragmentSource, std::size_t stride,
               std::vector<StreamVertexArray::Attribute> attributes)
        : _vertexSource(vertexSource),
          _fragmentSource(fragmentSource),
          _stride(stride),
          _attributes(std::move(attributes)) {}

    /// Uses the program and binds the vertex array; the caller sets uniforms and draws.
    ShaderProgram& Begin();
    const StreamVertexArray& Quads() const { return *_quads; }
    void Release();

private:
    const char* _vertexSource;
    const char* _fragmentSource;
    std::size_t _stride;
    std::vector<StreamVertexArray::Attribute> _attributes;
    std::unique_ptr<ShaderProgram> _shader;
    std::unique_ptr<StreamVertexArray> _quads;
};

}  // namespace Engine
