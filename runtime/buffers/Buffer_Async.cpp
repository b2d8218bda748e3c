/*
 * Script functions gather file records for saving or loading buffers and turn them into requests
 * on the pending request list. Outside a group each call becomes its own request; inside one,
 * records collect until the group ends and then share one request. The file work does not happen
 * in the script call but in Complete, which handles all records and returns a map with the id,
 * status and error. A save copies its bytes when called, while a load marks its buffer as in use
 * until completion.
 */
#include "runtime/buffers/Buffer_Async.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/files/PathWhitelist.h"
#include "base/memory/MemoryManager.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/buffers/Buffer_Copy.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/datastructures/DsBuiltin.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Lies in the range of 60 and above for which the dispatcher raises an event.
constexpr int32_t kSaveLoadEvent = 72;

// One file of a request. For a save, the offset and size have already been applied when data was
// filled. For a load, data stays empty, and the offset and size are handed to the copy into the
// buffer at completion.
struct FileRecord
{
    int32_t index;
    std::string name;
    std::vector<uint8_t> data; // saves: the bytes to write
    int32_t size;
    int32_t offset;
};
using RecordList = std::vector<FileRecord>; // newest first

class ASYNC_SAVE_LOAD_REQ_CONTEXT final : public HTTP_REQ_CONTEXT
{
public:
    ASYNC_SAVE_LOAD_REQ_CONTEXT(RecordList records, std::string group, bool save);

    RecordList m_records;
    std::string m_group;
    bool m_save;
    // Starts as success and drops to 0 when any file of the request fails; the event map reports
    // it to the script.
    int32_t m_status = 1;
    int32_t m_error = 0;
};

// The open group and what it has gathered; the options are kept as given.
struct AsyncState
{
    bool groupOpen = false;
    std::string group;
    RecordList saves;
    RecordList loads;
};

AsyncState& State()
{
    static AsyncState s_state;
    return s_state;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || name.rfind("\\\\?\\", 0) == 0)
        return name;
    return folder + "/" + name;
}

void SaveRecords(ASYNC_SAVE_LOAD_REQ_CONTEXT* request)
{
    char folder[1024];
    LoadSave_ResolveSavePath(folder, sizeof folder, request->m_group.c_str());
    // A failed file does not stop the loop; the remaining files are still written and the request
    // as a whole reports 0.
    for (const FileRecord& record : request->m_records)
    {
        const std::string path = JoinPath(folder, record.name);
        if (!LoadSave_WriteSaveFile(path.c_str(), record.data.data(), record.size, nullptr))
            request->m_status = 0;
    }
}

uint8_t* ReadRecordFile(const std::string& path, int32_t* length)
{
    // A file in the save area takes precedence over a bundled one of the same path.
    if (LoadSave_SaveFileExists(path.c_str()))
        return LoadSave_ReadSaveFile(path.c_str(), length);
    return LoadSave_ReadBundleFile(path.c_str(), length);
}

void LoadRecords(ASYNC_SAVE_LOAD_REQ_CONTEXT* request)
{
    for (const FileRecord& record : request->m_records)
    {
        int32_t length = 0;
        // The group's folder is tried before the bare name. For "a.dat" in group "default" that
        // means default/a.dat, then a.dat, each looked up in the save area and then in the bundle.
        uint8_t* data = ReadRecordFile(JoinPath(request->m_group, record.name), &length);
        if (data == nullptr)
            data = ReadRecordFile(record.name, &length);
        if (data == nullptr)
        {
            request->m_status = 0;
            continue;
        }
        // The buffer is looked up again by index, since only the index was kept from the script
        // call. The file's bytes are freed whether or not it is found.
        if (IBuffer* buffer = BufferManager_Get(record.index))
            Buffer_CopyMemoryToBuffer(buffer, data, length, 0, record.size, record.offset, true, false, false);
        MemoryManager::Free(data);
    }
}

// Undoes the count that buffer_load_async added. An index out of range, an empty slot or a count
// below zero is only logged, so completion carries on.
void ReleaseLoadTarget(int32_t index)
{
    int32_t highest = 0;
    int32_t capacity = 0;
    BufferManager_Count(&highest, &capacity);
    IBuffer* buffer = BufferManager_Get(index);
    if (index < 0 || index >= capacity)
        g_pMainConsole->Output("Attempting to dec buffer ref count on buffer with invalid index %d\n", index);
    else if (buffer == nullptr)
        g_pMainConsole->Output("Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n", index);
    else if (--buffer->m_inUseCount < 0)
        g_pMainConsole->Output("Decrementing buffer ref count to less than zero\n");
}

