/*
 * Writes shader descriptions into game data, loads them and checks what becomes of them: programs,
 * error messages, uniform handles and the pixels drawn. Uniform setters act on the current shader
 * and store into its program's own copy of the values, which a later draw passes to the device. A
 * test therefore loads first, selects a shader with Shader_Set, then writes uniforms, then draws
 * or reads the stored bytes. The last test takes the same path through the registered script
 * builtins.
 */
#include "graphics/backend/Builtins_GpuGroups.h"
#include "graphics/backend/Lights.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/ShaderDevice.h"
#include "graphics/backend/ShaderProgram.h"
#include "graphics/backend/Shaders.h"
#include "graphics/backend/StateManager.h"

#include "base/options/RunnerSettings.h"
#include "base/support/ProcessState.h"
#include "runner/errors/Error_Main.h"
#include "runtime/code/ErrorState.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Run_NewRoom.h"
#include "tests/graphics/textures/GameDataGraphicsFixture.h"
#include "tools/gamedata/GameDataShaders.h"

#include <cstring>

namespace
{
using gamedata::ShaderDesc;
using gamedata::ShaderStageDesc;

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0xFFFF0000;

// A shader whose pixel stage draws the colour uniform "_u_tint", with an
// array of three float2, a matrix and an int beside it, and a uniform that
// names a buffer the stage does not have.
ShaderDesc TintShader(uint32_t type = 0)
{
    // Starts from the flash shader for its vertex attributes, buffers and uniforms; the vertex
    // source and the whole pixel stage are replaced.
    ShaderDesc s = gamedata::FlashShader();
    s.name = "shTint";
    s.type = type;
    s.vertex->glsl = R"(#version 330 core
layout(std140, row_major) uniform VertexConstants
{
    mat4 vr_Matrices[5];
};
in vec3 POSITION0;
in vec4 COLOR0;
in vec2 TEXCOORD0;
void main()
{
    gl_Position = vec4(POSITION0, 1.0) * vr_Matrices[4];
}
)";
    // A type-1 shader gets its matrices transposed, so the product has to be written the other way
    // round to give the same position. 37 is the length of the text replaced.
    if (type == 1)
        s.vertex->glsl = std::string(s.vertex->glsl).replace(s.vertex->glsl.find("vec4(POSITION0, 1.0) * vr_Matrices[4]"),
                                                             37, "vr_Matrices[4] * vec4(POSITION0, 1.0)");
    ShaderStageDesc ps;
    ps.glsl = R"(#version 330 core
layout(std140) uniform PixelConstants
{
    vec4 _u_tint;
    vec2 u_pairs[3];
    mat4 u_matrix;
    int u_count;
};
out vec4 o_colour;
void main()
{
    o_colour = _u_tint;
}
)";
    // The sizes follow the std140 layout: the tint takes bytes 0 to 15, three pairs at 16 bytes
    // each reach 64, the matrix reaches 128, and the int is padded up to 144.
    ps.buffers = {{"PixelConstants", 0, 144}};
    // u_pairs has a size of 40 and not 48, because the last pair needs no padding: 2 * 16 + 8.
    // u_elsewhere names buffer 3 where the stage has just buffer 0.
    ps.uniforms = {{"_u_tint", 0, 0, 16, 0, 4, 1, 0},   {"u_elsewhere", 3, 0, 16, 0, 4, 1, 0},
                   {"u_pairs", 0, 16, 40, 0, 2, 1, 3},  {"u_matrix", 0, 64, 64, 5, 4, 4, 0},
                   {"u_count", 0, 128, 4, 1, 1, 1, 0}};
    s.pixel = ps;
    return s;
}

