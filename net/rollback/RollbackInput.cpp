/*
 * Packs the local player's devices into a compact bit record and turns the players' records back
 * into script structs. A definition of labels and keycodes fixes the layout: RollbackInput_Gather
 * writes with it and WalkRecord reads with it, both stepping by RollbackInput_Width, so the two
 * agree on each position. The definition comes first, then RollbackInput_AllocatePlayers, which
 * sizes the buffers from it. For each frame the joined records go into the buffer of
 * RollbackInput_AllCurrent, RollbackInput_ShiftFrames splits them by player, and
 * RollbackInput_GetStruct reads the split copies.
 */
#include "net/rollback/RollbackInput.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "net/rollback/core/GameInput.h"
#include "platform/input/CGamepad.h"
#include "platform/input/Gamepad_Codes.h"
#include "platform/input/Gamepad_Slots.h"
#include "platform/input/IO_FrameState.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"

#include <algorithm>
#include <map>
#include <string>

namespace
{
constexpr uint32_t kScriptMember = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

enum Keycode : int32_t
{
    KEY_MOUSE_FIRST = 1,
    KEY_MOUSE_LAST = 5,
    KEY_PAD_FIRST = 32769,
    KEY_PAD_TRIGGER_LEFT = 32775,
    KEY_PAD_TRIGGER_RIGHT = 32776,
    KEY_PAD_BUTTON_LAST = 32784,
    KEY_PAD_AXIS_FIRST = 32785,
    KEY_PAD_AXIS_LAST = 32788,
    KEY_MOUSE_ROOM_X = 40960,
    KEY_MOUSE_ROOM_Y = 40961,
    KEY_MOUSE_WINDOW_X = 40962,
    KEY_MOUSE_WINDOW_Y = 40963,
    KEY_WHEEL_UP = 40964,
    KEY_WHEEL_DOWN = 40965,
};

// The widths that hold 250, 500 and 16000.
constexpr int32_t kTriggerBits = 8;
constexpr int32_t kAxisBits = 9;
constexpr int32_t kWindowBits = 14;
constexpr int32_t kRoomBits = 32;
// A trigger at 0.5 is stored as 125 and read back as 125 / 250 = 0.5; steps finer than 1/250 are
// lost.
constexpr double kTriggerScale = 250.0;
// An axis from -1 to 1 is moved to 0 to 500: 0.5 becomes 1.5 * 500 * 0.5 = 375, and 375 / 500 * 2
// - 1 gives 0.5 again.
constexpr double kAxisScale = 500.0;

bool IsTrigger(int32_t k) { return k == KEY_PAD_TRIGGER_LEFT || k == KEY_PAD_TRIGGER_RIGHT; }
bool IsAxis(int32_t k) { return k >= KEY_PAD_AXIS_FIRST && k <= KEY_PAD_AXIS_LAST; }
// The trigger codes 32775 and 32776 fall inside the button range, so they have to be taken out by
// hand; they need 8 bits, not 1.
bool IsPadButton(int32_t k) { return k >= KEY_PAD_FIRST && k <= KEY_PAD_BUTTON_LAST && !IsTrigger(k); }
bool IsMouseButton(int32_t k) { return k >= KEY_MOUSE_FIRST && k <= KEY_MOUSE_LAST; }
bool IsRoomMouse(int32_t k) { return k == KEY_MOUSE_ROOM_X || k == KEY_MOUSE_ROOM_Y; }
bool IsWindowMouse(int32_t k) { return k == KEY_MOUSE_WINDOW_X || k == KEY_MOUSE_WINDOW_Y; }

struct InputState
{
    std::vector<InputDefinitionEntry> definition;
    int32_t size = 0;
    std::map<int32_t, std::vector<InputDefinitionEntry>> mocks;
    std::vector<uint8_t> local;
    // The players' records end to end, player i starting at byte i * size.
    // RollbackInput_ShiftFrames cuts them into current and previous below.
    std::vector<uint8_t> allCurrent;
    std::vector<uint8_t> allPrevious;
    std::vector<std::vector<uint8_t>> current;
    std::vector<std::vector<uint8_t>> previous;
    int32_t playerCount = 0;
};

InputState& State()
{
    static InputState s_state;
    return s_state;
}

// These are all plain keys of one bit each, which is why RollbackInput_EnsureDefinition can pass
// the number of entries as the number of bits: 12 bits, or 2 bytes.
const InputDefinitionEntry kDefaultDefinition[] = {
    {"w", 87}, {"a", 65}, {"s", 83}, {"d", 68}, {"z", 90}, {"x", 88},
    {"c", 67}, {"space", 32}, {"up", 38}, {"left", 37}, {"down", 40}, {"right", 39},
};

// Only the pad in slot 0 is read. An unplugged pad comes back as null, so callers have a single
// case for no pad.
CGamepad* ConnectedPad()
{
    CGamepad* pad = Gamepad_Get(0);
    return pad != nullptr && pad->m_connected ? pad : nullptr;
}

// The value a keycode packs, before it is cut to its width.
uint32_t DeviceValue(int32_t keycode)
{
    if (IsMouseButton(keycode))
        return IO_Button_Down(keycode, 0) ? 1 : 0;
    if (IsPadButton(keycode)) {
        CGamepad* pad = ConnectedPad();
        return pad != nullptr && pad->ButtonDown(Gamepad_MapButton(0, keycode)) ? 1 : 0;
    }
    if (IsTrigger(keycode)) {
        CGamepad* pad = ConnectedPad();
        return pad != nullptr ? static_cast<uint32_t>(pad->GetButtonValue(Gamepad_MapButton(0, keycode)) * kTriggerScale)
                              : 0;
    }
    if (IsAxis(keycode)) {
        CGamepad* pad = ConnectedPad();
        const double value = pad != nullptr ? pad->GetAxisValue(Gamepad_MapAxis(0, keycode)) : 0.0;
        // With no pad the value is 0.0, which packs as 250 and reads back as a centred axis;
        // packing a plain 0 would read back as -1.
        return static_cast<uint32_t>((value + 1.0) * kAxisScale * 0.5);
    }
    if (IsRoomMouse(keycode))
        return static_cast<uint32_t>(keycode == KEY_MOUSE_ROOM_X ? IO_DeviceMouseX(0) : IO_DeviceMouseY(0));
    if (IsWindowMouse(keycode))
        return static_cast<uint32_t>(keycode == KEY_MOUSE_WINDOW_X ? g_InputFrame.mouseX : g_InputFrame.mouseY);
    if (keycode == KEY_WHEEL_UP)
        return IO_Wheel_Up(0) ? 1 : 0;
    if (keycode == KEY_WHEEL_DOWN)
        return IO_Wheel_Down(0) ? 1 : 0;
    return IO_Key_Down(keycode) ? 1 : 0;
}

// Writes the low width bits, highest first, and can only set bits, so the record must start zeroed
// and be long enough. The value 6 (binary 110) with width 3 at position 7 sets bit 7 of byte 0 and
// bit 0 of byte 1.
void WriteBits(std::vector<uint8_t>& record, int32_t position, int32_t width, uint32_t value)
{
    for (int32_t i = 0; i < width; ++i) {
        const int32_t p = position + i;
        if (((value >> (width - 1 - i)) & 1u) != 0)
            record[static_cast<size_t>(p / 8)] |= static_cast<uint8_t>(1u << (p % 8));
    }
}

// The mirror of WriteBits: it shifts in the highest bit first, so the 6 written at position 7
// comes back as 6. Positions past the end of the record read as 0.
uint32_t ReadBits(const std::vector<uint8_t>& record, int32_t position, int32_t width)
{
    uint32_t value = 0;
    for (int32_t i = 0; i < width; ++i) {
        const int32_t p = position + i;
        const size_t byte = static_cast<size_t>(p / 8);
        const uint32_t bit = byte < record.size() ? (record[byte] >> (p % 8)) & 1u : 0u;
        value = (value << 1) | bit;
    }
    return value;
}

// A member of the walk keeps an earlier non-zero value, so a label bound to
// several keycodes is on when any of them is.
void SetUnlessSet(ZqObjectBase* input, const std::string& name, double value)
{
    const RValue* existing = input->FindMemberByName(name.c_str());
    if (existing != nullptr && RValue_GetKind(existing) == VALUE_REAL && existing->real != 0.0)
        return;
    input->SetMemberReal(name.c_str(), value, kScriptMember);
}

// Overwrites what is there, unlike SetUnlessSet, so mock values replace those of the record.
void SetButtonMembers(ZqObjectBase* input, const std::string& label, bool held, bool pressed, bool released)
{
    input->SetMemberBool(label.c_str(), held, kScriptMember);
    input->SetMemberBool((label + "_pressed").c_str(), pressed, kScriptMember);
    input->SetMemberBool((label + "_released").c_str(), released, kScriptMember);
}

// A mock entry reads the local devices directly.
void ApplyMock(ZqObjectBase* input, const InputDefinitionEntry& entry)
{
    const int32_t k = entry.keycode;
    if (IsMouseButton(k)) {
        SetButtonMembers(input, entry.label, IO_Button_Down(k, 0), IO_Button_Pressed(k, 0), IO_Button_Released(k, 0));
        return;
    }
    if (IsPadButton(k)) {
        // Without a connected pad the members are left as WalkRecord set them.
        if (CGamepad* pad = ConnectedPad()) {
            const int32_t code = Gamepad_MapButton(0, k);
            SetButtonMembers(input, entry.label, pad->ButtonDown(code), pad->ButtonPressed(code),
                             pad->ButtonReleased(code));
        }
        return;
    }
    if (IsTrigger(k) || IsAxis(k)) {
        if (CGamepad* pad = ConnectedPad())
            input->SetMemberReal(entry.label.c_str(),
                                 IsAxis(k) ? pad->GetAxisValue(Gamepad_MapAxis(0, k))
                                           : pad->GetButtonValue(Gamepad_MapButton(0, k)),
                                 kScriptMember);
        return;
    }
    if (IsRoomMouse(k) || IsWindowMouse(k)) {
        // DeviceValue returns an unsigned number; the cast lets a negative coordinate get its sign
        // back.
        input->SetMemberReal(entry.label.c_str(), static_cast<int32_t>(DeviceValue(k)), kScriptMember);
        return;
    }
    SetButtonMembers(input, entry.label, IO_Key_Down(k), IO_Key_Pressed(k), IO_Key_Released(k));
}

void WalkRecord(ZqObjectBase* input, int32_t player)
{
    InputState& s = State();
    const std::vector<uint8_t>& now = s.current[static_cast<size_t>(player)];
    const std::vector<uint8_t>& before = s.previous[static_cast<size_t>(player)];
    int32_t position = 0;
    for (const InputDefinitionEntry& entry : s.definition) {
        const int32_t k = entry.keycode;
        const int32_t width = RollbackInput_Width(k);
        const uint32_t bits = ReadBits(now, position, width);
        if (IsRoomMouse(k) || IsWindowMouse(k)) {
            // Room coordinates may be negative: the 32 bits are signed.
            const double value = IsRoomMouse(k) ? static_cast<double>(static_cast<int32_t>(bits)) : bits;
            SetUnlessSet(input, entry.label, value);
        } else if (IsTrigger(k)) {
            SetUnlessSet(input, entry.label, bits / kTriggerScale);
        } else if (IsAxis(k)) {
            SetUnlessSet(input, entry.label, bits / kAxisScale * 2.0 - 1.0);
        } else {
            // The same position in the previous record tells whether the key changed: 0 then 1 is
            // pressed, 1 then 0 is released.
            const uint32_t was = ReadBits(before, position, width);
            SetUnlessSet(input, entry.label, bits);
            SetUnlessSet(input, entry.label + "_pressed", bits != 0 && was == 0 ? 1.0 : 0.0);
            SetUnlessSet(input, entry.label + "_released", bits == 0 && was != 0 ? 1.0 : 0.0);
        }
        // Has to move on for each entry, whatever its kind, or the later ones would be read from
        // the wrong bits.
        position += width;
    }
}

// Appends the keycodes of one member; false after a reported error.
bool AddKeycodes(const char* label, const RValue* value, std::vector<InputDefinitionEntry>& into, int32_t& bits)
{
    // Nothing is added to the definition until the whole member has been checked for its type. A
    // repeated keycode is found later, when into may already hold some of the codes, so the caller
    // must drop the list on failure.
    std::vector<int32_t> codes;
    if (RValue_GetKind(value) == VALUE_REAL) {
        codes.push_back(static_cast<int32_t>(value->real));
    } else if (RValue_GetKind(value) == VALUE_ARRAY && value->pArray != nullptr) {
        RefDynamicArrayOfRValue* array = value->pArray;
        for (int32_t i = 0; i < array->Length(); ++i) {
            if (RValue_GetKind(array->ElementAt(i)) != VALUE_REAL) {
                ReportError("Input definition with label %s is not a real value or array of reals.", label);
                return false;
            }
            codes.push_back(static_cast<int32_t>(array->ElementAt(i)->real));
        }
    } else {
        ReportError("Input definition with label %s is not a real value or array of reals.", label);
        return false;
    }
    for (int32_t code : codes) {
        for (const InputDefinitionEntry& e : into)
            if (e.keycode == code) {
                ReportError("Input definition contains constant %d twice which is not allowed.", code);
                return false;
            }
        bits += RollbackInput_Width(code);
        g_pMainConsole->Output("Pushing '%s' with keycode '%d' to input definition, size %d bits.\n", label, code,
                               bits);
        into.push_back({label, code});
    }
    return true;
}

int32_t BytesFor(int32_t bits)
{
    // Rounds up: 12 bits take 2 bytes, 16 take 2 and 17 take 3.
    return (bits + 7) / 8;
}

void Install(std::vector<InputDefinitionEntry> definition, int32_t bits)
{
    // Sorting by keycode makes the bit layout independent of the order in which the struct's
    // members were walked, so definitions with the same keycodes give the same layout.
    std::stable_sort(definition.begin(), definition.end(),
                     [](const InputDefinitionEntry& a, const InputDefinitionEntry& b) { return a.keycode < b.keycode; });
    State().definition = std::move(definition);
    State().size = BytesFor(bits);
}

void ResizeZeroed(std::vector<uint8_t>& bytes, size_t size)
{
    // A buffer that already has the right size keeps its contents; a new size starts again from
    // zeros.
    if (bytes.size() != size)
        bytes.assign(size, 0);
}
} // namespace

