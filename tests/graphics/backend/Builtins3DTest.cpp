/*
 * Calls the matrix, GPU state and light builtins through the function table and checks their
 * results, error texts and effect on the graphics state. The fixture registers the group for each
 * test and resets the render states afterwards; Matrix and MakeArray build script arrays, while
 * Numbers and ExpectNear take results apart. The tests that change the lights or fill the matrix
 * stack put these back themselves. Matrices are 16 numbers row by row, applied to row vectors, so
 * a translation is in elements 12 to 14.
 */
#include "graphics/backend/Builtins_3D.h"
#include "graphics/backend/Builtins_GpuGroups.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/Lights.h"
#include "graphics/backend/Primitives.h"
#include "graphics/backend/StateManager.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/graphics/backend/BuiltinGroupFixture.h"
#include "tests/library/LibraryTestSupport.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

namespace
{
// The "3D.." group registered into an emptied table, for a game of the
// second format, on an offscreen device.
class Builtins3DTest : public BuiltinGroupFixture<Builtins_Register3D>
{
protected:
    // Render and sampler states are held statically, so without the reset one test's settings
    // would carry over into the next.
    void TearDown() override
    {
        RenderStateManager::Reset();
        BuiltinGroupFixture::TearDown();
    }

    TestValue Matrix(const std::vector<double>& m)
    {
        std::vector<TestValue> elements;
        for (double v : m)
            elements.push_back(Num(v));
        return MakeArray(elements);
    }
    TestValue MakeArray(const std::vector<TestValue>& elements)
    {
        switch (elements.size())
        {
        // GrowTo below is given the last index, 15 for a 4 x 4 matrix; an empty list would pass
        // -1, so it is answered here with a fresh empty array.
        case 0: return objects.Array({});
        default: break;
        }
        TestValue array = objects.Array({});
        RefDynamicArrayOfRValue* a = array->pArray;
        a->GrowTo(static_cast<int32_t>(elements.size()) - 1);
        for (size_t i = 0; i < elements.size(); ++i)
            RValue_CopyConstruct(a->ElementAt(static_cast<int32_t>(i)), elements[i].get());
        return array;
    }