// Draws one value from each light uniform: red from the ambient colour,
// green from light 3's colour, blue from light 5's range.
ShaderDesc LightShader()
{
    ShaderDesc s = gamedata::FlashShader();
    s.name = "shLights";
    gamedata::ShaderStageDesc& ps = *s.pixel;
    ps.glsl = R"(#version 330 core
layout(std140) uniform PixelConstants
{
    vec4 vr_AmbientColour;
    vec4 vr_Lights_Direction[8];
    vec4 vr_Lights_Colour[8];
    vec4 vr_Lights_PosRange[8];
};
out vec4 o_colour;
void main()
{
    o_colour = vec4(vr_AmbientColour.r, vr_Lights_Colour[3].g, vr_Lights_PosRange[5].w, 1.0);
}
)";
    // The new source reads no texture, so the sampler taken over from the flash shader has to go.
    ps.samplers.clear();
    // One colour of 16 bytes and three arrays of 8 * 16 bytes make 400, with the arrays at 16, 144
    // and 272.
    ps.buffers = {{"PixelConstants", 0, 400}};
    ps.uniforms = {{"vr_AmbientColour", 0, 0, 16, 0, 4, 1, 0},
                   {"vr_Lights_Direction", 0, 16, 128, 0, 4, 1, 8},
                   {"vr_Lights_Colour", 0, 144, 128, 0, 4, 1, 8},
                   {"vr_Lights_PosRange", 0, 272, 128, 0, 4, 1, 8}};
    return s;
}

ShaderDesc Named(ShaderDesc s, const char* name)
{
    s.name = name;
    return s;
}

class ShadersTest : public GameDataGraphicsFixture
{
protected:
    // Deselects the shader while it still exists, before the base fixture takes things down.
    void TearDown() override
    {
        Shader_Set(-1);
        GameDataGraphicsFixture::TearDown();
    }

    // A red page with a transparent right half.
    int RedLeftPage()
    {
        // All bytes start at zero, so the right texel of both rows stays black with alpha 0.
        std::vector<uint8_t> rgba(2 * 2 * 4, 0);
        for (int y = 0; y < 2; ++y)
            std::memcpy(&rgba[size_t(y) * 8], &kRed, 4);
        return Texture_CreateFromPixels(2, 2, rgba.data(), uint32_t(rgba.size()));
    }

    // Draws a quad over the whole target and returns the colour at (x, 4) without its alpha. The
    // target is cleared after reading, so that successive calls do not blend over each other. A
    // negative page draws without a texture.
    uint32_t Draw(int page, uint8_t alpha, int x)
    {
        auto* v = static_cast<Vertex24*>(
            Graphics::AllocVerts(PRIM_TRIANGLELIST, page >= 0 ? Texture_GetSlot(page)->texture : nullptr, 24, 6));
        const uint32_t colour = uint32_t(alpha) << 24 | 0xFFFFFF;
        // The target is 8 pixels wide, so dividing by 8 turns positions into texture coordinates
        // from 0 to 1. They come before the colour, and the position follows it.
        for (int i = 0; i < 6; ++i)
            v[i] = {kFullQuad[i][0] / 8, kFullQuad[i][1] / 8, colour, kFullQuad[i][0], kFullQuad[i][1], 0};
        const uint32_t p = Pixel(ReadTarget(), x, 4);
        Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
        return p & 0xFFFFFF;
    }

    ShaderProgram* Program(int shader) { return ShaderProgram_Get(Shader_Get(shader)->program); }

    // Reads a value from the program's stored copy of a uniform, with `at` counted in bytes from
    // the uniform's start. No draw is needed first. The handle is used as an index without a
    // check, so it must be valid.
    template <typename T>
    T Stored(int shader, int uniform, int at) const
    {
        T v;
        std::memcpy(&v, ShaderProgram_Get(Shader_Get(shader)->program)->uniforms[size_t(uniform)].data + at, sizeof v);
        return v;
    }
};

TEST_F(ShadersTest, FlashShaderTurnsASpriteWhiteKeepingItsAlpha)
{
    gamedata::GameDataWriter w;
    gamedata::WriteShaders(w, {gamedata::FlashShader()});
    ASSERT_TRUE(Load(w));
    const int page = RedLeftPage();
    ASSERT_TRUE(Shader_Get(0) && !Shader_Get(0)->errorMessage) << console.text;
    EXPECT_EQ(Shader_FindByName("shFlash"), 0);
    EXPECT_EQ(Shader_Get(0)->baseTextureSlot, 0);

    EXPECT_EQ(Draw(page, 0xFF, 1), kRed & 0xFFFFFF) << "the built-in shaders draw the texture";
    Shader_Set(0);
    EXPECT_EQ(Draw(page, 0xFF, 1), 0xFFFFFFu);
    EXPECT_EQ(Draw(page, 0xFF, 6), 0u) << "transparent texels stay transparent";
    // White at alpha 0x80 over black gives a grey of about 0x80. The check after the next one
    // demands equal channels, since a grey g equals g * 0x010101.
    const uint32_t half = Draw(page, 0x80, 1);
    EXPECT_NEAR(int(half & 0xFF), 0x80, 2) << "the vertex alpha is kept";
    EXPECT_EQ(half, (half & 0xFF) * 0x010101u);
    Shader_Set(-1);
    EXPECT_EQ(Draw(page, 0xFF, 1), kRed & 0xFFFFFF);
}

