/*
 * Turns a fixed set of answers into a box and the user's click back into one of them. A table row
 * gives the labels and answers in display order: the first is the default and the last stands for
 * Escape. HostDialog_MessageBox presets the default, tries the box, and prints the text when the
 * box is forbidden or fails.
 */
#include "host/dialog/HostDialog.h"

#include "host/dialog/HostBoxProcess.h"
#include "host/window/HostWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Only the first count entries of both arrays are filled in. Order matters, since the callers take
// the first as default and the last as the Escape answer.
struct ButtonRow
{
    int count;
    HostDialogResult results[3];
    const char* labels[3];
};

ButtonRow ButtonsFor(HostDialogButtons buttons)
{
    switch (buttons) {
    case HostDialogButtons::OkCancel:
        return {2, {HostDialogResult::Ok, HostDialogResult::Cancel}, {"OK", "Cancel"}};
    case HostDialogButtons::YesNo:
        return {2, {HostDialogResult::Yes, HostDialogResult::No}, {"Yes", "No"}};
    case HostDialogButtons::YesNoCancel:
        return {3, {HostDialogResult::Yes, HostDialogResult::No, HostDialogResult::Cancel}, {"Yes", "No", "Cancel"}};
    case HostDialogButtons::Ok:
        break;
    }
    return {1, {HostDialogResult::Ok}, {"OK"}};
}

void PrintToStandardError(const char* title, const char* text)
{
    if (title != nullptr && title[0] != '\0')
        std::fprintf(stderr, "%s: %s\n", title, text);
    else
        std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

} // namespace

bool HostDialog_HasDisplay()
{
    // Once video runs, its actual driver decides; the environment is consulted only before that.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return !HostVideo_IsDisplayless(SDL_GetCurrentVideoDriver());
    if (HostVideo_IsDisplayless(std::getenv("SDL_VIDEODRIVER")))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

bool HostDialog_TryMessageBox(const char* title, const char* text, HostDialogButtons buttons,
                              HostDialogResult& answer)
{
    if (!HostDialog_HasDisplay())
        return false;
    const ButtonRow row = ButtonsFor(buttons);
    SDL_MessageBoxButtonData data[3]{};
    for (int i = 0; i < row.count; ++i) {
        // The answer's own number serves as the button id (Yes is 6), so the chosen id can be cast
        // straight back.
        data[i].buttonid = static_cast<int>(row.results[i]);
        data[i].text = row.labels[i];
    }
    data[0].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // With a lone OK button this is the same entry as data[0], so the flag is added and the Return
    // key flag stays.
    data[row.count - 1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

    const std::string wrapped = HostBox_Wrap(text, HostBox_Columns());
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = title != nullptr ? title : "";
    box.message = wrapped.c_str();
    box.numbuttons = row.count;
    box.buttons = data;
    int chosen = 0;
    const HostBoxOutcome outcome = HostBox_Show(box, chosen);
    // The caller's answer stays untouched here, which HostDialog_MessageBox relies on to keep its
    // preset default.
    if (outcome == HostBoxOutcome::Failed)
        return false;
    // Closing the box, or a quit that closed it, is the Escape answer.
    const bool closed = outcome == HostBoxOutcome::Quit || chosen < 0;
    answer = closed ? row.results[row.count - 1] : static_cast<HostDialogResult>(chosen);
    return true;
}

HostDialogResult HostDialog_MessageBox(const char* title, const char* text, HostDialogButtons buttons,
                                       bool interactive)
{
    if (title == nullptr)
        title = "";
    if (text == nullptr)
        text = "";
    HostDialogResult answer = ButtonsFor(buttons).results[0];
    if (!interactive || !HostDialog_TryMessageBox(title, text, buttons, answer))
        PrintToStandardError(title, text);
    return answer;
}