int32_t RollbackInput_Width(int32_t keycode)
{
    if (IsTrigger(keycode))
        return kTriggerBits;
    if (IsAxis(keycode))
        return kAxisBits;
    if (IsRoomMouse(keycode))
        return kRoomBits;
    if (IsWindowMouse(keycode))
        return kWindowBits;
    return 1;
}

bool RollbackInput_Define(ZqObjectBase* definition)
{
    if (definition->m_pMembers == nullptr || definition->m_pMembers->Count() == 0) {
        ReportError("Empty input definition.");
        return false;
    }
    std::vector<InputDefinitionEntry> entries;
    int32_t bits = 0;
    bool ok = true;
    definition->m_pMembers->ForEach([&](MemberMap::Element& e) {
        // The walk goes on after a failure, so ok turns the remaining calls into no-ops and a
        // second error is not reported.
        if (ok && RValue_GetKind(e.value) != VALUE_UNSET)
            ok = AddKeycodes(Code_Variable_GetName(0, e.key), e.value, entries, bits);
    });
    if (!ok)
        return false;
    // A record travels in one fixed-size input of the session library.
    if (BytesFor(bits) > GAMEINPUT_MAX_BYTES) {
        ReportError("Input definition takes %d bytes, more than the %d bytes a player's input can carry.",
                    BytesFor(bits), GAMEINPUT_MAX_BYTES);
        return false;
    }
    // Reached just when the whole definition has passed, so a failed call leaves the earlier
    // definition in force.
    Install(std::move(entries), bits);
    return true;
}