TEST_F(ShadersTest, ShadersThatCannotBeMadeKeepTheirMessages)
{
    ShaderStageDesc vertexError, pixelError, broken = *gamedata::FlashShader().vertex;
    vertexError.errorText = "vertex: syntax error at 'flaot'";
    pixelError.errorText = "pixel: undeclared identifier";
    // Turns `void main` into `vod main`, so the source fails when it is compiled on loading, not
    // when the data is written.
    broken.glsl.replace(broken.glsl.find("void main"), 4, "vod");
    ShaderDesc vertexOnly{"shVertexOnly", 1, vertexError, std::nullopt, {}};
    ShaderDesc pixelOnly{"shPixelOnly", 1, std::nullopt, pixelError, {}};
    ShaderDesc none{"shNone", 1, std::nullopt, std::nullopt, {}};
    ShaderDesc brokenVertex = Named(gamedata::FlashShader(), "shBroken");
    brokenVertex.vertex = broken;
    ShaderDesc smallBuffer = Named(TintShader(), "shSmall");
    // The source's uniform block needs 144 bytes, so a declared buffer of 64 makes the pixel stage
    // unusable.
    smallBuffer.pixel->buffers[0].size = 64;
    gamedata::GameDataWriter w;
    // The empty second place is written as a zero offset. It is skipped on loading, which gives
    // shPixelOnly index 1.
    gamedata::WriteShaders(w, {vertexOnly, std::nullopt, pixelOnly, none, brokenVertex, smallBuffer});
    ASSERT_TRUE(Load(w));

    struct Case
    {
        const char* name;
        const char* message;
        uint8_t stage;
    };
    const Case cases[] = {
        {"shVertexOnly", "vertex: syntax error at 'flaot'", 0},
        {"shPixelOnly", "pixel: undeclared identifier", 1},
        {"shNone", "Invalid shader", 0},
        {"shBroken", "Vertex shader not compatible with this device", 0},
        {"shSmall", "Pixel shader not compatible with this device", 1},
    };
    ASSERT_EQ(Shader_Count(), 5) << "a zero offset takes no index";
    for (int i = 0; i < 5; ++i)
    {
        const Shader* shader = Shader_Get(i);
        EXPECT_STREQ(shader->name, cases[i].name);
        ASSERT_NE(shader->errorMessage, nullptr) << cases[i].name;
        EXPECT_STREQ(shader->errorMessage, cases[i].message);
        EXPECT_EQ(shader->errorStage, cases[i].stage) << cases[i].name;
        EXPECT_EQ(shader->program, -1);
        // A shader without a program has no uniforms to find, so even a name that the vertex stage
        // declares gives -1.
        EXPECT_EQ(Shader_GetUniform(shader, "vr_Matrices"), -1);
    }
    EXPECT_NE(console.text.find("Invalid shader (is it marked as incompatible type for this target?) \"shNone\":\n"),
              std::string::npos);
    // A stage that fails to compile is not reported in this quoted form, which belongs to shaders
    // that come without usable stages.
    EXPECT_EQ(console.text.find("\"shBroken\":"), std::string::npos);
    EXPECT_STREQ(Shader_GetName(5), "<undefined>");

    // Selecting a shader without a program raises its message under the
    // heading of its stage; drawing goes on with the built-in shaders.
    CapturingConsole errors;
    // The report can arrive as a thrown exception or as console text, so both are gathered into
    // one string before the check.
    tagIConsole* savedSecond = g_pSecondMainConsole;
    g_pSecondMainConsole = &errors;
    const uint8_t savedHeadless = g_RunnerSettings.headless;
    g_RunnerSettings.headless = 1;
    std::string report;
    try {
        Shader_Set(1);
    } catch (const ZqTSLException& e) {
        report = e.LongMessage(); // a script error while script variables exist
    }
    report += errors.text;
    g_RunnerSettings.headless = savedHeadless;
    g_pSecondMainConsole = savedSecond;
    // Raising a fatal error changes the error flags, the next room and the exit code. They are put
    // back so that later tests do not start in a quitting program.
    g_ErrorShown = g_ErrorQuitting = 0;
    g_NewRoom = ROOM_CHANGE_NONE;
    g_RunnerProcess.exitCode = 0;
    EXPECT_NE(report.find("FATAL ERROR in Fragment Shader compilation\n\nShaderName: shPixelOnly\n\n\n"
                          "pixel: undeclared identifier"),
              std::string::npos)
        << report;
    // The failed selection leaves no user shader current, and the draw that follows comes out
    // white through the built-in ones.
    EXPECT_FALSE(Shader_IsUserShaderCurrent());
    EXPECT_EQ(Draw(-1, 0xFF, 1), 0xFFFFFFu);
}

