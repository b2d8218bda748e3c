#include "platform/input/InputRecording.h"

#include "base/console/Console.h"
#include "base/files/Support_FileM.h"
#include "base/options/RunnerSettings.h"
#include "platform/input/IO_FrameState.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <bit>

namespace {

struct InputFile
{
    std::FILE* file = nullptr;
    bool recording = false;
    bool playing = false;
    bool ended = false;
};

InputFile s_InputFile;

// Walks the recorded fields in file order; the record is packed with no
// padding, unlike the structure.
template <typename Frame, typename Visit>
void ForEachRecordedField(Frame& f, Visit&& visit)
{
    visit(f.lastchar);
    visit(f.keyboardString);
    visit(f.lastkey);
    visit(f.key);
    visit(f.keyDown);
    visit(f.keyReleased);
    visit(f.keyPressed);
    visit(f.lastButton);
    visit(f.button);
    visit(f.buttonDown);
    visit(f.buttonReleased);
    visit(f.buttonPressed);
    visit(f.wheelUp);
    visit(f.wheelDown);
    visit(f.cursorX);
    visit(f.cursorY);
    visit(f.mouseX);
    visit(f.mouseY);
}

// The file's values are little-endian, as is every machine we build for.
static_assert(std::endian::native == std::endian::little);

// A file of the command line that cannot be opened: the user learns which,
// why, and how the run goes on.
void ReportUnopened(const char* what, const char* name, int error, const char* instead)
{
    std::fprintf(stderr, "Cannot open the input %s file %s (%s); %s.\n", what, name, std::strerror(error), instead);
    std::fflush(stderr);
}

} // namespace

void InputFileRecord_Pack(const InputFrameState& frame, uint8_t (&out)[kInputFileRecordSize])
{
    size_t at = 0;
    ForEachRecordedField(frame, [&](const auto& field) {
        std::memcpy(out + at, &field, sizeof field);
        at += sizeof field;
    });
}

void InputFileRecord_Unpack(const uint8_t (&in)[kInputFileRecordSize], InputFrameState& frame)
{
    size_t at = 0;
    ForEachRecordedField(frame, [&](auto& field) {
        std::memcpy(&field, in + at, sizeof field);
        at += sizeof field;
    });
    // Typed text read from a file must stay terminated for its readers.
    frame.keyboardString[kKeyboardStringCapacity - 1] = 0;
}

void InputRecording_Open()
{
    InputRecording_Close();
    const RunnerSettings& settings = g_RunnerSettings;
    const char* name = settings.inputRecordFile.c_str();
    if (settings.inputRecordFile.empty() || (settings.playback == 0 && settings.record == 0))
        return;
    // The name is the user's, taken as given: relative to the working folder,
    // neither in the game's folder nor in its save area.
    const bool playback = settings.playback != 0;
    s_InputFile.file = File_OpenUtf8(name, playback ? "rb" : "w+b");
    if (s_InputFile.file == nullptr) {
        ReportUnopened(playback ? "playback" : "recording", name, errno,
                       playback ? "the game runs on live input" : "nothing is recorded");
        return;
    }
    s_InputFile.playing = playback;
    s_InputFile.recording = !playback;
    std::setvbuf(s_InputFile.file, nullptr, _IONBF, 0);
}

void InputRecording_Close()
{
    if (s_InputFile.file != nullptr)
        std::fclose(s_InputFile.file);
    s_InputFile = InputFile{};
}

bool InputPlayback_ReadFrame(InputFrameState& frame)
{
    if (!s_InputFile.playing)
        return false;
    if (s_InputFile.file == nullptr || s_InputFile.ended)
        return true;
    uint8_t record[kInputFileRecordSize];
    const size_t got = std::fread(record, 1, sizeof record, s_InputFile.file);
    if (got == sizeof record) {
        InputFileRecord_Unpack(record, frame);
        return true;
    }
    // A short last record is a damaged file: it is not applied.
    s_InputFile.ended = true;
    if (got != 0)
        g_pDebugConsole->Output("Input playback file ends inside a record; playback stopped\n");
    return true;
}

void InputRecording_WriteFrame(const InputFrameState& frame)
{
    if (!s_InputFile.recording)
        return;
    uint8_t record[kInputFileRecordSize];
    InputFileRecord_Pack(frame, record);
    std::fwrite(record, 1, sizeof record, s_InputFile.file);
    std::fflush(s_InputFile.file);
}
