/*
 * Owns one vertex array and one buffer: the constructor records the attribute layout once, and
 * each non-empty draw after Bind refills the buffer.
 */
#include "platform/render/StreamVertexArray.h"

#include "platform/render/Gl.h"

namespace Engine {

StreamVertexArray::StreamVertexArray(std::size_t stride, const std::vector<Attribute>& attributes) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // glVertexAttribPointer records the buffer bound at that moment, so this bind must come before
    // the loop.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(a.offset));
    }
    glBindVertexArray(0);
}

StreamVertexArray::~StreamVertexArray() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void StreamVertexArray::Bind() const {
    glBindVertexArray(_vao);
    // The array buffer binding is not part of the vertex array's state, and DrawTriangles uploads
    // through it.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
}

void StreamVertexArray::Unbind() { glBindVertexArray(0); }

void StreamVertexArray::DrawTriangles(const void* data, std::size_t count, std::size_t vertexSize) const {
    if (count == 0) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * vertexSize), data, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

}  // namespace Engine