TEST_F(ShadersTest, UniformsAreFoundByNameAndWrittenWithinTheirSize)
{
    gamedata::GameDataWriter w;
    gamedata::WriteShaders(w, {TintShader(0), Named(TintShader(1), "shTintTransposed"), gamedata::FlashShader()});
    ASSERT_TRUE(Load(w));
    ASSERT_EQ(Shader_Get(0)->errorMessage, nullptr) << console.text;
    ASSERT_EQ(Shader_Get(1)->errorMessage, nullptr) << console.text;
    const Shader* tint = Shader_Get(0);

    // Handles count the vertex stage's uniforms first and then the pixel stage's: matrices 0, tint
    // 1, pairs 2, matrix 3, count 4. The dropped u_elsewhere takes no number.
    EXPECT_EQ(Shader_GetUniform(tint, "vr_Matrices"), 0);
    EXPECT_EQ(tint->uniformMatrices, 0);
    EXPECT_EQ(Shader_GetUniform(tint, "u_tint"), 1) << "found with the leading underscore";
    EXPECT_EQ(Shader_GetUniform(tint, "_u_tint"), 1);
    EXPECT_EQ(Shader_GetUniform(tint, "u_elsewhere"), -1) << "its buffer does not exist";
    EXPECT_EQ(Shader_GetUniform(tint, "u_pairs"), 2) << "the handles after a dropped uniform move down";
    EXPECT_EQ(Shader_GetUniform(tint, "u_matrix"), 3);
    // An overlong name has to end as a plain miss, also when the underscore form is tried.
    EXPECT_EQ(Shader_GetUniform(tint, std::string(1100, 'u').c_str()), -1);
    EXPECT_EQ(Shader_GetSamplerIndex(Shader_Get(2), "vr_BaseTexture"), 0);
    EXPECT_EQ(Shader_GetSamplerIndex(tint, "vr_BaseTexture"), -1);

    const double values[4] = {0.25, 0.5, 0.75, 1.0};
    EXPECT_FALSE(Shader_SetUniformF(1, 4, values)) << "no shader is current";
    Shader_Set(0);
    EXPECT_TRUE(Shader_SetUniformF(1, 4, values));
    // Two components are written, so the uniform now holds 2, 3, 0.75 and 1.
    const double two[4] = {2.0, 3.0, 0, 0};
    EXPECT_TRUE(Shader_SetUniformF(1, 2, two));
    EXPECT_EQ(Stored<float>(0, 1, 0), 2.0f);
    EXPECT_EQ(Stored<float>(0, 1, 4), 3.0f);
    EXPECT_EQ(Stored<float>(0, 1, 8), 0.75f) << "the rest of the uniform keeps its values";
    // Valid handles run from 0 to 4 here, so -1 and 5 lie just outside on both sides.
    EXPECT_FALSE(Shader_SetUniformF(-1, 1, values));
    EXPECT_FALSE(Shader_SetUniformF(5, 1, values));
    // The fraction is cut off, so 7.9 is stored as 7.
    const double count[4] = {7.9, 0, 0, 0};
    EXPECT_TRUE(Shader_SetUniformI(4, 1, count));
    EXPECT_EQ(Stored<int32_t>(0, 4, 0), 7);

    // Six floats fill three pairs. They start at bytes 0, 16 and 32, which puts the sixth value at
    // 32 + 4 = 36.
    const float six[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(Shader_SetUniformArray(2, 6, six));
    EXPECT_EQ(Stored<float>(0, 2, 0), 1.0f);
    EXPECT_EQ(Stored<float>(0, 2, 16), 3.0f) << "each element starts a 16-byte register";
    EXPECT_EQ(Stored<float>(0, 2, 36), 6.0f);
    // Eight floats are two more than the array holds. The call prints a message, writes what fits
    // and still returns true.
    EXPECT_TRUE(Shader_SetUniformArray(2, 8, six));
    EXPECT_NE(console.text.find("Trying to set too much data for shader uniform u_pairs...\n"), std::string::npos);
    EXPECT_EQ(Stored<float>(0, 3, 0), 0.0f) << "nothing was written past the array";
    // One float is less than a single pair, which gives the message about too little data.
    EXPECT_TRUE(Shader_SetUniformArray(2, 1, six));
    EXPECT_NE(console.text.find("Trying to set too little data for shader uniform u_pairs...\n"), std::string::npos);
    // Five floats make two whole pairs and one float left over, which goes to the start of the
    // third pair at byte 32.
    EXPECT_TRUE(Shader_SetUniformArray(2, 5, six)) << "a remainder that fits goes to the next register";
    EXPECT_EQ(Stored<float>(0, 2, 32), 5.0f);

    // Each element holds its own index, so a stored value shows where it came from. Byte 4 holds
    // m[1] as given but m[4] when transposed.
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = float(i);
    EXPECT_TRUE(Shader_SetUniformMatrix(3, 1, m));
    EXPECT_EQ(Stored<float>(0, 3, 4), 1.0f) << "stored as given";
    Shader_Set(1);
    EXPECT_TRUE(Shader_SetUniformMatrix(3, 2, m)) << "more matrices than the uniform holds: one is written";
    EXPECT_EQ(Stored<float>(1, 3, 4), 4.0f) << "a type-1 shader stores the transpose";
    EXPECT_EQ(Stored<float>(1, 3, 16), 1.0f);
    // u_count follows the matrix in the buffer, so its 0 shows that the second matrix was not
    // written.
    EXPECT_EQ(Stored<float>(1, 4, 0), 0.0f);

    // The same handle addresses the current shader's uniform at that position.
    Shader_Set(2);
    EXPECT_FALSE(Shader_SetUniformF(1, 4, values)) << "the flash shader has one uniform";
}

TEST_F(ShadersTest, UniformValuesReachTheDrawAndSurviveADeviceReset)
{
    gamedata::GameDataWriter w;
    gamedata::WriteShaders(w, {TintShader(0), Named(TintShader(1), "shTintTransposed")});
    ASSERT_TRUE(Load(w));
    const double blue[4] = {0, 0, 1, 1};
    // Both matrix conventions have to place the quad alike; with the wrong one the sampled pixel
    // would not be expected to turn blue.
    for (int shader : {0, 1})
    {
        Shader_Set(shader);
        ASSERT_TRUE(Shader_IsUserShaderCurrent()) << console.text;
        EXPECT_TRUE(Shader_SetUniformF(1, 4, blue));
        EXPECT_EQ(Draw(-1, 0xFF, 4), kBlue & 0xFFFFFF) << "shader " << shader;
    }
    // Shader 1 is still selected here. Its device objects are made anew, while the stored values
    // must outlive them and be sent again without another setter call.
    Shader_ReleaseDeviceObjects();
    Shader_RestoreDeviceObjects();
    EXPECT_EQ(Draw(-1, 0xFF, 4), kBlue & 0xFFFFFF) << "the uniform kept its value and the layout was made again";
    Shader_Set(0);
    EXPECT_EQ(Draw(-1, 0xFF, 4), kBlue & 0xFFFFFF);
}

TEST_F(ShadersTest, AmbientColourAndLightsReachUserShaders)
{
    gamedata::GameDataWriter w;
    gamedata::WriteShaders(w, {LightShader()});
    ASSERT_TRUE(Load(w));
    Lights_SetAmbient(0x00004080); // red 0x80, green 0x40; the top byte is kept as given
    // The stored direction is the negated one, so z 0.8 comes back as -0.8, with 1 in the fourth
    // component.
    Lights_DefineDirection(0, 0.0f, 0.6f, 0.8f, 0x0000FF);
    Lights_DefineDirection(2, 1.0f, 0.0f, 0.0f, 0xFFFFFF); // stays off
    Lights_DefineDirection(3, 0.0f, 0.0f, 1.0f, 0x00FF00);
    // The range 0.25 is what the shader shows as blue: 0.25 * 255 is about 64, or 0x40.
    Lights_DefinePoint(5, 10, 20, 30, 0.25f, 0xFF0000);
    // Light 2 is left out, so it is defined but off and its colour row stays zero.
    for (int light : {0, 3, 5})
        Lights_Enable(light, true);

    Shader_Set(0);
    ASSERT_TRUE(Shader_IsUserShaderCurrent()) << console.text;
    const uint32_t drawn = Draw(-1, 0xFF, 4);
    EXPECT_NEAR(int(drawn & 0xFF), 0x80, 1) << std::hex << drawn;
    EXPECT_EQ((drawn >> 8) & 0xFF, 0xFFu);
    EXPECT_NEAR(int(drawn >> 16 & 0xFF), 0x40, 1);

    const int direction = Shader_GetUniform(Shader_Get(0), "vr_Lights_Direction");
    const int colour = Shader_GetUniform(Shader_Get(0), "vr_Lights_Colour");
    const int posRange = Shader_GetUniform(Shader_Get(0), "vr_Lights_PosRange");
    const int ambient = Shader_GetUniform(Shader_Get(0), "vr_AmbientColour");
    // Byte 4 is the green channel: 0x40 is 64, stored as 64 / 255.
    EXPECT_FLOAT_EQ(Stored<float>(0, ambient, 4), 64 / 255.0f);
    EXPECT_FLOAT_EQ(Stored<float>(0, ambient, 12), 0.0f) << "the ambient colour's top byte as given";
    EXPECT_FLOAT_EQ(Stored<float>(0, direction, 8), -0.8f) << "light 0's direction points back to the light";
    EXPECT_FLOAT_EQ(Stored<float>(0, direction, 12), 1.0f);
    // A light's row is 16 bytes long, so light 5 begins at byte 80 in each array.
    EXPECT_FLOAT_EQ(Stored<float>(0, direction, 5 * 16), 0.0f) << "a point light has no direction row";
    EXPECT_FLOAT_EQ(Stored<float>(0, posRange, 5 * 16 + 8), 30.0f);
    EXPECT_FLOAT_EQ(Stored<float>(0, posRange, 0), 0.0f) << "a directional light has no position";
    EXPECT_FLOAT_EQ(Stored<float>(0, colour, 0), 1.0f);
    EXPECT_FLOAT_EQ(Stored<float>(0, colour, 2 * 16), 0.0f) << "a light that is off adds no colour";

    // Ambient colour and lights are global and outlive the loaded shaders, so they are reset for
    // the tests that follow.
    Lights_SetAmbient(0xFFFFFFFF);
    for (int light : {0, 3, 5})
        Lights_Enable(light, false);
}

RValue Real(double v)
{
    RValue r{};
    RValue_FromReal(&r, v);
    return r;
}

// Calls a registered builtin with real arguments and a string at `textAt`.
RValue Call(const char* name, std::vector<double> reals, const char* text = nullptr, size_t textAt = 1)
{
    // Looks the builtin up in the function registry, so it has to be registered first. The entry's
    // count is not compared with the arguments passed.
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, index)) << name;
    const char* found = nullptr;
    TSLBuiltinFunction function = nullptr;
    int32_t count = 0;
    Function_GetEntry(index, found, function, count);
    std::vector<RValue> args;
    for (double v : reals)
        args.push_back(Real(v));
    if (text)
    {
        RValue t{};
        RValue_SetString(&t, text);
        // The default position 1 suits calls such as shader_get_uniform, where the name follows
        // the shader index.
        args.insert(args.begin() + long(textAt), t);
    }
    // A result of -99 means that the builtin did not set one.
    RValue result{};
    RValue_FromReal(&result, -99);
    function(result, nullptr, nullptr, int(args.size()), args.data());
    // The string argument is owned by this function, and the builtin has finished with the
    // arguments by now.
    for (RValue& a : args)
        RValue_Free(&a);
    return result;
}

