#pragma once
// A linked GLSL 330 core program with its uniform locations looked up once by name.
// Needs a current GL context; the program is deleted with the object.
#include <map>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace Engine {

class ShaderProgram {
public:
    /// Compiles and links; throws GeneralError with the driver's log when that fails.
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    /// Location of a uniform, -1 when the program has none of that name (setting it is a no-op).
    int Location(const std::string& name);

    void Set(const std::string& name, int value);
    void Set(const std::string& name, float value);
    void Set(const std::string& name, Vector2 value);
    void Set(const std::string& name, Vector3 value);
    void Set(const std::string& name, Color value);
    void Set(const std::string& name, const Matrix4& value);

private:
    unsigned _program = 0;
    std::map<std::string, int> _locations;
};

}  // namespace Engine