    // As a member this is built before SetUp runs, so the format is in place when the group is
    // registered; the first format gets fewer functions. It is also destroyed after objects.
    FormatAndStore format{true, 0};
    TestObjects objects;
};

// The numbers of an array result.
std::vector<double> Numbers(const TestValue& value)
{
    std::vector<double> out;
    EXPECT_EQ(RValue_GetKind(value.get()), VALUE_ARRAY);
    // EXPECT_EQ does not stop the function, so the kind is tested again before pArray is used; the
    // caller then gets an empty list.
    if (RValue_GetKind(value.get()) != VALUE_ARRAY)
        return out;
    for (int32_t i = 0; i < value->pArray->Length(); ++i)
        out.push_back(value->pArray->ElementAt(i)->real);
    return out;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    // The tolerance is relative above 1 and absolute below: 30 may be off by 0.0003, 0.003125 by
    // 0.00001.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::max(1.0, std::fabs(expected[i]))) << what << " [" << i << "]";
}

TEST_F(Builtins3DTest, RegistersTheGroupInItsOrderAndOnlyTheBuildersForFirstFormatGames)
{
    EXPECT_EQ(g_BuiltinFunctionCount, 100);
    const char* expected[] = {"matrix_get", "matrix_set", "matrix_build_identity", "matrix_build",
                              "matrix_build_lookat", "matrix_build_projection_ortho",
                              "matrix_build_projection_perspective", "matrix_build_projection_perspective_fov",
                              "matrix_multiply", "matrix_transform_vertex", "draw_texture_flush", "draw_flush",
                              "matrix_stack_push"};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_STREQ(g_pBuiltinFunctions[i].name, expected[i]);
    EXPECT_STREQ(g_pBuiltinFunctions[18].name, "gpu_set_blendenable");
    EXPECT_STREQ(g_pBuiltinFunctions[92].name, "draw_light_define_ambient") << "lights come last";
    EXPECT_STREQ(g_pBuiltinFunctions[99].name, "draw_get_lighting");
    EXPECT_EQ(GR_Draw_Get_Colour(), 0xFFFFFFFFu);
    EXPECT_EQ(CallReal("draw_flush", {}), 0.0);
    EXPECT_EQ(CallReal("draw_texture_flush", {}), 0.0);

    Function_Clear();
    g_fFormat2 = false;
    Builtins_Register3D();
    EXPECT_EQ(g_BuiltinFunctionCount, 12);
}

// Expected values computed apart from the runner (plain double arithmetic
// of the builders' definitions).
TEST_F(Builtins3DTest, MatrixBuildersAgreeWithIndependentlyComputedMatrices)
{
    // The last row is the position. The first three columns have lengths 1, 2 and 3, the scale
    // arguments, so the scaling is applied after the rotation.
    const std::vector<double> build = {0.659739615, -0.871191486, 1.83711728, 0, 0.749999993, 0.866025458, -1.49999996, 0,
                                       -0.0473671902, 1.57829823, 1.83711737, 0, 10, 20, 30, 1};
    // The view direction from (1, 2, 3) to (4, 6, 3) is (3, 4, 0) / 5, found in the third column;
    // up, (0, 0, 1), is the second. The last row has the eye's negated products with the columns,
    // for example -(1 * 0.6 + 2 * 0.8) = -2.2.
    const std::vector<double> lookat = {-0.8, 0, 0.6, 0, 0.6, 0, 0.8, 0, 0, 1, 0, 0, -0.4, -3, -2.2, 1};
    struct Case
    {
        const char* name;
        std::vector<double> args;
        std::vector<double> expected;
    };
    // The projections map depth to 0..1. The orthographic one has 2 / 640 and 1 / (1000 - 1); the
    // perspective ones scale depth by 1000 / 999 and copy z into w through element 11. The field
    // of view is vertical and in degrees: 1 / tan(30) = 1.7320508, and dividing that by 4 / 3
    // gives the horizontal 1.2990381.
    const Case cases[] = {
        {"matrix_build", {10, 20, 30, 30, 45, 60, 1, 2, 3}, build},
        {"matrix_build_lookat", {1, 2, 3, 4, 6, 3, 0, 0, 1}, lookat},
        {"matrix_build_projection_ortho", {640, 480, 1, 1000},
         {0.003125, 0, 0, 0, 0, 0.00416666667, 0, 0, 0, 0, 0.001001001, 0, 0, 0, -0.001001001, 1}},
        {"matrix_build_projection_perspective", {640, 480, 1, 1000},
         {0.003125, 0, 0, 0, 0, 0.00416666667, 0, 0, 0, 0, 1.001001, 1, 0, 0, -1.001001, 0}},
        {"matrix_build_projection_perspective_fov", {60, 4.0 / 3.0, 1, 1000},
         {1.29903815, 0, 0, 0, 0, 1.73205087, 0, 0, 0, 0, 1.001001, 1, 0, 0, -1.001001, 0}},
        {"matrix_build_identity", {}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        std::vector<TestValue> args;
        for (double v : c.args)
            args.push_back(Num(v));
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(c.name, id));
        TestValue result = Undefined();
        std::vector<RValue> raw;
        for (const TestValue& a : args)
            raw.push_back(a.v);
        // One spare slot keeps raw.data() pointing at storage even for matrix_build_identity,
        // which has no arguments; the count passed on is still args.size().
        raw.resize(raw.size() + 1);
        g_pBuiltinFunctions[id].function(result.v, nullptr, nullptr, static_cast<int>(args.size()), raw.data());
        ExpectNear(Numbers(result), c.expected, c.name);
    }

    // The left matrix applies first: element 0 is row 0 of build times column 0 of lookat, 0.6597
    // * -0.8 + -0.8712 * 0.6, about -1.0505.
    ExpectNear(Numbers(CallBuiltin("matrix_multiply", {Matrix(build), Matrix(lookat)})),
               {-1.05050658, 1.83711728, -0.30110942, 0, -0.0803847196, -1.49999996, 1.14282036, 0, 0.98487269,
                1.83711737, 1.23421827, 0, 3.6, 27, 19.8, 1},
               "multiply");
    // Without a w argument, w counts as 1 and three numbers come back. With 0.5 only half the
    // position is added, 12.0176 - 5 = 7.0176, and w is returned as a fourth number.
    ExpectNear(Numbers(CallBuiltin("matrix_transform_vertex", {Matrix(build), Num(1), Num(2), Num(3)})),
               {12.017638, 25.5957541, 34.3484695}, "transform");
    ExpectNear(Numbers(CallBuiltin("matrix_transform_vertex", {Matrix(build), Num(1), Num(2), Num(3), Num(0.5)})),
               {7.01763803, 15.5957541, 19.3484695, 0.5}, "transform with w");
    const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectNear(Numbers(CallBuiltin("matrix_transform_vertex", {Matrix(identity), Num(1), Num(2), Num(3), Num(0)})),
               {1, 2, 3, 0}, "identity with w 0");
}

TEST_F(Builtins3DTest, MatrixArgumentsAreCheckedBeforeUse)
{
    const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<double> shortMatrix = {1, 0, 0, 0, 0, 1};
    struct Case
    {
        // Held as a callable because the error is raised during the call, which has to happen
        // inside ReportedError.
        std::function<void()> call;
        const char* error;
    };
    const Case cases[] = {
        {[&] { CallBuiltin("matrix_get", {Num(3)}); }, "Illegal matrix type"},
        {[&] { CallBuiltin("matrix_set", {Num(0), Num(1)}); }, "Illegal argument type, expecting matrix"},
        {[&] { CallBuiltin("matrix_set", {Num(0), Matrix(shortMatrix)}); }, "Illegal matrix"},
        {[&] { CallBuiltin("matrix_build", {Num(1)}); }, "Illegal argument count or type"},
        {[&] { CallBuiltin("matrix_build_projection_perspective", {Num(0), Num(1), Num(1), Num(2)}); },
         "matrix_build_projection_perspective() - can't have width or height of zero"},
        {[&] { CallBuiltin("matrix_build_projection_perspective_fov", {Num(60), Num(0), Num(1), Num(2)}); },
         "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero"},
        {[&] { CallBuiltin("matrix_multiply", {Matrix(identity)}); }, "Illegal argument count expected 2 got 1"},
        {[&] { CallBuiltin("matrix_multiply", {Matrix(identity), Num(2)}); }, "Illegal argument type expected array"},
        {[&] { CallBuiltin("matrix_multiply", {Matrix(identity), Matrix(shortMatrix)}); },
         "Illegal matrix expected array with 16 elements"},
        {[&] { CallBuiltin("matrix_transform_vertex", {Num(1), Num(1), Num(2), Num(3)}); }, "Illegal argument type"},
        {[&] { CallBuiltin("matrix_transform_vertex", {Matrix(shortMatrix), Num(1), Num(2), Num(3)}); },
         "Illegal matrix expected array with 16 elements"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportedError(c.call), c.error);
}

TEST_F(Builtins3DTest, MatrixSetAndGetGoThroughTheDrawingMatrices)
{
    std::vector<double> m(16, 0.0);
    // Sixteen different values, so a transposed or shifted matrix would be noticed.
    for (int i = 0; i < 16; ++i)
        m[i] = i + 1;
    CallBuiltin("matrix_set", {Num(MATRIX_VIEW), Matrix(m)});
    float stored[16];
    // Read straight from the drawing side, so that the setter and getter are not just compared
    // with each other.
    Graphics::GetMatrix(MATRIX_VIEW, stored);
    EXPECT_EQ(stored[13], 14.0f);
    ExpectNear(Numbers(CallBuiltin("matrix_get", {Num(MATRIX_VIEW)})), m, "view");
}

TEST_F(Builtins3DTest, MatrixStackHoldsFiftyPushesAndPopsBackToTheIdentity)
{
    const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(CallReal("matrix_stack_is_empty", {}), 1.0);
    std::vector<double> translate = identity;
    translate[12] = 2, translate[13] = 3;
    std::vector<double> scale = identity;
    scale[0] = 4;
    CallBuiltin("matrix_stack_push", {Matrix(translate)});
    CallBuiltin("matrix_stack_push", {Matrix(scale)});
    // The new matrix applies before the one below it.
    std::vector<double> expected = identity;
    // With row vectors the product is scale times translate. The other order would also scale the
    // offset and leave 2 * 4 = 8 in element 12.
    expected[0] = 4, expected[12] = 2, expected[13] = 3;
    ExpectNear(Numbers(CallBuiltin("matrix_stack_top", {})), expected, "scale then translate");
    EXPECT_EQ(CallReal("matrix_stack_is_empty", {}), 0.0);

    CallBuiltin("matrix_stack_clear", {});
    // A push without an argument is accepted and takes a place on the stack. Fifty fit, and the
    // next one is refused.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(ReportedError([] { CallBuiltin("matrix_stack_push", {}); }), "") << i;
    EXPECT_EQ(ReportedError([] { CallBuiltin("matrix_stack_push", {}); }), "matrix_stack_push() - stack is full");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("matrix_stack_set", {Num(1)}); }), "matrix_stack_set() - expects matrix");
    // Two pops more than there were pushes; the extra ones must leave the stack empty with the
    // identity on top.
    for (int i = 0; i < 52; ++i)
        CallBuiltin("matrix_stack_pop", {});
    EXPECT_EQ(CallReal("matrix_stack_is_empty", {}), 1.0);
    ExpectNear(Numbers(CallBuiltin("matrix_stack_top", {})), identity, "popped below the bottom");

    EXPECT_EQ(ReportedError([&] { CallBuiltin("matrix_stack_push", {Num(1)}); }),
              "matrix_stack_push() - argument must be matrix");
    EXPECT_EQ(CallReal("matrix_stack_is_empty", {}), 0.0) << "a refused push has already raised the top";
    // Setting replaces the top entry, here the one that the refused push left behind.
    CallBuiltin("matrix_stack_set", {Matrix(scale)});
    ExpectNear(Numbers(CallBuiltin("matrix_stack_top", {})), scale, "set");
    CallBuiltin("matrix_stack_clear", {});
}