// The completion, run by the step's results stage on the main thread: the
// whole save or load at once, then the event map.
int32_t Complete(HTTP_REQ_CONTEXT* base, void*, int32_t* mapId)
{
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    if (request->m_save)
        SaveRecords(request);
    else
        LoadRecords(request);
    // Runs after every file has been handled, and also covers records whose file could not be
    // read, because each gathered load raised a count.
    if (!request->m_save)
        for (const FileRecord& record : request->m_records)
            ReleaseLoadTarget(record.index);
    const auto* none = static_cast<const char*>(nullptr);
    *mapId = DsMap_CreateWithPairs(3, "id", static_cast<double>(request->id), none, "status",
                                   static_cast<double>(request->m_status), none, "error",
                                   static_cast<double>(request->m_error), none);
    return kSaveLoadEvent;
}

// The base constructor links the record before the members here are filled. Its state is still
// "started" at that point, and only the store in the body, once the members are in place, makes it
// ready for completion. No clean-up callback is needed: the virtual destructor releases the
// members.
ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(RecordList records, std::string group, bool save)
    : HTTP_REQ_CONTEXT(nullptr, 0, Complete, nullptr, nullptr, false), m_records(std::move(records)),
      m_group(std::move(group)), m_save(save)
{
    // Nothing waits on another thread: the next results stage completes it.
    status.store(HTTP_STATE_COMPLETE);
}

// A group of loads must come entirely from the save area: a file the game's
// folder holds refuses the request.
bool LoadSourcesAgree(const RecordList& loads)
{
    // Ends as 0 or 1, because the search stops at the first hit. A single load skips the search
    // and is accepted wherever its file lies.
    int32_t bundleFiles = 0;
    if (loads.size() > 1)
        for (const FileRecord& record : loads)
        {
            g_pMainConsole->Output("LOAD: checking file %s\n", record.name.c_str());
            if (LoadSave_FileExists(record.name.c_str()))
            {
                bundleFiles = 1;
                break;
            }
        }
    g_pMainConsole->Output("LOAD: numFiles %d, numBundleFiles %d\n", static_cast<int32_t>(loads.size()), bundleFiles);
    if (bundleFiles == 0)
        return true;
    ReportError_Plain("Do not mix buffer loads from bundle and savedata in one group.");
    return false;
}

// Turns a gathered list into one request; every pending list is emptied.
int32_t MakeRequest(RecordList* list, const std::string& group, bool save)
{
    // The list passed in is one of the two pending lists cleared below, so its records have to be
    // moved out first.
    RecordList records = std::move(*list);
    AsyncState& state = State();
    state.saves.clear();
    state.loads.clear();
    if (!save && !LoadSourcesAgree(records))
    {
        // A refused load never runs: its buffers are free again.
        for (const FileRecord& record : records)
            if (IBuffer* buffer = BufferManager_Get(record.index))
                --buffer->m_inUseCount;
        return -1;
    }
    auto* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(std::move(records), group, save);
    return request->id;
}

bool Mixing(const RecordList& other)
{
    // Records stay pending only while a group is open, since outside one Gather turns them into a
    // request at once. Calls outside a group therefore never conflict.
    if (other.empty())
        return false;
    ReportError_Plain("mixing async save and loads in the same group");
    return true;
}

// Adds the record and, outside a group, makes it a request of its own.
int32_t Gather(RecordList* list, FileRecord record, bool save)
{
    // Inserting at the front gives the newest-first order in which the files are later processed.
    list->insert(list->begin(), std::move(record));
    // The request does not exist yet, so -1 stands in for its id; buffer_async_group_end returns
    // the real one.
    if (State().groupOpen)
        return -1;
    return MakeRequest(list, "default", save);
}
} // namespace

