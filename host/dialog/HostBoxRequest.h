// What the runner hands the message box program and what it answers: a
// box's title, text, flags and buttons travel as bytes between the two
// processes (the same build writes and reads them).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HostBoxButton
{
    uint32_t flags;
    int32_t id;
    std::string text;
};

struct HostBoxRequest
{
    uint32_t flags = 0;
    std::string title;
    std::string message;
    std::vector<HostBoxButton> buttons;
};

struct HostBoxAnswer
{
    int32_t status; // SDL_ShowMessageBox's result
    int32_t chosen; // the button's id, -1 when the box was closed
};

// The box's title, text, flags and buttons; its window and colours stay
// behind (another process owns neither).
std::string HostBoxRequest_Encode(const SDL_MessageBoxData& box);
// False for bytes that are not one whole request.
bool HostBoxRequest_Decode(std::string_view bytes, HostBoxRequest& request);
// The request as the box library takes it; buttons holds the button records
// and must outlive the result, which points into both.
SDL_MessageBoxData HostBoxRequest_Box(const HostBoxRequest& request, std::vector<SDL_MessageBoxButtonData>& buttons);
