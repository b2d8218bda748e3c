/*
 * Compiles GLSL into GL shader objects and links vertex and pixel shaders into programs.
 * Compilation wraps a vertex stage in a new main, links the stage alone into a throwaway program
 * to compare its uniform blocks with the caller's tables, and keeps names and slots in the
 * GpuShader. Linking looks those names up again, since GL indices and locations belong to one
 * program, and ties them to binding points and texture units. A GL context must be current
 * throughout.
 */
#include "host/gpu/GpuShaders.h"

#include <cstring>
#include <regex>

namespace
{
// The vertex stage writes clip space as the back end's shaders compute it;
// this wrapper turns it into OpenGL's: y negated when drawing into a
// texture, depth 0..1 moved to -1..1.
constexpr const char* kVertexPrologue = "#define main gpu_user_main\n#line 2\n";
// The prologue's macro renames the shader's own main to gpu_user_main; undefining it here makes
// this main the real entry point. The leading newline keeps the directive on its own line when the
// source does not end in one. With w = 2, z = 0 becomes -2 and z = 2 stays 2.
constexpr const char* kVertexEpilogue =
    "\n#undef main\n"
    "uniform float gpu_flip_y;\n"
    "void main()\n"
    "{\n"
    "    gpu_user_main();\n"
    "    gl_Position.y *= gpu_flip_y;\n"
    "    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n"
    "}\n";

// The info log of a shader, or of a program.
std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

std::string StageSource(GLenum stage, const char* glsl)
{
    if (stage != GL_VERTEX_SHADER)
        return glsl;
    // The prologue must follow the #version line.
    std::string text(glsl);
    size_t insertAt = 0;
    const size_t version = text.find("#version");
    if (version != std::string::npos)
    {
        const size_t eol = text.find('\n', version);
        insertAt = eol == std::string::npos ? text.size() : eol + 1;
    }
    // A text that ends on its #version line without a newline gets one, or the #define would
    // become part of that line.
    if (insertAt == text.size() && (text.empty() || text.back() != '\n'))
        text += '\n', ++insertAt;
    text.insert(insertAt, kVertexPrologue);
    text += kVertexEpilogue;
    return text;
}

// Returns the member's byte offset, or -1 when no form of the name is active. GL reports members
// of a block with an instance name as "Block.member" and others by the bare name, so both forms
// are tried.
GLint UniformOffset(GLuint program, const char* block, const char* variable)
{
    // Arrays are reflected under their first element's name.
    const std::string qualified = std::string(block) + "." + variable;
    const std::string first = std::string(variable) + "[0]";
    const std::string qualifiedFirst = qualified + "[0]";
    for (const char* name : {variable, qualified.c_str(), first.c_str(), qualifiedFirst.c_str()})
    {
        GLuint index = GL_INVALID_INDEX;
        glGetUniformIndices(program, 1, &name, &index);
        if (index != GL_INVALID_INDEX)
        {
            GLint offset = -1;
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            return offset;
        }
    }
    return -1;
}

// Checks both ways: each active block needs a table entry, and each entry whose block is active
// must agree with the reflected size and offsets. The first mismatch ends the check.
bool CheckBlocks(GLuint program, const GpuShaderCode& code, std::string& error)
{
    GLint blockCount = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
    for (GLint b = 0; b < blockCount; ++b)
    {
        char name[256];
        glGetActiveUniformBlockName(program, static_cast<GLuint>(b), sizeof name, nullptr, name);
        bool listed = false;
        for (uint32_t i = 0; i < code.constantBufferCount; ++i)
            listed = listed || std::strcmp(code.constantBuffers[i].name, name) == 0;
        if (!listed)
        {
            error = std::string("uniform block ") + name + " has no constant-buffer entry";
            return false;
        }
    }
    for (uint32_t i = 0; i < code.constantBufferCount; ++i)
    {
        const GpuConstantBufferInfo& info = code.constantBuffers[i];
        const GLuint index = glGetUniformBlockIndex(program, info.name);
        if (index == GL_INVALID_INDEX)
            continue; // unused by this stage: nothing to check or bind
        GLint size = 0;
        glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        // The entry may be larger than the block but not smaller, and must be a multiple of 16:
        // for a block of 32 bytes, 32 and 48 pass, 16 and 40 fail.
        if (info.slot >= GPU_MAX_CONSTANT_BUFFER_SLOTS || info.size % 16 != 0 || static_cast<uint32_t>(size) > info.size)
        {
            error = std::string("constant buffer ") + info.name + " is " + std::to_string(size) + " bytes, its entry says " +
                    std::to_string(info.size);
            return false;
        }
        for (uint32_t v = 0; v < info.variableCount; ++v)
        {
            const GpuShaderVariable& var = info.variables[v];
            const GLint offset = UniformOffset(program, info.name, var.name);
            if (offset != static_cast<GLint>(var.offset))
            {
                error = std::string("constant buffer ") + info.name + ": " + var.name + " at offset " +
                        std::to_string(offset) + ", its entry says " + std::to_string(var.offset);
                return false;
            }
        }
    }
    return true;
}

// The declared inputs of a vertex shader, one declaration per line
// ("in vec3 POSITION0;"). The text is read rather than reflected because
// linking the stage alone drops inputs that only feed its outputs.
void RecordInputs(const char* glsl, GpuShader& shader)
{
    static const std::regex declaration(R"(^\s*(?:layout\s*\([^)]*\)\s*)?in\s+\w+\s+(\w+)\s*;)",
                                        std::regex::multiline);
    const std::string text(glsl);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it)
        shader.inputs.push_back((*it)[1].str());
}