void buffer_save_async(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    AsyncState& state = State();
    if (Mixing(state.loads))
        return;
    const int32_t index = Arg_GetInt32(args, 0);
    IBuffer* buffer = BufferManager_GetReported(index);
    if (buffer == nullptr)
        return;
    const int32_t used = buffer->m_usedSize;
    const int32_t offset = std::clamp(Arg_GetInt32(args, 2), 0, used);
    int32_t size = Arg_GetInt32(args, 3);
    // A negative or too large size means everything up to the used end: with 100 bytes used and
    // offset 30, both -1 and 200 become 70. The sum is made in 64 bits so that a huge size cannot
    // overflow it.
    if (size < 0 || int64_t{offset} + size > used)
        size = used - offset;
    FileRecord record{index, Arg_GetString(args, 1), {}, size, offset};
    // The copy fixes the contents at the time of the call, so later changes to the buffer do not
    // reach the file, and the buffer needs no in-use count.
    record.data.assign(buffer->m_pData + offset, buffer->m_pData + offset + size);
    DsResult_Real(result, Gather(&state.saves, std::move(record), true));
}

void buffer_load_async(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    AsyncState& state = State();
    if (Mixing(state.saves))
        return;
    const int32_t index = Arg_GetInt32(args, 0);
    IBuffer* buffer = BufferManager_GetReported(index);
    if (buffer == nullptr)
        return;
    // Held until the request completes or is refused; each path that drops the record has to lower
    // it again.
    ++buffer->m_inUseCount;
    FileRecord record{index, Arg_GetString(args, 1), {}, Arg_GetInt32(args, 3), Arg_GetInt32(args, 2)};
    DsResult_Real(result, Gather(&state.loads, std::move(record), false));
}

void buffer_async_group_begin(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    AsyncState& state = State();
    if (state.groupOpen)
    {
        ReportError_Plain("only one buffer group at a time");
        return;
    }
    const char* name = Arg_GetString(args, 0);
    // The name serves as a folder in JoinPath, so a slash would change the path's depth.
    if (std::strpbrk(name, " \t\r\n\\/") != nullptr)
    {
        ReportError_Plain("Group name should not contain whitespace or slash characters.");
        return;
    }
    state.groupOpen = true;
    state.group = name;
}

void buffer_async_group_end(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // Set first, so that the error returns below also answer -1.
    DsResult_Real(result, -1.0);
    AsyncState& state = State();
    if (!state.groupOpen)
    {
        ReportError_Plain("no matching buffer_group_begin");
        return;
    }
    const std::string group = state.group;
    // Mixing keeps the two lists from both holding records, so testing loads first hides no saves.
    if (!state.loads.empty())
        DsResult_Real(result, MakeRequest(&state.loads, group, false));
    else if (!state.saves.empty())
        DsResult_Real(result, MakeRequest(&state.saves, group, true));
    else
    {
        ReportError_Plain("no content in group to save");
        return;
    }
    // A group whose loads were refused is closed as well; its result is the -1 from MakeRequest.
    state.groupOpen = false;
    state.group.clear();
}

void buffer_async_group_option(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Most options steer console save dialogs; this platform has none, so
    // those values are read (and their type checked) and not kept.
    static const char* const kTextOptions[] = {"subtitle", "slottitle", "ps4_titleid", "ps4_fingerprint",
                                               "ps5_titleid", "ps5_fingerprint"};
    static const char* const kNumberOptions[] = {"savepadindex", "saveslotsize", "vita_outofspace_msg", "accountindex",
                                                 "ps_create_backup", "ps5_nospace_dialog", "ps5_retrysavewhennospace"};
    const char* name = Arg_GetString(args, 0);
    const auto is = [name](const char* option) { return std::strcmp(name, option) == 0; };
    // Only the text options and "showdialog" change this to 1. The number options, "temprloc" and
    // unknown names answer 0.
    double answer = 0.0;
    if (std::any_of(std::begin(kTextOptions), std::end(kTextOptions), is))
    {
        Arg_GetString(args, 1);
        answer = 1.0;
    }
    else if (is("showdialog"))
    {
        Arg_GetBool(args, 1);
        answer = 1.0;
    }
    else if (is("temprloc"))
        // The group's staging folder may lie outside the save area.
        PathWhitelist_Add(SaveWhitelist, Arg_GetString(args, 1), true);
    else if (std::any_of(std::begin(kNumberOptions), std::end(kNumberOptions), is))
        Arg_GetInt32(args, 1);
    else
        g_pMainConsole->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", name);
    DsResult_Real(result, answer);
}
