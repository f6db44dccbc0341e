// Values shared by the user-interface service and its callers. The numbers
// of buttons, icons and answers are those of the Windows message box, which
// the plug-in's code passes around unchanged.
#pragma once

#include <cstdint>

namespace rivu::ui {

// Message-box type: one button set, optionally combined with one icon.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_BUTTON_MASK = 0xF;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICON_MASK = 0xF0;

// Answers of message boxes and modal dialogs.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A window as the service knows it; 0 is "no window".
using WindowId = std::uint64_t;
constexpr WindowId kNoWindow = 0;

}  // namespace rivu::ui
