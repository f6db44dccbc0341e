// The entry points the host finds in the plug-in library by their plain
// names: the host plug-in protocol (m_*) and the translator's settings,
// log and help commands, plus the few calls the host program uses to show
// and change settings. None lets an exception reach the host.
#pragma once

// The version of the host plug-in protocol the plug-in follows.
constexpr int kPluginProtocolVersion = 1400;

extern "C" {

int m_open();
int m_close();
int m_main();
// 6: the CATIA tree page is read again from the host document; 34: it is
// emptied; every other code is ignored. 0.
int m_notify(int code);
int m_version();

// The settings sheet; with Ctrl held the debug window instead (when the
// debug setting unlocks it), with Shift the sheet with its debug page.
int mcxintf_Settings();
// The user-visible log in the host's text editor.
int mcxintf_ViewLog();
int mcxintf_Help();
bool cat_DoImportOptionsDialog();

// Texts for the host program. Each copies the text, cut to fit and always
// terminated, into the buffer when one is given, and returns its full
// length (snprintf-like; -1 on failure).
int cat_GetVersionText(char* buffer, int size);
int cat_GetSettingsText(char* buffer, int size);
// Sets one setting named "section.key" from a text in the settings file's
// syntax and writes the settings file. 0; -1 when the name or the value is
// refused, -2 when the file could not be written; the reason goes into why.
int cat_SetSetting(const char* name, const char* value, char* why, int why_size);
// Sets several settings at once, then writes the file once. 0; the number
// of those refused when any is, with one line "<name> not set: <reason>" for
// each in why, and then none is set and the file is not written; -1 when
// the file could not be written (the reason in why).
int cat_SetSettings(int count, const char* const* names, const char* const* values, char* why,
                    int why_size);

}  // extern "C"
