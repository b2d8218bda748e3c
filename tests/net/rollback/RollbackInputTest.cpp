// Input definitions and records: labels with several keycodes, bit widths,
// the default layout, refused definitions, the range of players, and the
// pressed and released views across frames.
#include "platform/input/IO_FrameState.h"
#include "tests/net/rollback/RollbackWorld.h"

#include <cstring>

namespace
{
class RollbackInputTest : public RollbackWorld
{
protected:
    void TearDown() override
    {
        // The key table is global; a key left down here would show up in the next test's gathered
        // input.
        std::memset(g_InputFrame.keyDown, 0, sizeof g_InputFrame.keyDown);
        RollbackWorld::TearDown();
    }

    static ZqObjectBase* Definition(std::initializer_list<std::pair<const char*, std::vector<double>>> members)
    {
        ZqObjectBase* d = NewStruct();
        for (const auto& [label, codes] : members) {
            // A single code is stored as a plain number and several as an array, so both forms a
            // definition may take are exercised.
            if (codes.size() == 1) {
                SetReal(d, label, codes[0]);
                continue;
            }
            // GrowTo takes the highest index, not a count: two codes ask for index 1. An empty
            // list skips the call, which would otherwise get -1.
            RValue array{};
            array.pArray = Array_New();
            array.kind = VALUE_ARRAY;
            if (!codes.empty())
                array.pArray->GrowTo(static_cast<int32_t>(codes.size()) - 1);
            for (size_t i = 0; i < codes.size(); ++i)
                RValue_FromReal(array.pArray->ElementAt(static_cast<int32_t>(i)), codes[i]);
            d->SetMemberValue(label, &array, 7);
            RValue_Destroy(&array);
        }
        return d;
    }

    // Player 0's record for one frame, then its struct.
    static ZqObjectBase* Frame(std::vector<uint8_t> record, RValue& holder)
    {
        // The order matters: the record becomes the current input, the shift makes it the player's
        // newest frame, and only then is the struct read. The result belongs to the holder, which
        // must outlive its use.
        RollbackInput_AllCurrent() = std::move(record);
        RollbackInput_ShiftFrames();
        RollbackInput_GetStruct(&holder, 0, false);
        return holder.pObj;
    }
};

TEST_F(RollbackInputTest, OneLabelMayHoldSeveralKeycodes)
{
    ASSERT_TRUE(RollbackInput_Define(Definition({{"jump", {32, 38}}})));
    // Two keycodes take one bit each and fit in one byte. The definition keeps an entry per
    // keycode, not per label.
    EXPECT_EQ(RollbackInput_Size(), 1);
    ASSERT_EQ(RollbackInput_Definition().size(), 2u);
    RollbackInput_AllocatePlayers(1);
    for (int key : {32, 38}) {
        // The table is cleared for each key, so either key alone has to set the label.
        std::memset(g_InputFrame.keyDown, 0, sizeof g_InputFrame.keyDown);
        g_InputFrame.keyDown[key] = 1;
        RValue input{};
        ZqObjectBase* s = Frame(RollbackInput_Gather(), input);
        EXPECT_EQ(Real(s, "jump"), 1) << key;
    }
}

TEST_F(RollbackInputTest, AnAxisTakesNineBitsAndRestsAtTwoHundredFifty)
{
    ASSERT_TRUE(RollbackInput_Define(Definition({{"move", {32785}}, {"fire", {90}}})));
    // One bit for the key and nine for the axis make 10 bits, hence two bytes.
    EXPECT_EQ(RollbackInput_Size(), 2);
    RollbackInput_AllocatePlayers(1);
    const std::vector<uint8_t> record = RollbackInput_Gather();
    // Keycode 90 comes first (1 bit), then the axis: 250 = 0b011111010, most
    // significant bit first from bit 1.
    uint32_t axis = 0;
    // Record bit n is bit n % 8 of byte n / 8, counted from the lowest. At rest, bits 2 to 6 and
    // bit 8 are set, so the two bytes are 0x7C and 0x01.
    for (int bit = 1; bit <= 9; ++bit)
        axis = (axis << 1) | ((record[static_cast<size_t>(bit / 8)] >> (bit % 8)) & 1u);
    EXPECT_EQ(axis, 250u);
    RValue input{};
    ZqObjectBase* s = Frame(record, input);
    EXPECT_DOUBLE_EQ(Real(s, "move"), 0.0);
}

TEST_F(RollbackInputTest, TheDefaultDefinitionPacksSpaceFirstAndZLast)
{
    RollbackInput_EnsureDefinition();
    EXPECT_EQ(RollbackInput_Size(), 2);
    RollbackInput_AllocatePlayers(1);
    g_InputFrame.keyDown[32] = 1;
    g_InputFrame.keyDown[90] = 1;
    // Space is record bit 0, hence 0x01 in the first byte. Z is bit 11, which is bit 3 of the
    // second byte, hence 0x08.
    EXPECT_EQ(RollbackInput_Gather(), (std::vector<uint8_t>{0x01, 0x08}));
}

TEST_F(RollbackInputTest, RefusedDefinitionsLeaveTheOldOne)
{
    ASSERT_TRUE(RollbackInput_Define(Definition({{"a", {65}}})));
    const struct
    {
        ZqObjectBase* definition;
        const char* error;
    } cases[] = {
        {Definition({{"a", {65}}, {"b", {65}}}), "Input definition contains constant 65 twice which is not allowed."},
        {NewStruct(), "Empty input definition."},
        // 246 bits: 31 bytes, one more than a player's input carries.
        {Definition({{"x", {40960, 40961}}, {"k", {1, 2, 3, 4, 5, 32769, 32770, 32771, 32772, 32773, 32774}},
                     {"t", {32775, 32776}}, {"m", {40962, 40963}}, {"w", {40964, 40965}},
                     {"p", {32777, 32778, 32779, 32780, 32781, 32782, 32783, 32784}},
                     {"axes", {32785, 32786, 32787, 32788}},
                     {"keys", {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77,
                               78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 96, 97, 98, 99, 100, 101, 102, 103,
                               104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
                               121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138,
                               139, 140}}}),
         "Input definition takes 31 bytes, more than the 30 bytes a player's input can carry."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { RollbackInput_Define(c.definition); }), c.error);
        // The check runs after each refusal: a definition must be judged as a whole before the old
        // one is replaced. The size is asserted first because the next line indexes the list.
        ASSERT_EQ(RollbackInput_Definition().size(), 1u);
        EXPECT_EQ(RollbackInput_Definition()[0].keycode, 65);
    }
}