TEST_F(Builtins3DTest, LightsKeepTheirTableAndMirrorIntoTheDeviceBlock)
{
    EXPECT_EQ(CallReal("draw_light_get_ambient", {}), 4294967295.0);
    CallBuiltin("draw_light_define_point", {Num(0), Num(10), Num(20), Num(30), Num(100), Num(255)});
    // The result lists the enabled flag, the kind, three coordinates, the range and the colour.
    // Colour 255 comes back as 0xFF0000FF, or 4278190335, because the alpha byte is filled in.
    ExpectNear(Numbers(CallBuiltin("draw_light_get", {Num(0)})), {0, 1, 10, 20, 30, 100, 4278190335.0}, "point");
    // The direction (0, 3, 4) has length 5. The table keeps it normalised and reversed, (0, -0.6,
    // -0.8), while the device block has 0.6 with its sign kept.
    CallBuiltin("draw_light_define_direction", {Num(1), Num(0), Num(3), Num(4), Num(0x00FF00)});
    CallBuiltin("draw_light_enable", {Num(1), Num(1)});
    ExpectNear(Numbers(CallBuiltin("draw_light_get", {Num(1)})), {1, 0, 0, -0.6, -0.8, 1, 4278255360.0},
               "directional");
    const StateLight& device = StateManager::Light(1);
    EXPECT_EQ(device.enabled, 1);
    EXPECT_FLOAT_EQ(device.posdir[1], 0.6f) << "the device copy keeps the direction as given";
    EXPECT_FLOAT_EQ(device.colour[1], 1.0f);
    EXPECT_FLOAT_EQ(device.colour[3], 1.0f);

    // The table returns the colour with its own alpha, 0x20, but the device gets an alpha of 1.
    // Red is the low byte, 0x80.
    CallBuiltin("draw_light_define_ambient", {Num(0x20406080)});
    EXPECT_EQ(CallReal("draw_light_get_ambient", {}), double(0x20406080));
    EXPECT_FLOAT_EQ(StateManager::Ambient()[0], 0x80 / 255.0f);
    EXPECT_FLOAT_EQ(StateManager::Ambient()[3], 1.0f);
    CallBuiltin("draw_set_lighting", {Num(1)});
    EXPECT_EQ(CallReal("draw_get_lighting", {}), 1.0);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_LIGHTING), 1u);

    EXPECT_EQ(ReportedError([] { CallBuiltin("draw_light_enable", {Num(8), Num(1)}); }),
              "Light index out of range - must be between 0 and 7 (inclusive)");
    EXPECT_EQ(ReportedError([] { CallBuiltin("draw_light_get", {Num(-1)}); }),
              "draw_light_get() - light index out of range");
    EXPECT_EQ(ReportedError([] { CallBuiltin("draw_light_get", {}); }),
              "draw_light_get() - wrong number of arguments - should take light index");

    // Puts back the lighting switch, light 1 and the white ambient colour that the first check of
    // this test expects to find.
    CallBuiltin("draw_set_lighting", {Num(0)});
    CallBuiltin("draw_light_enable", {Num(1), Num(0)});
    CallBuiltin("draw_light_define_ambient", {Num(4294967295.0)});
}