// Mock entries have no check for repeated keycodes and no bit layout, since they are read from the
// devices and not from a record. A new mock replaces the earlier one of the same player.
void RollbackInput_DefineMock(int32_t player, ZqObjectBase* definition)
{
    if (definition->m_pMembers == nullptr || definition->m_pMembers->Count() == 0) {
        ReportError("Empty mock input definition for player_id %d.", player);
        return;
    }
    std::vector<InputDefinitionEntry> entries;
    definition->m_pMembers->ForEach([&](MemberMap::Element& e) {
        if (RValue_GetKind(e.value) == VALUE_UNSET)
            return;
        const char* label = Code_Variable_GetName(0, e.key);
        if (RValue_GetKind(e.value) != VALUE_REAL)
            ReportError("Mock definition contains non-real value.");
        const int32_t code = RValue_GetKind(e.value) == VALUE_REAL ? static_cast<int32_t>(e.value->real) : 0;
        g_pMainConsole->Output("Pushing '%s' with keycode '%d' to mock input definition for player_id %d.\n", label,
                               code, player);
        entries.push_back({label, code});
    });
    State().mocks[player] = std::move(entries);
}

void RollbackInput_EnsureDefinition()
{
    if (!State().definition.empty())
        return;
    const std::vector<InputDefinitionEntry> defaults(std::begin(kDefaultDefinition), std::end(kDefaultDefinition));
    Install(defaults, static_cast<int32_t>(defaults.size()));
}

