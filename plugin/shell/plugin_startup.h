// Start-up and shut-down of the plug-in (the bodies of m_open and m_close)
// and the few shell services the other parts of the plug-in call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct MainSettings;

// m_open: the tool library, the V4 service, the settings file (read, and
// written back at once so that it holds every key), the V4 service's
// settings, the import logs and the CATIA tree page.
int cat_OnOpen();
// Called with the name of each step of cat_OnOpen ("mc_tools_Init",
// "cat_InitV4Plugin", "LoadSettings", ...) just before it runs, so that the
// order of the steps can be checked. ResetPluginStartup() removes it.
void SetOpenStepObserver(std::function<void(const char* step)> observer);
// m_close: the tree page goes, the V4 plug-in is unloaded.
int cat_OnClose();

// Reads the settings file of the data folder.
void LoadSettings();

// The main settings every driver reads; the process's block until m_open
// sets it.
int SetSettingsPointer(MainSettings* block);
MainSettings* SettingsPointer();

// The host's text editor on a file. 0.
int EditFile(const std::string& path);
// The host's colour chooser; the chosen colour is written into colour.
int cat_SelectColorDialog(std::uint8_t* colour, void* parent);

// The user-visible log: the data folder followed by "zendrix5.log".
std::string UserLogPath();

// Forgets the shell's own state.
void ResetPluginStartup();
