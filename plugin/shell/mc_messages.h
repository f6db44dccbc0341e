// Message functions of the host tool library: texts of the message file by
// section and number, and message boxes built from them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "plugin/shell/message_format.h"

// The text, or "Unknown message".
std::string mc_GetMsg(const char* section, int number);
// The text copied into the caller's buffer of size bytes, cut to fit and
// always terminated.
void mc_GetMsg(const char* section, char* buffer, std::size_t size, int number);
// The text split at its first ";" into the text and its tooltip.
void mc_GetMsg(const char* section, int number, std::string& text, std::string& tooltip);
// As the buffer form of mc_GetMsg.
void mc_GetMsgText(const char* section, char* buffer, std::size_t size, int number);

// The text of consecutive messages from first_text joined by the markers at
// their ends (">>>" two line breaks, ">>" one, ">" a blank), formatted with
// args when its conversions match them, shown in a box with no owner.
int mc_MessageBox(const char* section, int caption, int first_text, unsigned type,
                  std::initializer_list<FormatArg> args = {});

// The text mc_MessageBox shows, before formatting.
std::string mc_JoinMessages(const char* section, int first_text);
