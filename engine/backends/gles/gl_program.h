// Building a GLSL ES 3.00 program from a vertex and a fragment shader, with errors of
// one line that name what failed. Needs a current GL context.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace eng::gles {

// Compiles and links the two sources into `program`. `what` names the program in
// errors ("scene", "widget"). On failure returns false with `error` set to the
// compiler's or linker's first line; nothing is left allocated.
bool buildProgram(const char* vertexSource, const char* fragmentSource, const char* what, GLuint& program,
                  std::string& error);

}  // namespace eng::gles