TEST_F(Builtins3DTest, BlendModesMapToFactorsAndBack)
{
    struct Case
    {
        int mode, src, dest, readBack;
    };
    // An unknown mode such as 7 gets the factors of mode 0 and also reads back as 0.
    const Case cases[] = {{0, 5, 6, 0}, {1, 5, 2, 1}, {2, 5, 4, 2}, {3, 1, 4, 3}, {7, 5, 6, 0}};
    for (const Case& c : cases)
    {
        CallBuiltin("gpu_set_blendmode", {Num(c.mode)});
        EXPECT_EQ(CallReal("gpu_get_blendmode_src", {}), c.src) << c.mode;
        EXPECT_EQ(CallReal("gpu_get_blendmode_destalpha", {}), c.dest) << c.mode;
        EXPECT_EQ(CallReal("gpu_get_blendmode", {}), c.readBack) << c.mode;
    }
    // The pair 5 and 6 alone would be mode 0, but with the different alpha pair 2 and 2 the
    // combination matches no mode, so the mode reads as -1.
    CallBuiltin("gpu_set_blendmode_ext_sepalpha", {Num(5), Num(6), Num(2), Num(2)});
    EXPECT_EQ(CallReal("gpu_get_blendmode", {}), -1.0);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_SEPARATEALPHABLENDENABLE), 1u);
    // Only the first two elements count; the 9 is ignored, and the alpha pair follows the colour
    // pair.
    CallBuiltin("gpu_set_blendmode_ext", {MakeArray({Num(2), Num(4), Num(9)})});
    EXPECT_EQ(Numbers(CallBuiltin("gpu_get_blendmode_ext_sepalpha", {})), (std::vector<double>{2, 4, 2, 4}));
    EXPECT_EQ(ReportedError([&] { CallBuiltin("gpu_set_blendmode_ext", {MakeArray({Num(2)})}); }),
              "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("gpu_set_blendmode_ext_sepalpha", {Num(1)}); }),
              "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters");
    EXPECT_EQ(ReportedError([] { CallBuiltin("gpu_get_blendmode", {Num(1)}); }),
              "gpu_get_blendmode() - shouldn't take any arguments");
}

