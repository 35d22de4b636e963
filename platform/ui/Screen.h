#pragma once
// The screen-wide mouse pointer (Screen.MousePointer) and the message-loop turn.
namespace platform::ui {

inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbHourglass = 11;

// Sets the pointer over every window of the program; vbDefault gives each window its own again.
void setMousePointer(int pointer);
int mousePointer();

// Installs the Qt message-loop turn behind platform::doEvents and the Qt dialog service.
void startUi();

}  // namespace platform::ui