TEST_F(ShadersTest, ShaderBuiltinsInTheirOrderSelectLookUpAndWrite)
{
    // With the registry emptied, the first shader builtin gets index 0, so positions in the table
    // below equal registry indices.
    Function_Clear();
    Builtins_RegisterShaders();
    // The second number is the argument count, with -1 for builtins that take a varying number of
    // values.
    const std::pair<const char*, int32_t> order[] = {
        {"shader_set", 1}, {"shader_get_name", 1}, {"shader_reset", 1}, {"shader_current", 0},
        {"shader_get_uniform", 2}, {"shader_get_sampler_index", 2}, {"shader_set_uniform_i", -1},
        {"shader_set_uniform_i_array", 2}, {"shader_set_uniform_f", -1}, {"shader_set_uniform_f_array", 2},
        {"shader_set_uniform_f_buffer", 4}, {"shader_set_uniform_matrix", 1}, {"shader_set_uniform_matrix_array", 2},
        {"shader_is_compiled", 1}, {"shaders_are_supported", 0}, {"texture_set_stage", 2},
        {"texture_get_texel_width", 1}, {"texture_get_texel_height", 1}};
    for (size_t i = 0; i < std::size(order); ++i)
    {
        const char* name = nullptr;
        TSLBuiltinFunction function = nullptr;
        int32_t count = 0;
        Function_GetEntry(int32_t(i), name, function, count);
        EXPECT_STREQ(name, order[i].first);
        EXPECT_EQ(count, order[i].second) << name;
    }

    gamedata::GameDataWriter w;
    gamedata::WriteShaders(w, {TintShader(0), gamedata::FlashShader()});
    ASSERT_TRUE(Load(w));
    const int page = RedLeftPage();
    EXPECT_EQ(Call("shader_current", {}).real, -1.0);
    Call("shader_set", {0});
    EXPECT_EQ(Call("shader_current", {}).real, 0.0);
    EXPECT_EQ(Call("shader_get_uniform", {0}, "u_tint").real, 1.0);
    EXPECT_EQ(Call("shader_get_sampler_index", {1}, "vr_BaseTexture").real, 0.0);
    EXPECT_TRUE(Call("shader_is_compiled", {0}).v64 != 0);
    EXPECT_TRUE(Call("shaders_are_supported", {}).v64 != 0);
    // Handle 1 is followed by five values for a uniform of four floats. The surplus 5 is ignored,
    // and the third value, blue, is stored at byte 8.
    Call("shader_set_uniform_f", {1, 0, 0, 1, 1, 5});
    EXPECT_EQ(Stored<float>(0, 1, 8), 1.0f);
    EXPECT_EQ(Draw(-1, 0xFF, 4), kBlue & 0xFFFFFF);
    Call("shader_reset", {0});
    EXPECT_EQ(Call("shader_current", {}).real, -1.0);
    EXPECT_FALSE(Shader_IsUserShaderCurrent());

    // The page is 2 texels wide, so a texel takes up 1 / 2 of it. The value -1 names no page and
    // gives 1.
    EXPECT_FLOAT_EQ(float(Call("texture_get_texel_width", {double(page)}).real), 0.5f);
    EXPECT_EQ(Call("texture_get_texel_height", {-1}).real, 1.0);
    // Stage 1 is set directly and read back; -1 then takes the texture off again, so that it does
    // not stay bound.
    Call("texture_set_stage", {1, double(page)});
    EXPECT_EQ(Graphics_GetDeviceStageTexture(1), Texture_GetSlot(page)->texture);
    Call("texture_set_stage", {1, -1});
    EXPECT_EQ(Graphics_GetDeviceStageTexture(1), nullptr);
    // Leaves the registry empty again, as the names registered here would otherwise shift the
    // indices of later tests.
    Function_Clear();
}

} // namespace
