/*
 * Shows the asynchronous dialogs one at a time and turns each answer into the map of a dialog
 * event. A new request is linked into s_queue and opens at once if the queue was empty.
 * Dialog_PollAsync notices that the player has finished, and Answer stores the result and marks
 * the request complete. Dialog_Process, the callback given to the base class, then builds the map,
 * unlinks the request and opens the oldest one left. s_open says which request has the screen and
 * how far it has come.
 */
#include "platform/dialog/DialogQueue.h"

#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "base/options/RunnerSettings.h"
#include "base/threads/Mutex.h"
#include "host/dialog/HostDialog.h"
#include "platform/dialog/DialogArguments.h"
#include "platform/dialog/DialogProgram.h"
#include "runtime/code/EventIds.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <cstdlib>

namespace {

int32_t Dialog_Process(HTTP_REQ_CONTEXT* record, void* userData, int32_t* mapIndex);

enum class OpenState
{
    None,
    Program,     // the dialog tool shows it
    MessageBox,  // to be shown as a message box at the next poll
    Answered,    // waiting for the dispatcher
};

// The record stays set after the answer until Dialog_Process clears it, and no other dialog opens
// while it is set.
struct OpenDialog
{
    DIALOG_REQ_CONTEXT* record = nullptr;
    OpenState state = OpenState::None;
    HostDialogProgram program;
};

DIALOG_REQ_CONTEXT* s_queue = nullptr; // newest first
OpenDialog s_open;

const char* Name(DialogType type)
{
    switch (type) {
    case DIALOG_INPUT:
        return "InputQuery_ShowAsync";
    case DIALOG_QUESTION:
        return "Question_ShowAsync";
    case DIALOG_MESSAGE:
        return "Message_ShowAsync";
    case DIALOG_LOGIN:
        break;
    }
    return "Login_ShowAsync";
}

// Compares addresses only and reads nothing from the record itself. Complete calls it with
// HttpMutex held and keeps the lock through its writes, so check and writes form one step for
// other holders of the mutex.
bool IsPending(const HTTP_REQ_CONTEXT* record)
{
    for (const HTTP_REQ_CONTEXT* r = HttpRequestList_Head(); r != nullptr; r = r->next) {
        if (r == record)
            return true;
    }
    return false;
}

// Records the answer; a request no longer pending is left alone.
void Complete(DIALOG_REQ_CONTEXT* record, int32_t resultCode, std::string answer, int32_t answerLength)
{
    ScopedLock lock(HttpMutex());
    if (!IsPending(record))
        return;
    record->resultCode = resultCode;
    record->answer = std::move(answer);
    record->answerLength = answerLength;
    // Stored last, after the fields it announces: whoever sees the request complete must find the
    // code and answer filled in.
    record->status.store(HTTP_STATE_COMPLETE);
}

void CompleteText(DIALOG_REQ_CONTEXT* record, int32_t resultCode, std::string answer)
{
    // Taken in a statement of its own, because the call below moves the string away and the order
    // in which arguments are evaluated is not fixed.
    const auto length = static_cast<int32_t>(answer.size());
    Complete(record, resultCode, std::move(answer), length);
}

// The answer of a closed dialog from what the tool printed and its exit code
// (0 for OK or Yes).
void Answer(DIALOG_REQ_CONTEXT* record, int exitCode, const std::string& output)
{
    // Set on every path, even when Complete finds the request no longer pending, so that the next
    // poll does not take the same answer again.
    s_open.state = OpenState::Answered;
    const bool confirmed = exitCode == 0;
    switch (record->type) {
    case DIALOG_INPUT:
        return CompleteText(record, confirmed ? 1 : 0, confirmed ? DialogProgram_Line(output) : std::string());
    case DIALOG_QUESTION:
        return CompleteText(record, confirmed ? 1 : 0, confirmed ? "1" : "");
    case DIALOG_MESSAGE:
        // A message has no other answer, so closing it or failing to show it also gives 1 and
        // "OK".
        return CompleteText(record, 1, "OK");
    case DIALOG_LOGIN:
        break;
    }
    // Login: the user name and the password on two lines.
    const std::string lines = DialogProgram_Line(output);
    // The first line break parts name from password. Output without one is treated like a
    // cancelled login: code 0 and an empty answer.
    const size_t split = lines.find('\n');
    if (!confirmed || split == std::string::npos)
        return Complete(record, 0, std::string(), 0);
    const auto nameLength = static_cast<int32_t>(split);
    std::string answer = lines.substr(0, split);
    // Added as a character, since appending the literal "\0" would add nothing.
    answer.push_back('\0');
    answer += lines.substr(split + 1);
    // For the output "ann\nxyz\n" the split is 3, the answer is "ann", a NUL and "xyz", the result
    // code is 4 and the length 3. An empty name gives code 0.
    Complete(record, nameLength != 0 ? nameLength + 1 : 0, std::move(answer), nameLength);
}

// The answer the player gave on screen; a question also says which button
// ended it, as the modal one does.
void AnswerShown(DIALOG_REQ_CONTEXT* record, int exitCode, const std::string& output)
{
    if (record->type == DIALOG_QUESTION)
        DialogProgram_ReportQuestionFinished(exitCode == 0);
    Answer(record, exitCode, output);
}

// Goes to Answer directly, not through AnswerShown, so a question that never appeared prints no
// line about a finished dialog. Exit code 1 stands for Cancel.
void AnswerCancel(DIALOG_REQ_CONTEXT* record)
{
    DialogProgram_ReportNotShown(Name(record->type));
    Answer(record, 1, std::string());
}

DialogArguments ArgumentsFor(const DIALOG_REQ_CONTEXT* record)
{
    switch (record->type) {
    case DIALOG_INPUT:
        return DialogArguments_Input(record->caption, record->prompt, record->defaultText);
    case DIALOG_QUESTION:
        return DialogArguments_Question(record->caption, record->prompt);
    case DIALOG_MESSAGE:
        return DialogArguments_Message(record->caption, record->prompt);
    case DIALOG_LOGIN:
        break;
    }
    return DialogArguments_Login();
}

void Open(DIALOG_REQ_CONTEXT* record)
{
    s_open.record = record;
    if (DialogProgram_CanShow()) {
        // Set before the start: if that fails, AnswerCancel moves the state on to Answered, and
        // this line must not overwrite it.
        s_open.state = OpenState::Program;
        if (!HostDialogProgram_Start(s_open.program, ArgumentsFor(record), kDialogTextLimit))
            AnswerCancel(record);
        return;
    }
    // Only a question or a message fits a message box; a text entry or a login without the tool is
    // cancelled.
    const bool boxKind = record->type == DIALOG_QUESTION || record->type == DIALOG_MESSAGE;
    if (boxKind && !g_RunnerSettings.headless && HostDialog_HasDisplay()) {
        // Only marked here, because the box would hold up the script call that made the request;
        // the next poll shows it.
        s_open.state = OpenState::MessageBox;
        return;
    }
    AnswerCancel(record);
}

void ShowAsMessageBox(DIALOG_REQ_CONTEXT* record)
{
    const bool question = record->type == DIALOG_QUESTION;
    HostDialogResult answer = HostDialogResult::No;
    if (!HostDialog_TryMessageBox(record->caption, record->prompt,
                                  question ? HostDialogButtons::YesNo : HostDialogButtons::Ok, answer))
        return AnswerCancel(record);
    // Turns the box's answer into the tool's exit codes: 1 for No, 0 for anything else.
    AnswerShown(record, answer == HostDialogResult::No ? 1 : 0, std::string());
}

int32_t Enqueue(DIALOG_REQ_CONTEXT* record)
{
    record->nextDialog = s_queue;
    s_queue = record;
    // Read before Open, which may already answer the request, so the return value does not depend
    // on the record afterwards.
    const int32_t id = record->id;
    // With older requests still queued nothing opens here; Dialog_Process opens this one when its
    // turn comes.
    if (record->nextDialog == nullptr)
        Open(record);
    return id;
}

// Unlinks the request from the dialog queue; returns the oldest left.
DIALOG_REQ_CONTEXT* Dequeue(DIALOG_REQ_CONTEXT* record)
{
    DIALOG_REQ_CONTEXT* oldest = nullptr;
    // Walks the links rather than the records, so removing the newest needs no special case. The
    // last record passed over is the oldest left: with C, B, A queued newest first, removing A
    // clears B's link and returns B.
    for (DIALOG_REQ_CONTEXT** link = &s_queue; *link != nullptr;) {
        if (*link == record) {
            *link = record->nextDialog;
            continue;
        }
        oldest = *link;
        link = &(*link)->nextDialog;
    }
    return oldest;
}

int32_t BuildMap(const DIALOG_REQ_CONTEXT* record)
{
    const auto id = static_cast<double>(record->id);
    const auto status = static_cast<double>(record->resultCode);
    switch (record->type) {
    case DIALOG_INPUT:
    case DIALOG_QUESTION:
        // Each pair is a key, a number and a text, the text being null for numeric entries; the
        // first argument counts the pairs. The value is the number the answer starts with: "12abc"
        // gives 12, and an empty answer gives 0.
        return DsMap_CreateWithPairs(4, "id", id, nullptr, "result", 0.0, record->answer.c_str(), "value",
                                     std::strtod(record->answer.c_str(), nullptr), nullptr, "status", status,
                                     nullptr);
    case DIALOG_MESSAGE:
        return DsMap_CreateWithPairs(2, "id", id, nullptr, "status", status, nullptr);
    case DIALOG_LOGIN:
        break;
    }
    // A cancelled login has an empty answer without a NUL, so both name and password come out
    // empty.
    const size_t split = record->answer.find('\0');
    const std::string userName = record->answer.substr(0, split);
    const std::string password = split != std::string::npos ? record->answer.substr(split + 1) : "";
    return DsMap_CreateWithPairs(4, "id", id, nullptr, "username", 0.0, userName.c_str(), "password", 0.0,
                                 password.c_str(), "status", status, nullptr);
}

// Runs in the dispatcher: the event's map, then the next dialog opens.
int32_t Dialog_Process(HTTP_REQ_CONTEXT* base, void*, int32_t* mapIndex)
{
    auto* record = static_cast<DIALOG_REQ_CONTEXT*>(base);
    *mapIndex = BuildMap(record);
    // The screen is given up only if this request holds it. The program is stopped first, since
    // Open reuses the same s_open.program for the next dialog.
    if (s_open.record == record) {
        HostDialogProgram_Stop(s_open.program);
        s_open.record = nullptr;
        s_open.state = OpenState::None;
    }
    // Dequeue runs in any case; the second test keeps a dialog that is still on screen from being
    // replaced.
    if (DIALOG_REQ_CONTEXT* next = Dequeue(record); next != nullptr && s_open.record == nullptr)
        Open(next);
    return EVENT_OTHER_DIALOG;
}

// The request outlives the caller's strings, so it keeps copies of its own, which the destructor
// frees. Null stays null, and the argument builders show it as an empty text.
char* Copy(const char* text)
{
    return text != nullptr ? MemoryManager_StrDup(DialogProgram_Cut(text, kDialogTextLimit).c_str()) : nullptr;
}

} // namespace

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(DialogType dialogType, const char* captionText, const char* promptText,
                                       const char* defaultValue)
    : HTTP_REQ_CONTEXT(nullptr, 0, Dialog_Process, nullptr, nullptr, false)
    , caption(Copy(captionText))
    , prompt(Copy(promptText))
    , defaultText(Copy(defaultValue))
    , type(dialogType)
{
}

DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT()
{
    MemoryManager::Free(caption);
    MemoryManager::Free(prompt);
    MemoryManager::Free(defaultText);
}

int32_t InputQuery_ShowAsync(const char* caption, const char* prompt, const char* defaultText)
{
    return Enqueue(new DIALOG_REQ_CONTEXT(DIALOG_INPUT, caption, prompt, defaultText));
}

int32_t Question_ShowAsync(const char* caption, const char* prompt)
{
    return Enqueue(new DIALOG_REQ_CONTEXT(DIALOG_QUESTION, caption, prompt, nullptr));
}

int32_t Message_ShowAsync(const char* caption, const char* text)
{
    return Enqueue(new DIALOG_REQ_CONTEXT(DIALOG_MESSAGE, caption, text, nullptr));
}

int32_t Login_ShowAsync(const char*, const char*)
{
    return Enqueue(new DIALOG_REQ_CONTEXT(DIALOG_LOGIN, nullptr, nullptr, nullptr));
}

void Dialog_PollAsync()
{
    DIALOG_REQ_CONTEXT* record = s_open.record;
    // AnswerShown leaves the state at Answered, so a finished program is taken once.
    if (s_open.state == OpenState::Program && HostDialogProgram_Poll(s_open.program))
        AnswerShown(record, s_open.program.exitCode, s_open.program.text);
    else if (s_open.state == OpenState::MessageBox) {
        // Marked first: the box pumps messages, which polls again.
        s_open.state = OpenState::Answered;
        ShowAsMessageBox(record);
    }
}

void Dialog_CloseAll()
{
    HostDialogProgram_Stop(s_open.program);
    s_open = OpenDialog{};
    // Only forgets the requests; nothing here deletes or answers them. A later request finds the
    // queue empty and opens at once.
    s_queue = nullptr;
}