TEST_F(RollbackInputTest, APlayerOutOfRangeIsReported)
{
    RollbackInput_EnsureDefinition();
    RollbackInput_AllocatePlayers(2);
    RValue input{};
    // Two players were allocated, so the ids run from 0 to 1.
    EXPECT_EQ(ErrorOf([&] { RollbackInput_GetStruct(&input, 5, false); }), "Input player_id 5 is out of range.");
}

TEST_F(RollbackInputTest, AKeyHeldTwoFramesIsPressedOnlyOnTheFirst)
{
    ASSERT_TRUE(RollbackInput_Define(Definition({{"jump", {32}}})));
    RollbackInput_AllocatePlayers(1);
    // The columns are held, pressed and released. The second frame is held but not pressed because
    // the frame before it was already down; the third is released because the key has just gone
    // up.
    const double expected[][3] = {{1, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    const std::vector<uint8_t> records[] = {{1}, {1}, {0}};
    for (int frame = 0; frame < 3; ++frame) {
        RValue input{};
        ZqObjectBase* s = Frame(records[frame], input);
        EXPECT_EQ(Real(s, "jump"), expected[frame][0]) << frame;
        EXPECT_EQ(Real(s, "jump_pressed"), expected[frame][1]) << frame;
        EXPECT_EQ(Real(s, "jump_released"), expected[frame][2]) << frame;
    }
}

TEST_F(RollbackInputTest, RoomMouseCoordinatesKeepTheirSign)
{
    ASSERT_TRUE(RollbackInput_Define(Definition({{"mx", {40960}}})));
    RollbackInput_AllocatePlayers(1);
    const int32_t x = -37;
    std::vector<uint8_t> record(4, 0);
    // The unsigned copy makes the shifts well defined. The value's highest bit goes to record bit
    // 0, so -37, or 0xFFFFFFDB, becomes the bytes FF FF FF DB.
    const auto bits = static_cast<uint32_t>(x);
    for (int i = 0; i < 32; ++i)
        if ((bits >> (31 - i)) & 1u)
            record[static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(1u << (i % 8));
    RValue input{};
    // Read without its sign, the value would come back as 4294967259.
    EXPECT_EQ(Real(Frame(record, input), "mx"), -37);
}
} // namespace
