// Folders the system names for a user: where per-user data and per-user
// local state live.
#pragma once

#include <string>

namespace rivu::win {

// Per-user data folder: $RIVU_DATA_HOME (tests, and the sample run), else
// $XDG_DATA_HOME, else ~/.local/share. A relative folder is taken against the
// working folder. No trailing separator.
std::string UserDataFolder();

// Per-user local state folder: $RIVU_STATE_HOME (tests), else
// $XDG_STATE_HOME, else ~/.local/state, as the data folder. No trailing
// separator.
std::string UserStateFolder();

// The user's home folder: $HOME, else the password database's entry.
std::string HomeFolder();

// The user's desktop folder: $XDG_DESKTOP_DIR, else ~/Desktop when it is a
// folder, else the home folder. No trailing separator.
std::string DesktopFolder();

}  // namespace rivu::win
