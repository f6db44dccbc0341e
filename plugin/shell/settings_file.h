// Reading and writing the settings file "zendrix5.cfg" (libConfuse syntax,
// sections main, readv4, readv5 and writev4).
#pragma once

#include <string>
#include <vector>

constexpr const char* kSettingsFileName = "zendrix5.cfg";
constexpr const char* kNoLogoMarkerName = "zendrix-no-logo.cfg";

struct SettingsLocation {
    std::string data_folder;  // the per-user data folder
    // Folders searched, in order, for the no-logo marker file.
    std::vector<std::string> marker_folders;
};

// Reads the file of location.data_folder into the four blocks; missing
// values keep their defaults. A file that cannot be parsed is reported to
// the user and renamed aside, so that writing the defaults cannot destroy
// it. Remembers the folder for SaveSettingsFile(). False when the file was
// missing or damaged.
bool LoadSettingsFile(const SettingsLocation& location);
// Writes the four blocks into the folder last loaded from. False when the
// file was not written; why, when given, then names the file and the reason.
bool SaveSettingsFile();
bool SaveSettingsFile(std::string* why);
bool SaveSettingsFile(const std::string& data_folder, std::string* why = nullptr);

std::string SettingsFilePath(const std::string& data_folder);

// The four blocks as the settings file would hold them.
std::string SettingsText();
// Sets one key of a section from a text in the file's syntax ("true", "12",
// "0.5", "SM_SOLID", a path), converted as reading the file converts it.
// False, with the reason, when the key is unknown, the text does not fit its
// type or the number lies outside what the key allows (a colour is 0 to 255
// here, though reading the file keeps a larger one's low byte). The file is
// not written.
bool SetSettingText(const std::string& section, const std::string& key, const std::string& value,
                    std::string* why);
