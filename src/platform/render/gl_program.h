#pragma once
// Shader programs and uniforms for the renderer's own passes. Included only by the render module's
// sources, which all speak OpenGL through libepoxy.

#include <epoxy/gl.h>

#include <string>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"

namespace Engine {

// 0, with the reason in error, when a stage does not compile or the program does not link.
GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error);
void SetMatrix(GLint location, const Matrix4x4& m);
// The inverse transpose of the model's upper 3x3, so scaled shapes keep perpendicular normals.
void SetNormalMatrix(GLint location, const Matrix4x4& model);
void SetColor(GLint location, Color c);

}  // namespace Engine