TEST_F(Builtins3DTest, StateSettersGettersAndTheFogSwitch)
{
    // The fog colour is stored with its alpha byte set, so 0x123456 reads back as 0xFF123456.
    CallBuiltin("gpu_set_fog", {Num(1), Num(0x123456), Num(10), Num(100)});
    EXPECT_EQ(Numbers(CallBuiltin("gpu_get_fog", {})), (std::vector<double>{1, double(0xFF123456), 10, 100}));
    CallBuiltin("gpu_set_fog", {Num(0), Num(255), Num(0), Num(50)});
    EXPECT_EQ(Numbers(CallBuiltin("gpu_get_fog", {})), (std::vector<double>{0, double(0xFF123456), 10, 100}))
        << "switching fog off keeps colour, start and end";

    CallBuiltin("gpu_set_colourwriteenable", {MakeArray({Num(1), Num(0), Num(1), Num(0)})});
    // Red, green, blue and alpha take the bits 1, 2, 4 and 8, so red with blue is 1 + 4 = 5.
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_COLORWRITEENABLE), 5u);
    EXPECT_EQ(Numbers(CallBuiltin("gpu_get_colorwriteenable", {})), (std::vector<double>{1, 0, 1, 0}));

    CallBuiltin("gpu_set_zwriteenable", {Num(5)});
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_ZWRITEENABLE), 1u);
    CallBuiltin("gpu_set_zfunc", {Num(3)});
    EXPECT_EQ(CallReal("gpu_get_zfunc", {}), 3.0);

    CallBuiltin("gpu_set_texfilter_ext", {Num(2), Num(1)});
    EXPECT_EQ(CallReal("gpu_get_texfilter_ext", {Num(2)}), 1.0);
    // The getter without a stage reads stage 0, which the change to stage 2 has not touched.
    EXPECT_EQ(CallReal("gpu_get_texfilter", {}), 0.0);
    EXPECT_EQ(RenderStateManager::GetSamplerState(2, SS_MINFILTER), 1u);
    CallBuiltin("gpu_set_texrepeat", {Num(0)});
    // The setter without a stage has reached stage 7 as well; repeat switched off is stored as
    // address mode 1.
    EXPECT_EQ(RenderStateManager::GetSamplerState(7, SS_ADDRESSV), 1u);
    EXPECT_EQ(CallReal("gpu_get_texrepeat_ext", {Num(7)}), 0.0);
    CallBuiltin("gpu_set_tex_mip_bias", {Num(-0.5)});
    EXPECT_EQ(CallReal("gpu_get_tex_mip_bias_ext", {Num(5)}), -0.5);
    EXPECT_EQ(CallReal("gpu_get_tex_mip_bias_ext", {Num(8)}), -1.0) << "a stage outside 0..7";
    EXPECT_EQ(CallReal("gpu_get_texfilter_ext", {Num(-1)}), 0.0);

    CallBuiltin("gpu_set_tex_max_aniso", {Num(4)});
    // Cleared so that the comparison sees only the refusal. This error goes to the console instead
    // of raising an exception, and stage 1 keeps its 4.
    console.text.clear();
    CallBuiltin("gpu_set_tex_max_aniso_ext", {Num(1), Num(17)});
    EXPECT_EQ(console.text, "gpu_set_tex_max_aniso() - value must be between 1 and 16\n");
    EXPECT_EQ(CallReal("gpu_get_tex_max_aniso_ext", {Num(1)}), 4.0);

    CallBuiltin("gpu_push_state", {});
    CallBuiltin("gpu_set_cullmode", {Num(2)});
    CallBuiltin("gpu_pop_state", {});
    EXPECT_EQ(CallReal("gpu_get_cullmode", {}), 0.0);
    EXPECT_EQ(ReportedError([] { CallBuiltin("gpu_set_cullmode", {}); }),
              "gpu_set_cullmode() - should be passed a single parameter");
}

