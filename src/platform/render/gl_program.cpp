/*
 * Builds shader programs from source text and hands matrices and colours to their uniforms.
 * LinkProgram returns a program the caller must delete; the setters write to the program in use,
 * so glUseProgram has to come before them.
 */
#include "platform/render/gl_program.h"

namespace Engine {
namespace {

GLuint CompileStage(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
  // The fragment stage is tried only after the vertex stage compiled, so error keeps the first
  // failure and fs is 0 in either case.
  GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and lives until the program goes, so this
  // holds for both link results.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Column-major, as the matrix stores it.
void SetMatrix(GLint location, const Matrix4x4& m) {
  const float values[16] = {m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31,
                            m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33};
  glUniformMatrix4fv(location, 1, GL_FALSE, values);
}

void SetNormalMatrix(GLint location, const Matrix4x4& model) {
  // A model scaled by (2, 1, 1) scales its normals by (0.5, 1, 1).
  Matrix4x4 m = model.Inverse().Transpose();
  const float values[9] = {m.m00, m.m10, m.m20, m.m01, m.m11, m.m21, m.m02, m.m12, m.m22};
  glUniformMatrix3fv(location, 1, GL_FALSE, values);
}

// Alpha is dropped, so the uniform has to be a vec3.
void SetColor(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace Engine