const std::vector<InputDefinitionEntry>& RollbackInput_Definition()
{
    return State().definition;
}

int32_t RollbackInput_Size()
{
    return State().size;
}

// Has to follow the definition, because the record size comes from it. With 2-byte records and 4
// players the joined buffers take 8 bytes each.
void RollbackInput_AllocatePlayers(int32_t count)
{
    InputState& s = State();
    count = std::max(count, 0);
    s.playerCount = count;
    const auto size = static_cast<size_t>(s.size);
    ResizeZeroed(s.local, size);
    s.current.resize(static_cast<size_t>(count));
    s.previous.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < s.current.size(); ++i) {
        ResizeZeroed(s.current[i], size);
        ResizeZeroed(s.previous[i], size);
    }
    ResizeZeroed(s.allCurrent, size * static_cast<size_t>(count));
    ResizeZeroed(s.allPrevious, size * static_cast<size_t>(count));
}

int32_t RollbackInput_PlayerCount()
{
    return State().playerCount;
}

const std::vector<uint8_t>& RollbackInput_Gather()
{
    InputState& s = State();
    // WriteBits only sets bits, so keys released since the last call must be cleared here.
    s.local.assign(static_cast<size_t>(s.size), 0);
    int32_t position = 0;
    for (const InputDefinitionEntry& entry : s.definition) {
        const int32_t width = RollbackInput_Width(entry.keycode);
        WriteBits(s.local, position, width, DeviceValue(entry.keycode));
        position += width;
    }
    return s.local;
}

