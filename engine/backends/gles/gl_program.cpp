/*
 * Turns two shader sources into a linked GL program, reporting the first failure as one line. Both
 * shaders are compiled before a program object exists, so a compile error leaves the caller's
 * `program` untouched, and each failing path deletes what was created before it.
 */
#include "engine/backends/gles/gl_program.h"

namespace eng::gles {

namespace {

// Compiler logs run over several lines; errors here are one line.
std::string firstLine(const char* log) {
    std::string first(log);
    if (const auto nl = first.find('\n'); nl != std::string::npos) first.resize(nl);
    // Also covers a log that starts with a line break.
    return first.empty() ? "no message" : first;
}

// Returns 0 on failure, a value GL never gives to a real shader.
GLuint compile(GLenum type, const char* source, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // Zeroed so that it reads as an empty string if the driver writes nothing.
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = "the " + name + " did not compile: " + firstLine(log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

bool buildProgram(const char* vertexSource, const char* fragmentSource, const char* what, GLuint& program,
                  std::string& error) {
    const std::string name(what);
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name + " vertex shader", error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name + " fragment shader", error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = "the " + name + " shaders did not link: " + firstLine(log);
    glDeleteProgram(program);
    // Keeps the caller from holding the name of a deleted program.
    program = 0;
    return false;
}

}  // namespace eng::gles