std::vector<std::pair<std::string, GLint>> ActiveAttributes(GLuint program)
{
    std::vector<std::pair<std::string, GLint>> attributes;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        // Built-ins such as gl_VertexID can be reported as active too, but have no location that a
        // vertex array could feed.
        if (std::strncmp(name, "gl_", 3) != 0)
            attributes.emplace_back(name, glGetAttribLocation(program, name));
    }
    return attributes;
}
} // namespace

// shader.stage must be set before the call, as it selects the GL shader type and the wrapping of
// the text. The compiled object stays in shader.name for GpuShader_LinkProgram.
GpuResult GpuShader_Compile(GpuShader& shader, const GpuShaderCode& code, std::string& error)
{
    if (!code.glsl)
    {
        error = "no shader text";
        return GPU_E_INVALIDARG;
    }
    const std::string source = StageSource(shader.stage, code.glsl);
    const char* text = source.c_str();
    shader.name = glCreateShader(shader.stage);
    glShaderSource(shader.name, 1, &text, nullptr);
    glCompileShader(shader.name);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.name, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        error = InfoLog(shader.name, false);
        return GPU_E_INVALIDARG;
    }

    // Link the stage alone to reflect its blocks and inputs.
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader.name);
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    bool good = ok == GL_TRUE;
    if (!good)
        error = InfoLog(program, true);
    else
        good = CheckBlocks(program, code, error);
    if (good && shader.stage == GL_VERTEX_SHADER)
        RecordInputs(code.glsl, shader);
    // A plain text search, so a mention in a comment counts too. Both built-ins depend on the
    // direction of y, which differs between window and texture;
    // GpuContext::DrawNeedsStandInTexture reads this flag.
    shader.readsPosition =
        std::strstr(code.glsl, "gl_FragCoord") != nullptr || std::strstr(code.glsl, "dFdy") != nullptr;
    glDeleteProgram(program);
    if (!good)
        return GPU_E_INVALIDARG;

    // Entries are recorded even when this stage does not use the block; GpuShader_LinkProgram
    // skips names the linked pair lacks.
    for (uint32_t i = 0; i < code.constantBufferCount; ++i)
        shader.constantBuffers.push_back({code.constantBuffers[i].name, code.constantBuffers[i].slot});
    for (uint32_t i = 0; i < code.textureCount; ++i)
    {
        if (code.textures[i].slot >= GPU_MAX_TEXTURE_SLOTS)
        {
            error = std::string("texture ") + code.textures[i].name + " is past the last slot";
            return GPU_E_INVALIDARG;
        }
        shader.textures.push_back({code.textures[i].name, code.textures[i].slot});
    }
    return GPU_OK;
}

bool GpuShader_LinkProgram(const GpuShader& vs, const GpuShader& ps, GpuProgram& program, std::string& error)
{
    program.name = glCreateProgram();
    glAttachShader(program.name, vs.name);
    glAttachShader(program.name, ps.name);
    glLinkProgram(program.name);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.name, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        error = InfoLog(program.name, true);
        glDeleteProgram(program.name);
        program.name = 0;
        return false;
    }
    // glUniform1i writes to the current program, so this one must be in use before the samplers
    // are set. It is left current on return.
    glUseProgram(program.name);
    for (const GpuShader* stage : {&vs, &ps})
    {
        for (const GpuShaderBinding& block : stage->constantBuffers)
        {
            const GLuint index = glGetUniformBlockIndex(program.name, block.name.c_str());
            // With 14 slots per stage, vertex slot 2 gets binding point 2 and pixel slot 2 gets
            // 16.
            if (index != GL_INVALID_INDEX)
                glUniformBlockBinding(program.name, index, GpuShader_BlockBinding(stage->stage, block.slot));
        }
        for (const GpuShaderBinding& texture : stage->textures)
        {
            const GLint location = glGetUniformLocation(program.name, texture.name.c_str());
            if (location >= 0)
                glUniform1i(location, static_cast<GLint>(texture.slot));
        }
    }
    program.flipLocation = glGetUniformLocation(program.name, "gpu_flip_y");
    // Matches the zero GL gives a new program's uniforms. gl_Position.y is multiplied by it, so a
    // nonzero value must be set before drawing.
    program.flip = 0.0f;
    program.attributes = ActiveAttributes(program.name);
    return true;
}
