/*
 * Connects script variables to the input records. Getters convert fields of g_InputFrame to a real
 * or a UTF-8 string; setters convert the value and store it, and they return true even when they
 * ignore it. Fields that the next update copies from g_InputWindow keep a script's value only if
 * the setter writes both records. The typed text also needs g_KeyboardStringLength to match its
 * terminator.
 */
#include "platform/input/IO_Variables.h"

#include "platform/input/IO_WindowState.h"
#include "runtime/code/JS_Conversion.h"
#include "runtime/registry/Variable_BuiltIn_Rows.h"

#include <string>

namespace {

// One entry stays free for the terminating zero.
constexpr int32_t kKeyboardStringMax = kKeyboardStringCapacity - 1;

// Appends one code as UTF-8; codes beyond Unicode become U+FFFD.
void AppendUtf8(std::string& text, uint32_t code)
{
    // IO_SetLastChar can store such codes: byte 0xC3 becomes -61, kept as 0xFFFFFFC3, and reads
    // back as U+FFFD.
    if (code > 0x10FFFF)
        code = 0xFFFD;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // For example, 0xE9 gives 0xC3 0xA9: the high bits are 3, the low six bits 0x29.
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool OutText(RValue* out, const std::string& text)
{
    // The old value in out is destroyed before the string takes its place.
    RValue_Destroy(out);
    out->flags = 0;
    RValue_InitString(out, text.c_str());
    return true;
}

// Buttons 1 .. 5 only; other values are ignored.
bool SetButtonField(int32_t& field, const RValue* value)
{
    const int32_t button = BuiltIn_Round(value);
    // 0 is refused as well, so a script cannot use this to report that no button is held.
    if (button >= 1 && button <= kInputButtonsPerDevice)
        field = button;
    return true;
}

} // namespace

bool IO_GetCurrentKey(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_InputFrame.key);
}

bool IO_SetCurrentKey(ZqObjectBase*, int32_t, const RValue* value)
{
    const int32_t key = BuiltIn_Round(value);
    // 0 is accepted here and means no key.
    if (key >= 0 && key < kInputKeyCount)
        g_InputFrame.key = key;
    return true;
}

bool IO_GetLastKey(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_InputFrame.lastkey);
}

bool IO_SetLastKey(ZqObjectBase*, int32_t, const RValue* value)
{
    g_InputFrame.lastkey = g_InputWindow.lastkey = BuiltIn_Round(value);
    // The frame's key stays for this step; the next update copies the 0 over it.
    g_InputWindow.key = 0;
    return true;
}

bool IO_GetLastChar(ZqObjectBase*, int32_t, RValue* out)
{
    std::string text;
    // Code 0 means no character yet and gives an empty string.
    if (g_InputFrame.lastchar != 0)
        AppendUtf8(text, g_InputFrame.lastchar);
    return OutText(out, text);
}

// Only a string with text gives a character: its first byte, as a signed
// 8-bit code.
bool IO_SetLastChar(ZqObjectBase*, int32_t, const RValue* value)
{
    const char* text = RValue_GetKind(value) == VALUE_STRING ? RValue_GetStringText(value) : nullptr;
    if (text == nullptr || *text == '\0')
        return true;
    const int32_t code = static_cast<int8_t>(*text);
    g_InputFrame.lastchar = g_InputWindow.lastchar = static_cast<uint32_t>(code);
    return true;
}

bool IO_GetKeyboardString(ZqObjectBase*, int32_t, RValue* out)
{
    std::string text;
    for (int32_t i = 0; i < kKeyboardStringCapacity && g_InputFrame.keyboardString[i] != 0; ++i)
        AppendUtf8(text, g_InputFrame.keyboardString[i]);
    return OutText(out, text);
}

bool IO_SetKeyboardString(ZqObjectBase*, int32_t, const RValue* value)
{
    const char* text = RValue_GetKind(value) == VALUE_STRING ? RValue_GetStringText(value) : nullptr;
    int32_t length = 0;
    if (text != nullptr) {
        // The loop relies on the decoder moving text forward. It stops at 1024 codes, so the
        // terminator below lands at index 1024 at most.
        while (*text != '\0' && length < kKeyboardStringMax)
            g_InputFrame.keyboardString[length++] = Utf8_DecodeNext(&text);
    }
    // A value that is not a string arrives here with length 0 and so empties the text.
    g_InputFrame.keyboardString[length] = 0;
    // IO_OnChar appends at this length, so typing goes on right behind the new text.
    g_KeyboardStringLength = length;
    // Without this copy the next update would bring the old text back.
    for (int32_t i = 0; i < kKeyboardStringCapacity; ++i)
        g_InputWindow.keyboardString[i] = g_InputFrame.keyboardString[i];
    return true;
}

bool IO_GetMouseButtonVariable(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, IO_GetMouseButton(0));
}

bool IO_SetMouseButton(ZqObjectBase*, int32_t, const RValue* value)
{
    return SetButtonField(g_InputFrame.button[0], value);
}

bool IO_GetMouseLastButtonVariable(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, IO_GetMouseLastButton(0));
}

bool IO_SetMouseLastButton(ZqObjectBase*, int32_t, const RValue* value)
{
    return SetButtonField(g_InputFrame.lastButton[0], value);
}

bool IO_GetMouseX(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, IO_DeviceMouseX(0));
}

bool IO_GetMouseY(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, IO_DeviceMouseY(0));
}