// Every render state and every sampler state of every stage, as numbers.
std::vector<uint32_t> AllStates()
{
    std::vector<uint32_t> states;
    for (int i = 0; i < kRenderStateCount; ++i)
        states.push_back(RenderStateManager::GetRenderState(i));
    // Sampler states follow the render states stage by stage, so a kind is found at
    // kRenderStateCount + stage * kSamplerKinds + kind.
    for (int stage = 0; stage < kSamplerStages; ++stage)
        for (int kind = 0; kind < kSamplerKinds; ++kind)
            states.push_back(RenderStateManager::GetSamplerState(stage, kind));
    return states;
}

TEST_F(Builtins3DTest, StateMapRoundTripsAndSetsByKeyAndStage)
{
    CallBuiltin("gpu_set_fog", {Num(1), Num(0x00FF00), Num(1.5), Num(99.25)});
    CallBuiltin("gpu_set_tex_mip_bias_ext", {Num(6), Num(0.75)});
    CallBuiltin("gpu_set_blendmode", {Num(1)});
    const int32_t map = int32_t(CallReal("gpu_get_state", {}));
    // Eighteen entries for the render states and ten for each of the 8 sampler stages, 98 in all.
    EXPECT_EQ(DsMap_Get(map)->Size(), 18 + 10 * 8);
    const std::vector<uint32_t> before = AllStates();
    // Without this reset the states would still hold their old values, and the comparison would
    // pass even if the map set nothing.
    RenderStateManager::Reset();
    CallBuiltin("gpu_set_state", {Num(map)});
    EXPECT_EQ(AllStates(), before);

    // Digits at the end of a sampler key choose the stage, so maxaniso3 is stage 3. Keys missing
    // from the map leave their states alone.
    const int32_t edits = DsMap_CreateWithPairs(0);
    DsMap_AddReal(edits, "maxaniso3", 8);
    DsMap_AddReal(edits, "mipmip", 2.5);
    DsMap_AddReal(edits, "zfunc1", 7);
    DsMap_AddReal(edits, "fogstart", 4.25);
    const std::vector<uint32_t> unchanged = AllStates();
    CallBuiltin("gpu_set_state", {Num(edits)});
    EXPECT_EQ(RenderStateManager::GetSamplerState(3, SS_MAXANISO), 8u);
    EXPECT_EQ(RenderStateManager::GetSamplerState(2, SS_MAXANISO), unchanged[kRenderStateCount + 2 * kSamplerKinds + SS_MAXANISO]);
    EXPECT_EQ(RenderState_BitsFloat(RenderStateManager::GetSamplerState(0, SS_MINMIP)), 2.5f) << "no digits: stage 0";
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_ZFUNC), unchanged[RS_ZFUNC]) << "zfunc1 matches nothing";
    EXPECT_EQ(RenderState_BitsFloat(RenderStateManager::GetRenderState(RS_FOGSTART)), 4.25f);
    EXPECT_EQ(ReportedError([] { CallBuiltin("gpu_set_state", {Num(99999)}); }),
              "gpu_set_state() - ds_map index is invalid");
}