std::vector<uint8_t>& RollbackInput_AllCurrent()
{
    return State().allCurrent;
}

std::vector<uint8_t>& RollbackInput_AllPrevious()
{
    return State().allPrevious;
}

// Previous records come from allPrevious and not from the old current ones, so whoever writes that
// buffer also decides what counts as pressed or released.
void RollbackInput_ShiftFrames()
{
    InputState& s = State();
    const auto size = static_cast<size_t>(s.size);
    for (size_t i = 0; i < s.current.size(); ++i) {
        const size_t at = i * size;
        // The joined buffers can be resized from outside, so the copying stops at the first player
        // whose range runs past their end.
        if (at + size > s.allCurrent.size() || at + size > s.allPrevious.size())
            break;
        std::copy_n(s.allPrevious.begin() + static_cast<std::ptrdiff_t>(at), size, s.previous[i].begin());
        std::copy_n(s.allCurrent.begin() + static_cast<std::ptrdiff_t>(at), size, s.current[i].begin());
    }
    // Must come last: the loop still needs the older records.
    s.allPrevious = s.allCurrent;
}

void RollbackInput_GetStruct(RValue* out, int32_t player, bool useMock)
{
    // Made before the range check, so out holds an empty struct when player is out of range.
    ZqObjectBase* input = JS_NewPlainStruct(out);
    InputState& s = State();
    if (player < 0 || player >= s.playerCount) {
        ReportError("Input player_id %d is out of range.", player);
        return;
    }
    WalkRecord(input, player);
    if (!useMock)
        return;
    const auto mock = s.mocks.find(player);
    if (mock != s.mocks.end())
        for (const InputDefinitionEntry& entry : mock->second)
            ApplyMock(input, entry);
}

// Drops players, records and mocks but keeps the definition, so the buffers can be allocated again
// without defining the input anew.
void RollbackInput_Reset()
{
    InputState& s = State();
    s.mocks.clear();
    s.current.clear();
    s.previous.clear();
    s.allCurrent.clear();
    s.allPrevious.clear();
    s.playerCount = 0;
}

// Drops the definition as well, after which RollbackInput_EnsureDefinition installs the defaults
// again.
void RollbackInput_Clear()
{
    RollbackInput_Reset();
    State().definition.clear();
    State().size = 0;
}
