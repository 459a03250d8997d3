/*
 * Builds the program and its vertex array on the first Begin, and again on the first one after
 * Release, then binds both.
 */
#include "platform/render/StreamPass.h"

namespace Engine {

ShaderProgram& StreamPass::Begin() {
    if (!_shader) {
        _shader = std::make_unique<ShaderProgram>(_vertexSource, _fragmentSource);
        _quads = std::make_unique<StreamVertexArray>(_stride, _attributes);
    }
    _shader->Use();
    _quads->Bind();
    return *_shader;
}

void StreamPass::Release() {
    _quads.reset();
    _shader.reset();
}

}  // namespace Engine
