/*
 * Packs a message box into a flat byte string and unpacks it again: flags, title, message, button
 * count, then flags, id and text for each button. Numbers are 32-bit words in the machine's own
 * byte order and texts carry their length in front, so both ends must share that order.
 * HostBoxRequest_Box turns the decoded copy back into SDL's structure.
 */
#include "host/dialog/HostBoxRequest.h"

#include <cstring>

namespace
{

// More buttons than any box of the runner has; a count past it is damage.
constexpr uint32_t kMostButtons = 8;

void PutWord(std::string& out, uint32_t word)
{
    out.append(reinterpret_cast<const char*>(&word), sizeof word);
}

void PutText(std::string& out, const char* text)
{
    const std::string_view view = text != nullptr ? text : "";
    PutWord(out, static_cast<uint32_t>(view.size()));
    out.append(view);
}

bool TakeWord(std::string_view& bytes, uint32_t& word)
{
    if (bytes.size() < sizeof word)
        return false;
    std::memcpy(&word, bytes.data(), sizeof word);
    bytes.remove_prefix(sizeof word);
    return true;
}

bool TakeText(std::string_view& bytes, std::string& text)
{
    uint32_t length = 0;
    // The length is compared with the bytes left before any text is taken, so a cut-off request
    // fails here.
    if (!TakeWord(bytes, length) || bytes.size() < length)
        return false;
    text.assign(bytes.substr(0, length));
    bytes.remove_prefix(length);
    return true;
}

} // namespace

std::string HostBoxRequest_Encode(const SDL_MessageBoxData& box)
{
    std::string out;
    PutWord(out, box.flags);
    PutText(out, box.title);
    PutText(out, box.message);
    // A missing button array or a negative count is written as 0, and the loop below then adds
    // nothing.
    const int count = box.buttons != nullptr ? box.numbuttons : 0;
    PutWord(out, static_cast<uint32_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        PutWord(out, box.buttons[i].flags);
        PutWord(out, static_cast<uint32_t>(box.buttons[i].buttonid));
        PutText(out, box.buttons[i].text);
    }
    return out;
}

bool HostBoxRequest_Decode(std::string_view bytes, HostBoxRequest& request)
{
    uint32_t count = 0;
    // The count is checked before the resize, so a damaged word cannot demand a huge allocation.
    if (!TakeWord(bytes, request.flags) || !TakeText(bytes, request.title) || !TakeText(bytes, request.message) ||
        !TakeWord(bytes, count) || count > kMostButtons)
        return false;
    request.buttons.resize(count);
    for (HostBoxButton& button : request.buttons) {
        uint32_t id = 0;
        if (!TakeWord(bytes, button.flags) || !TakeWord(bytes, id) || !TakeText(bytes, button.text))
            return false;
        button.id = static_cast<int32_t>(id);
    }
    // Leftover bytes mean a malformed request.
    return bytes.empty();
}

// The result only borrows its texts and button array, so request and buttons must outlive it and
// stay unchanged.
SDL_MessageBoxData HostBoxRequest_Box(const HostBoxRequest& request, std::vector<SDL_MessageBoxButtonData>& buttons)
{
    buttons.clear();
    for (const HostBoxButton& button : request.buttons)
        buttons.push_back({button.flags, button.id, button.text.c_str()});
    SDL_MessageBoxData box{};
    box.flags = request.flags;
    box.title = request.title.c_str();
    box.message = request.message.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    return box;
}
