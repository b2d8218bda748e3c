/*
 * Shows an error box whose button ids are the positions of the caller's labels, so the id that
 * comes back is already the index to return. The arguments are brought into range first, because
 * the later steps index arrays with them. A box that cannot be shown ends in the default index
 * with the text on standard error, while a quit takes the default without printing.
 */
#include "host/dialog/HostChoiceDialog.h"

#include "host/dialog/HostBoxProcess.h"
#include "host/dialog/HostDialog.h"

#include <SDL.h>

#include <string>

namespace {

constexpr int kMaxButtons = 4;

// A non-interactive message box only prints the text to standard error.
void PrintToStandardError(const char* title, const char* text)
{
    HostDialog_MessageBox(title, text, HostDialogButtons::Ok, false);
}

} // namespace

int HostDialog_Choose(const char* title, const char* text, const char* const* labels, int count,
                      int defaultIndex, bool interactive)
{
    if (title == nullptr)
        title = "";
    if (text == nullptr)
        text = "";
    if (count < 1)
        return 0;
    // The cap comes before the default is checked: with count 6 and defaultIndex 5, count becomes
    // 4 and the default falls back to 0.
    if (count > kMaxButtons)
        count = kMaxButtons;
    if (defaultIndex < 0 || defaultIndex >= count)
        defaultIndex = 0;
    if (!interactive || !HostDialog_HasDisplay()) {
        PrintToStandardError(title, text);
        return defaultIndex;
    }

    SDL_MessageBoxButtonData buttons[kMaxButtons]{};
    for (int i = 0; i < count; ++i) {
        buttons[i].buttonid = i;
        buttons[i].text = labels[i];
    }
    buttons[defaultIndex].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

    const std::string wrapped = HostBox_Wrap(text, HostBox_Columns());
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.title = title;
    box.message = wrapped.c_str();
    box.numbuttons = count;
    box.buttons = buttons;
    // Starts outside the valid range, so an id that was not filled in is treated as no choice.
    int chosen = -1;
    const HostBoxOutcome outcome = HostBox_Show(box, chosen);
    if (outcome == HostBoxOutcome::Quit)
        return defaultIndex;
    if (outcome == HostBoxOutcome::Failed || chosen < 0 || chosen >= count) {
        PrintToStandardError(title, text);
        return defaultIndex;
    }
    return chosen;
}
