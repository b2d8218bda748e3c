/*
 * Puts message, question, text, login and file dialogs in front of the player for scripts. The
 * modal builtins wait for the answer, clear the input state and return the answer itself; the
 * asynchronous ones return at once with the number the request function gave. Text input goes
 * through AskForText, and get_integer then reads a number from the start of the answer. PickFile
 * serves the four file builtins and enters the chosen path in the whitelist. Other code gets at
 * the functions by name through Interaction_FindDialogBuiltin.
 */
#include "world/builtins/Interaction_Dialogs.h"

#include "base/console/MessageBox.h"
#include "base/files/PathWhitelist.h"
#include "base/memory/MemoryManager.h"
#include "library/builtins/LibraryBuiltin.h"
#include "platform/dialog/DialogQueue.h"
#include "platform/dialog/FileDialog.h"
#include "platform/dialog/InputQuery.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_Clear.h"
#include "runtime/code/ArgGetters.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

const char* Caption() { return Window_GetCaption(); }

// Argument i as text; the empty text when the call gave fewer arguments.
std::string Text(int argc, RValue* args, int i)
{
    return i < argc ? Arg_GetString(args, i) : "";
}

// The length of the decimal number at the start of the text (after white
// space): sign, digits, fraction, exponent; 0 when there is none.
size_t DecimalPrefix(const char* text)
{
    // Worked example: for two spaces and -12.5e3abc the index passes the spaces to 2, the sign to
    // 3, the whole digits to 5, the fraction to 7 and the exponent to 9, which is returned. The
    // casts to unsigned char are needed because isdigit and isspace are undefined for negative
    // char values.
    const auto digitsFrom = [text](size_t at) {
        while (std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
        return at;
    };
    size_t at = 0;
    while (std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (text[at] == '+' || text[at] == '-')
        ++at;
    const size_t whole = at;
    at = digitsFrom(at);
    bool digits = at > whole;
    if (text[at] == '.') {
        const size_t fraction = at + 1;
        const size_t end = digitsFrom(fraction);
        // A point counts when digits stand on at least one side of it: 5. and .5 are numbers, a
        // lone point is not.
        if (digits || end > fraction) {
            digits = true;
            at = end;
        }
    }
    if (!digits)
        return 0;
    if (text[at] == 'e' || text[at] == 'E') {
        size_t exponent = at + 1;
        if (text[exponent] == '+' || text[exponent] == '-')
            ++exponent;
        const size_t end = digitsFrom(exponent);
        // An exponent without digits is left out, so 12e+ has length 2 and reads as 12.
        if (end > exponent)
            at = end;
    }
    return at;
}

double ReadDecimal(const char* text)
{
    // Only the prefix reaches strtod, which would otherwise also take hexadecimal, infinity and
    // NaN spellings. So 0x10 is cut after its first digit and reads as 0.
    const size_t length = DecimalPrefix(text);
    return length == 0 ? 0.0 : std::strtod(std::string(text, length).c_str(), nullptr);
}

// The entered text on OK; nothing on Cancel.
std::optional<std::string> AskForText(int argc, RValue* args)
{
    const std::string prompt = Text(argc, args, 0);
    const std::string defaultText = Text(argc, args, 1);
    char* answer = nullptr;
    const bool ok = InputQuery_Show(Caption(), prompt.c_str(), defaultText.c_str(), &answer);
    // Done before the answer is looked at, so that OK and Cancel both clear the input.
    IO_Clear();
    if (!ok)
        return std::nullopt;
    // The answer is copied first because its buffer is released on the next line. On Cancel the
    // function has returned before answer is used.
    std::string text = answer;
    MemoryManager::Free(answer);
    return text;
}

LIBRARY_BUILTIN(F_ShowMessage)
{
    ShowMessageBox(Text(argc, args, 0).c_str());
    IO_Clear();
}

LIBRARY_BUILTIN(F_ShowQuestion)
{
    const bool yes = Question_Show(Caption(), Text(argc, args, 0).c_str());
    IO_Clear();
    RValue_FromReal(&result, yes ? 1.0 : 0.0);
}

LIBRARY_BUILTIN(F_ShowMessageAsync)
{
    RValue_FromReal(&result, Message_ShowAsync(Caption(), Text(argc, args, 0).c_str()));
}

LIBRARY_BUILTIN(F_ShowQuestionAsync)
{
    RValue_FromReal(&result, Question_ShowAsync(Caption(), Text(argc, args, 0).c_str()));
}

LIBRARY_BUILTIN(F_GetInteger)
{
    // The number keeps its fraction, so 2.5 is returned as 2.5, and text without a number gives 0.
    // On Cancel result is not written.
    if (const std::optional<std::string> text = AskForText(argc, args))
        RValue_FromReal(&result, ReadDecimal(text->c_str()));
}

LIBRARY_BUILTIN(F_GetString)
{
    const std::optional<std::string> text = AskForText(argc, args);
    // Cancel and an empty answer look the same to the script.
    RValue_SetString(&result, text ? text->c_str() : "");
}

// get_integer_async and get_string_async make the same request.
LIBRARY_BUILTIN(F_GetTextAsync)
{
    RValue_FromReal(&result,
                    InputQuery_ShowAsync(Caption(), Text(argc, args, 0).c_str(), Text(argc, args, 1).c_str()));
}

LIBRARY_BUILTIN(F_GetLoginAsync)
{
    RValue_FromReal(&result, Login_ShowAsync(Text(argc, args, 0).c_str(), Text(argc, args, 1).c_str()));
}

// The short forms pass no folder and no title.
void PickFile(RValue& result, int argc, RValue* args, bool save)
{
    // The texts are held in local strings so that the pointers taken from them below stay valid
    // while the dialog is open.
    const std::string filter = Text(argc, args, 0);
    const std::string name = Text(argc, args, 1);
    const std::string directory = Text(argc, args, 2);
    const std::string title = Text(argc, args, 3);
    const char* folder = argc >= 4 ? directory.c_str() : nullptr;
    const char* caption = argc >= 4 ? title.c_str() : nullptr;
    const std::optional<std::string> chosen = save ? Dialog_GetSaveFileName(filter.c_str(), name.c_str(), folder, caption)
                                                   : Dialog_GetOpenFileName(filter.c_str(), name.c_str(), folder, caption);
    // Must happen before the script uses the path: a file to open goes to the bundle whitelist, a
    // file to save to the save whitelist. On Cancel nothing is added and the result is the empty
    // text.
    if (chosen)
        PathWhitelist_Add(save ? SaveWhitelist : BundleWhitelist, chosen->c_str(), false);
    RValue_SetString(&result, chosen ? chosen->c_str() : "");
    IO_Clear();
}

LIBRARY_BUILTIN(F_GetOpenFilename)
{
    PickFile(result, argc, args, false);
}

LIBRARY_BUILTIN(F_GetSaveFilename)
{
    PickFile(result, argc, args, true);
}

// The plain and _ext names share a function; PickFile tells them apart by argc, so the counts of 2
// and 4 here decide whether folder and title are passed on.
constexpr LibraryBuiltinRow kDialogBuiltins[] = {
    {"show_message", F_ShowMessage, 1},
    {"show_question", F_ShowQuestion, 1},
    {"show_message_async", F_ShowMessageAsync, 1},
    {"show_question_async", F_ShowQuestionAsync, 1},
    {"get_integer", F_GetInteger, 2},
    {"get_integer_async", F_GetTextAsync, 2},
    {"get_string", F_GetString, 2},
    {"get_string_async", F_GetTextAsync, 2},
    {"get_login_async", F_GetLoginAsync, 2},
    {"get_open_filename", F_GetOpenFilename, 2},
    {"get_save_filename", F_GetSaveFilename, 2},
    {"get_open_filename_ext", F_GetOpenFilename, 4},
    {"get_save_filename_ext", F_GetSaveFilename, 4},
};

} // namespace

TSLBuiltinFunction Interaction_FindDialogBuiltin(const char* name)
{
    // The comparison is exact and case-sensitive, and the first matching row wins.
    for (const LibraryBuiltinRow& row : kDialogBuiltins)
    {
        if (std::strcmp(row.name, name) == 0)
            return row.function;
    }
    return nullptr;
}
