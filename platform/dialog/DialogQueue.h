// The asynchronous dialogs: each call returns a request id at once; the
// player's answer arrives later as the asynchronous dialog event, whose map
// holds the id and the answer. Requests are answered one at a time in the
// order they were made: the dialog on screen is the oldest request's, and the
// next opens when the dispatcher has delivered the event of the one before.
// Main thread only.
#pragma once

#include "runtime/async/HttpRequestList.h"

#include <cstdint>
#include <string>

enum DialogType : int32_t
{
    DIALOG_INPUT = 0,
    DIALOG_QUESTION = 1,
    DIALOG_MESSAGE = 2,
    DIALOG_LOGIN = 3,
};

// A dialog request on the pending request list; the dialog queue links the
// requests newest first.
struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT
{
    DIALOG_REQ_CONTEXT(DialogType dialogType, const char* captionText, const char* promptText, const char* defaultValue);
    ~DIALOG_REQ_CONTEXT() override;
    DIALOG_REQ_CONTEXT(const DIALOG_REQ_CONTEXT&) = delete;
    DIALOG_REQ_CONTEXT& operator=(const DIALOG_REQ_CONTEXT&) = delete;

    char* caption;
    char* prompt;
    char* defaultText;
    DialogType type;
    DIALOG_REQ_CONTEXT* nextDialog = nullptr;
    // Set under "HttpMutex" when the dialog is answered. A login's answer is
    // the user name, a NUL and the password; answerLength is then the user
    // name's length.
    int32_t resultCode = 0;
    std::string answer;
    int32_t answerLength = 0;
};

// get_integer_async and get_string_async: an input dialog.
int32_t InputQuery_ShowAsync(const char* caption, const char* prompt, const char* defaultText);
// show_question_async: Yes or No.
int32_t Question_ShowAsync(const char* caption, const char* prompt);
// show_message_async: a message with OK.
int32_t Message_ShowAsync(const char* caption, const char* text);
// get_login_async: user name and password. The defaults are not shown: the
// dialog tool has no way to fill them in, and a password is never handed to
// another program.
int32_t Login_ShowAsync(const char* userName, const char* password);

// Takes the open dialog's answer once the player has given it; called by the
// window-message pump. A message or question that the dialog tool cannot show
// is shown here as a message box while a display exists.
void Dialog_PollAsync();
// Closes the dialog on screen without answering it (the runner is ending).
void Dialog_CloseAll();
