/*
 * Uploads model matrices to a GL buffer and describes them to a vertex array as per-instance
 * attributes; Upload must come before Bind, which uses the buffer it creates.
 */
#include "platform/render/InstanceBuffer.h"

#include "platform/render/Gl.h"
#include "platform/render/SceneShader.h"

namespace Engine {

InstanceBuffer::~InstanceBuffer() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
}

void InstanceBuffer::Upload(const std::vector<Matrix4>& models) {
    if (!_buffer) glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // Orphaned each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(Matrix4)), models.data(),
                 GL_STREAM_DRAW);
}

void InstanceBuffer::Bind(unsigned vao, int first) const {
    glBindVertexArray(vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this has to
    // precede the loop.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Matrix4));
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Matrix4);
    // A matrix attribute takes four consecutive locations, one per column. With 64-byte matrices,
    // first = 3 and column 2 give offset 192 + 32 = 224.
    for (int column = 0; column < 4; ++column) {
        const auto location = static_cast<GLuint>(SceneShader::kModelAttribute + column);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + static_cast<std::size_t>(column) * sizeof(Vector4)));
        // Advances one matrix per instance rather than per vertex.
        glVertexAttribDivisor(location, 1);
    }
}

}  // namespace Engine