// Half-transparent red over blue: additive keeps the blue, normal halves it.
TEST_F(Builtins3DTest, BlendModeBuiltinsChangeWhatIsDrawn)
{
    // Colours hold red in the low byte, so this is red and the 0xFFFF0000 below is opaque blue.
    GR_Draw_Set_Colour(0x0000FF);
    GR_Draw_Set_Alpha(0.5f);
    CallBuiltin("gpu_set_blendenable", {Num(1)});
    for (int mode : {1, 0})
    {
        CallBuiltin("gpu_set_blendmode", {Num(mode)});
        GR_Draw_Clear(0xFFFF0000); // blue
        GR_Draw_Rectangle(0, 0, 31, 31, false);
        const uint32_t p = Pixel(ReadTarget(), 5, 5);
        // Red is 255 * 0.5 in both modes, as the target had none. Blue keeps its full 255 under
        // additive, where its factor is one, and drops to 255 * (1 - 0.5) under normal; the
        // tolerance of 2 allows for rounding.
        EXPECT_NEAR(int(p & 0xFF), 0x80, 2) << mode << std::hex << " " << p;
        EXPECT_NEAR(int(p >> 16 & 0xFF), mode == 1 ? 0xFF : 0x80, 2) << mode << std::hex << " " << p;
    }
}
} // namespace
