/*
 * Asks the player for a file to open or a name to save under, and returns only when the dialog has
 * closed. Both calls go through Choose, which joins folder and default name, runs the tool and
 * takes the path from its output. Cancelling, an empty path and a dialog that could not be shown
 * all give no value, but only the last prints a line on the console.
 */
#include "platform/dialog/FileDialog.h"

#include "platform/dialog/DialogArguments.h"
#include "platform/dialog/DialogProgram.h"

namespace {

// The folder and the default name as one starting point.
std::string StartingPoint(const char* defaultName, const char* directory)
{
    const std::string name = DialogProgram_Cut(defaultName, kDialogFileNameLimit);
    if (directory == nullptr || directory[0] == '\0')
        return name;
    std::string start = directory;
    // Gives "/home/a.txt" for both "/home" and "/home/". With an empty name the closing slash
    // remains, which marks the start as a folder.
    if (start.back() != '/')
        start.push_back('/');
    return start + name;
}

// The text after the first "." that follows the filter's first "|", up to
// the next separator; empty when there is none.
std::string DefaultExtension(const char* filter)
{
    const std::string text = filter != nullptr ? filter : "";
    const size_t bar = text.find('|');
    if (bar == std::string::npos)
        return {};
    const size_t dot = text.find('.', bar + 1);
    if (dot == std::string::npos)
        return {};
    const size_t end = text.find_first_of("|;", dot + 1);
    // For "Images|*.png;*.jpg" the bar is at 6, the dot at 8 and the end at 12, so three
    // characters from 9 on give "png".
    return text.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
}

bool HasExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // The dot must lie in the last path component and not begin it: "/a.b/c" and "/home/.profile"
    // have no extension, "/home/a.txt" has one.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

std::optional<std::string> Choose(bool save, const char* filter, const char* defaultName, const char* directory,
                                  const char* title)
{
    const char* name = save ? "Dialog_GetSaveFileName" : "Dialog_GetOpenFileName";
    int exitCode = -1;
    std::string output;
    // The tool is started only if the first test passes; either failure ends in the same report.
    if (!DialogProgram_CanShow() ||
        !DialogProgram_Run(DialogArguments_File(save, filter, StartingPoint(defaultName, directory), title), exitCode,
                           output)) {
        DialogProgram_ReportNotShown(name);
        return std::nullopt;
    }
    std::string path = DialogProgram_Line(output);
    if (exitCode != 0 || path.empty())
        return std::nullopt;
    if (save) {
        // Patterns such as "*" or "*.*" name no extension to add.
        const std::string extension = DefaultExtension(filter);
        // With the filter "Images|*.png", "/tmp/pic" becomes "/tmp/pic.png", while "/tmp/pic.jpg"
        // stays as the player typed it.
        if (!extension.empty() && extension != "*" && !HasExtension(path))
            path += "." + extension;
    }
    return path;
}

} // namespace

std::optional<std::string> Dialog_GetOpenFileName(const char* filter, const char* defaultName, const char* directory,
                                                  const char* title)
{
    return Choose(false, filter, defaultName, directory, title);
}

std::optional<std::string> Dialog_GetSaveFileName(const char* filter, const char* defaultName, const char* directory,
                                                  const char* title)
{
    return Choose(true, filter, defaultName, directory, title);
}
