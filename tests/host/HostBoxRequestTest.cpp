#include "host/dialog/HostBoxRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const SDL_MessageBoxButtonData kButtons[] = {
    {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Abort"},
    {0, 1, "Copy"},
    {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, -7, "Clear"},
};

SDL_MessageBoxData ThreeButtonBox()
{
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR;
    box.title = "Code Error";
    box.message = "line one\nline two";
    box.numbuttons = 3;
    box.buttons = kButtons;
    return box;
}

} // namespace

TEST(HostBoxRequest, TheBoxProgramGetsTheBoxTheRunnerMeant)
{
    HostBoxRequest request;
    ASSERT_TRUE(HostBoxRequest_Decode(HostBoxRequest_Encode(ThreeButtonBox()), request));
    std::vector<SDL_MessageBoxButtonData> buttons;
    const SDL_MessageBoxData box = HostBoxRequest_Box(request, buttons);
    EXPECT_EQ(box.flags, static_cast<Uint32>(SDL_MESSAGEBOX_ERROR));
    EXPECT_STREQ(box.title, "Code Error");
    EXPECT_STREQ(box.message, "line one\nline two");
    ASSERT_EQ(box.numbuttons, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box.buttons[i].flags, kButtons[i].flags);
        EXPECT_EQ(box.buttons[i].buttonid, kButtons[i].buttonid);
        EXPECT_STREQ(box.buttons[i].text, kButtons[i].text);
    }
}

// Anything but one whole request is refused, so the program shows no box
// made of a runner's half-written or garbled bytes.
TEST(HostBoxRequest, BytesThatAreNotOneWholeRequestAreRefused)
{
    const std::string whole = HostBoxRequest_Encode(ThreeButtonBox());
    HostBoxRequest request;
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(HostBoxRequest_Decode(std::string_view(whole).substr(0, length), request));
    }
    EXPECT_FALSE(HostBoxRequest_Decode(whole + '\0', request));
    // A title said to be longer than all the bytes there are.
    std::string longTitle = whole;
    longTitle[4] = '\xff';
    EXPECT_FALSE(HostBoxRequest_Decode(longTitle, request));
    // A button count far past any box's, with nothing behind it.
    SDL_MessageBoxData noButtons = ThreeButtonBox();
    noButtons.numbuttons = 0;
    std::string manyButtons = HostBoxRequest_Encode(noButtons);
    manyButtons.replace(manyButtons.size() - 4, 4, "\xff\xff\xff\x7f", 4);
    EXPECT_FALSE(HostBoxRequest_Decode(manyButtons, request));
}
