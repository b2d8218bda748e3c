/*
 * Script entry points for the first-in, first-out queues held in the g_DsQueues table. Apart from
 * create and destroy, a call resolves args[0] through ArgQueue and works on the CDS_Queue it gets;
 * a null there ends the call with result unchanged.
 */
#include "runtime/datastructures/Builtins_DsQueue.h"

#include "runtime/datastructures/Support_DsQueue.h"
#include "runtime/datastructures/Support_DsTextQueue.h"

namespace
{
CDS_Queue* ArgQueue(const RValue* args) { return DsArg_Get(g_DsQueues, args, 0); }
} // namespace

DS_BUILTIN(ds_queue_create)
{
    const int32_t index = g_DsQueues.AllocIndex();
    g_DsQueues.slots[index] = new CDS_Queue();
    DsResult_Real(result, index);
}

DS_BUILTIN(ds_queue_destroy) { DsArg_Destroy(g_DsQueues, args); }

DS_BUILTIN(ds_queue_clear)
{
    if (CDS_Queue* queue = ArgQueue(args))
        queue->Clear();
}

DS_BUILTIN(ds_queue_copy)
{
    CDS_Queue* queue = ArgQueue(args);
    if (queue == nullptr)
        return;
    if (const CDS_Queue* source = DsArg_Get(g_DsQueues, args, 1))
        queue->Assign(source);
}

DS_BUILTIN(ds_queue_size)
{
    if (const CDS_Queue* queue = ArgQueue(args))
        DsResult_Real(result, queue->Size());
}

DS_BUILTIN(ds_queue_empty)
{
    if (const CDS_Queue* queue = ArgQueue(args))
        DsResult_Real(result, queue->Empty() ? 1.0 : 0.0);
}

DS_BUILTIN(ds_queue_enqueue)
{
    // With no value to add, the call returns before it even looks the queue up.
    if (argc < 2)
        return;
    if (CDS_Queue* queue = ArgQueue(args))
        for (int i = 1; i < argc; ++i)
            queue->Enqueue(&args[i]);
}

DS_BUILTIN(ds_queue_dequeue)
{
    CDS_Queue* queue = ArgQueue(args);
    // Dequeue hands the removed value over through head and reports success. Only then is head
    // moved out, so an empty queue leaves result alone.
    RValue head;
    if (queue != nullptr && queue->Dequeue(&head))
        DsResult_MoveOut(result, &head);
}

DS_BUILTIN(ds_queue_head)
{
    if (CDS_Queue* queue = ArgQueue(args))
        DsResult_CopyOutIf(result, queue->Head());
}

DS_BUILTIN(ds_queue_tail)
{
    if (CDS_Queue* queue = ArgQueue(args))
        DsResult_CopyOutIf(result, queue->Tail());
}

DS_BUILTIN(ds_queue_write)
{
    if (const CDS_Queue* queue = ArgQueue(args))
        DsResult_Text(result, DsQueue_WriteText(queue));
}

DS_BUILTIN(ds_queue_read)
{
    CDS_Queue* queue = ArgQueue(args);
    if (queue == nullptr)
        return;
    const bool legacy = DsArg_LegacyFlag(argc, args);
    DsQueue_ReadText(queue, Arg_GetString(args, 1), legacy);
}

// The number is the argument count; enqueue has -1 because it takes as many values as it is given
// and checks argc itself.
const DsBuiltinRow g_DsQueueBuiltins[] = {
    {"ds_queue_create", ds_queue_create, 0},   {"ds_queue_destroy", ds_queue_destroy, 1},
    {"ds_queue_clear", ds_queue_clear, 1},     {"ds_queue_copy", ds_queue_copy, 2},
    {"ds_queue_size", ds_queue_size, 1},       {"ds_queue_empty", ds_queue_empty, 1},
    {"ds_queue_enqueue", ds_queue_enqueue, -1}, {"ds_queue_dequeue", ds_queue_dequeue, 1},
    {"ds_queue_head", ds_queue_head, 1},       {"ds_queue_tail", ds_queue_tail, 1},
    {"ds_queue_write", ds_queue_write, 1},     {"ds_queue_read", ds_queue_read, 2},
};
const int32_t g_DsQueueBuiltinCount = static_cast<int32_t>(sizeof(g_DsQueueBuiltins) / sizeof(g_DsQueueBuiltins[0]));
