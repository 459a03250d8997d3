/*
 * Compiles two shader stages, links them into one program and sets its uniforms by name. The
 * constructor either leaves a linked program or throws with the driver's log after deleting what
 * it made. Every Set goes through Location, which asks GL for a name once and then answers from
 * the map. Set writes to whichever program is in use, so Use must come first.
 */
#include "platform/render/ShaderProgram.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <string>

#include "platform/core/Errors.h"
#include "platform/render/Gl.h"

namespace Engine {
namespace {
// GL's reported length counts the closing zero. With no log it is 0, and the string still gets one
// byte while GL is told it may write none.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log has to be read before the shader is deleted, since it goes with the object.
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw GeneralError(
            fmt::format("{} shader does not compile: {}", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}
}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // A throwing constructor never reaches the destructor, so the vertex shader must be deleted
    // here by hand.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // A shader still attached is only marked for deletion: detached, the driver frees its compiled
    // form now instead of holding it for as long as the program lives.
    glDetachShader(_program, vs);
    glDetachShader(_program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(_program, true);
        // Deleted here for the same reason: the destructor will not run for a program that failed
        // to link.
        glDeleteProgram(_program);
        throw GeneralError(fmt::format("shader program does not link: {}", log));
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_program); }

void ShaderProgram::Use() const { glUseProgram(_program); }

int ShaderProgram::Location(const std::string& name) {
    auto it = _locations.find(name);
    // A missing name is stored as -1 as well, so it is looked up only once, and GL ignores writes
    // to location -1.
    if (it == _locations.end()) it = _locations.emplace(name, glGetUniformLocation(_program, name.c_str())).first;
    return it->second;
}

void ShaderProgram::Set(const std::string& name, int value) { glUniform1i(Location(name), value); }
void ShaderProgram::Set(const std::string& name, float value) { glUniform1f(Location(name), value); }
void ShaderProgram::Set(const std::string& name, Vector2 value) { glUniform2f(Location(name), value.x, value.y); }
void ShaderProgram::Set(const std::string& name, Vector3 value) {
    glUniform3f(Location(name), value.x, value.y, value.z);
}
void ShaderProgram::Set(const std::string& name, Color value) {
    glUniform4f(Location(name), value.r, value.g, value.b, value.a);
}
void ShaderProgram::Set(const std::string& name, const Matrix4& value) {
    // GL_FALSE means no transpose: glm already stores its matrices column by column, as GL
    // expects.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace Engine
