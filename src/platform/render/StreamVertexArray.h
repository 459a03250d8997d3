#pragma once
// A vertex array over one buffer refilled on every draw (particles, UI quads), with float
// attributes only. Needs a current GL context for its whole life; it deletes its GL objects.
#include <cstddef>
#include <vector>

namespace Engine {

class StreamVertexArray {
public:
    struct Attribute {
        unsigned location;
        int components;
        std::size_t offset;
    };

    StreamVertexArray(std::size_t stride, const std::vector<Attribute>& attributes);
    ~StreamVertexArray();
    StreamVertexArray(const StreamVertexArray&) = delete;
    StreamVertexArray& operator=(const StreamVertexArray&) = delete;

    /// Binds the array and its buffer for the draws that follow.
    void Bind() const;
    static void Unbind();
    /// Replaces the buffer's contents with `vertices` and draws them as triangles; needs Bind().
    template <class Vertex>
    void DrawTriangles(const std::vector<Vertex>& vertices) const {
        DrawTriangles(vertices.data(), vertices.size(), sizeof(Vertex));
    }

private:
    void DrawTriangles(const void* data, std::size_t count, std::size_t vertexSize) const;

    unsigned _vao = 0;
    unsigned _vbo = 0;
};

}  // namespace Engine
