#include "runner/errors/Error_Dialog.h"
#include "runner/errors/Error_Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kUnderline = "\r\n" + std::string(43, '_') + "\r\n";

// A scripted user: answers the dialog with the next button of the script and
// records what the box showed and what reached the clipboard.
struct ScriptedUser
{
    std::vector<ErrorDialogButton> presses;
    size_t next = 0;
    std::vector<std::string> shown;
    std::vector<std::string> clipboard;
    int prepared = 0;
};
ScriptedUser* s_pUser = nullptr;

void Prepare()
{
    ++s_pUser->prepared;
}

ErrorDialogButton Choose(const char* shownText)
{
    s_pUser->shown.emplace_back(shownText);
    // Running out of presses means the dialog never ended: abort the test's loop.
    if (s_pUser->next >= s_pUser->presses.size()) {
        ADD_FAILURE() << "the dialog asked for more presses than scripted";
        return ErrorDialogButton::Abort;
    }
    return s_pUser->presses[s_pUser->next++];
}

bool SetClipboard(const char* text)
{
    s_pUser->clipboard.emplace_back(text);
    return true;
}

constexpr ErrorDialogHooks kScripted = {Prepare, Choose, SetClipboard};

class ErrorDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_pUser = &m_user;
        Error_SetDialogHooks(&kScripted);
    }
    void TearDown() override
    {
        Error_SetDialogHooks(nullptr);
        s_pUser = nullptr;
    }
    ScriptedUser m_user;
};

TEST(ErrorDialogText, LinesEndInCarriageReturnLineFeedAndTabsBecomeSevenSpaces)
{
    const std::pair<const char*, std::string> cases[] = {
        {"a\r\nb\tc", kUnderline + "a\r\nb       c"},
        {"one\ntwo\n", kUnderline + "one\r\ntwo\r\n"},
        {"x\n\ry\rz", kUnderline + "x\r\ny\r\nz"},
        // Two ends in a row that are not a pair are two line ends.
        {"p\n\nq", kUnderline + "p\r\n\r\nq"},
        {"", kUnderline},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(Error_FormatDialogText(text), shown) << text;
}

TEST(ErrorDialogText, ManyTabsDoNotOverflow)
{
    const std::string tabs(5000, '\t');
    EXPECT_EQ(Error_FormatDialogText(tabs.c_str()).size(), kUnderline.size() + 5000u * 7u);
}

TEST_F(ErrorDialog, AbortEndsTheDialogAtOnce)
{
    m_user.presses = {ErrorDialogButton::Abort};
    Error_ShowDialog("bad\tthing");
    EXPECT_EQ(m_user.prepared, 1);
    EXPECT_EQ(m_user.shown, (std::vector<std::string>{kUnderline + "bad       thing"}));
    EXPECT_TRUE(m_user.clipboard.empty());
}

TEST_F(ErrorDialog, CopyPutsTheTextOnTheClipboardAndClearEmptiesTheBox)
{
    m_user.presses = {ErrorDialogButton::Copy, ErrorDialogButton::Clear, ErrorDialogButton::Copy,
                      ErrorDialogButton::Abort};
    Error_ShowDialog("line one\nline two");
    const std::string formatted = kUnderline + "line one\r\nline two";
    // After Clear the box shows a blank and Copy copies nothing.
    EXPECT_EQ(m_user.shown, (std::vector<std::string>{formatted, formatted, " ", " "}));
    EXPECT_EQ(m_user.clipboard, (std::vector<std::string>{formatted}));
}

TEST_F(ErrorDialog, IgnoreIsNeitherOfferedNorHonoured)
{
    ErrorForm form;
    std::string text = "t";
    form.text = text.data();
    form.ignoreOffered = 1;
    EXPECT_FALSE(ErrorDialogProc(form, ErrorDialogButton::Ignore));
    m_user.presses = {ErrorDialogButton::Abort};
    Error_RunDialog(form);
    EXPECT_EQ(form.ignoreOffered, 0);
}

TEST_F(ErrorDialog, TheFormDoesNotKeepTheTextAfterTheDialog)
{
    ErrorForm_Create();
    m_user.presses = {ErrorDialogButton::Abort};
    Error_ShowDialog("gone");
    EXPECT_EQ(g_pErrorForm->text, nullptr);
}

} // namespace

namespace {

// Tests run on the offscreen video driver: there is no display to show a box.
TEST(ErrorDialogHost, WithoutADisplayTheTextGoesToStandardErrorAndTheDialogAborts)
{
    Error_SetDialogHooks(nullptr);
    ::testing::internal::CaptureStderr();
    Error_ShowDialog("no screen\there");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Code Error: " + kUnderline + "no screen       here\n");
}

} // namespace
