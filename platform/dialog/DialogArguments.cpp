/*
 * Builds the argument lists that start the desktop's dialog tool, one per kind of dialog, without
 * starting anything. Most lists begin with Start, which puts down the program name, the option
 * that picks the kind, and the title; the file dialog writes its own beginning because its title
 * may be absent. Option joins a name and a value into one element. A file filter is taken apart by
 * Split and rebuilt in the tool's notation by Patterns.
 */
#include "platform/dialog/DialogArguments.h"

#include "platform/dialog/DialogProgram.h"

namespace {

std::string Option(const char* name, const char* value)
{
    return std::string(name) + "=" + (value != nullptr ? value : "");
}

DialogArguments Start(const char* kind, const char* caption)
{
    return {DialogProgram_Name(), kind, Option("--title", caption)};
}

// Empty pieces are kept, so there is one piece more than there are separators: "a||b" gives "a",
// "" and "b", and an empty text gives one empty piece. The file filter's pairing by position
// depends on this.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// "*.png;*.jpg" becomes "*.png *.jpg"; "*.*" stands for every file, as it
// does on the platform the filters are written for.
std::string Patterns(const std::string& patterns)
{
    std::string joined;
    for (const std::string& pattern : Split(patterns, ';')) {
        // Skipping empty patterns keeps a doubled or trailing ";" from leaving stray spaces.
        if (pattern.empty())
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += pattern == "*.*" ? "*" : pattern;
    }
    return joined;
}

} // namespace

DialogArguments DialogArguments_Input(const char* caption, const char* prompt, const char* defaultText)
{
    // The entry's prompt takes "_" as a keyboard-shortcut mark; "__" shows one.
    std::string shown;
    for (const char* c = prompt != nullptr ? prompt : ""; *c != '\0'; ++c)
        shown += *c == '_' ? "__" : std::string(1, *c);
    DialogArguments arguments = Start("--entry", caption);
    arguments.push_back(Option("--text", shown.c_str()));
    arguments.push_back(Option("--entry-text", defaultText));
    return arguments;
}

DialogArguments DialogArguments_Question(const char* caption, const char* prompt)
{
    DialogArguments arguments = Start("--question", caption);
    // Without this zenity reads the text as Pango markup, and a "<" or "&" in the prompt would not
    // show as typed.
    arguments.push_back("--no-markup");
    arguments.push_back(Option("--text", prompt));
    arguments.push_back("--ok-label=Yes");
    arguments.push_back("--cancel-label=No");
    return arguments;
}

DialogArguments DialogArguments_Message(const char* caption, const char* text)
{
    DialogArguments arguments = Start("--info", caption);
    arguments.push_back("--no-markup");
    arguments.push_back(Option("--text", text));
    return arguments;
}

DialogArguments DialogArguments_Login()
{
    DialogArguments arguments = Start("--forms", "Login");
    arguments.push_back("--text=Login");
    arguments.push_back("--add-entry=Username");
    arguments.push_back("--add-password=Password");
    // A single-line entry cannot hold a line break, whereas zenity's default separator "|" could
    // be part of a name or password.
    arguments.push_back("--separator=\n");
    return arguments;
}

DialogArguments DialogArguments_File(bool save, const char* filter, const std::string& start, const char* title)
{
    DialogArguments arguments = {DialogProgram_Name(), "--file-selection"};
    if (title != nullptr)
        arguments.push_back(Option("--title", title));
    if (save) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
    }
    if (!start.empty())
        arguments.push_back(Option("--filename", start.c_str()));
    const std::vector<std::string> parts = Split(filter != nullptr ? filter : "", '|');
    // Steps over description and pattern pairs; a last description without a pattern is left out,
    // so "Images|*.png|All" gives one filter.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string patterns = Patterns(parts[i + 1]);
        if (!patterns.empty())
            arguments.push_back("--file-filter=" + parts[i] + " | " + patterns);
    }
    return arguments;
}
