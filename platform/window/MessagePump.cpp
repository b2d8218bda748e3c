/*
 * Drains the host message queue on the main thread, polling the asynchronous dialog once before
 * the first message.
 */
#include "platform/window/MessagePump.h"

#include "base/support/ProcessState.h"
#include "host/window/HostMessages.h"
#include "platform/dialog/DialogQueue.h"

void MessagePump_Drain()
{
    if (!RunnerProcess_IsMainThread())
        return;
    Dialog_PollAsync();
    HostMessage message;
    while (HostMessage_Peek(message)) {
        // Quit is never dispatched, and messages queued behind it stay unread by this call.
        if (message.type == HostMsg::Quit) {
            g_RunnerProcess.running = 0;
            g_RunnerProcess.quitReceived = 1;
            ++g_RunnerProcess.quitMessages;
            return;
        }
        HostMessage_Dispatch(message);
    }
}
