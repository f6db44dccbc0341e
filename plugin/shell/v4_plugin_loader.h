// Loading of the outside CATIA V4 plug-in library: all or nothing. The
// library is kept only when every function the program knows of it is
// found by name.
#pragma once

#include <span>
#include <string>
#include <string_view>

// The names of the plug-in's functions, in binding order.
std::span<const std::string_view> V4PluginFunctionNames();

// Loads the library and binds its functions; false (and nothing kept
// loaded) when the library cannot be loaded or lacks a function.
bool cat_LoadV4Plugin(const std::string& path);
// Fills the function table from a loaded library; true when every name was
// found. Every lookup is made, found or not.
bool cat_BindV4PluginFunctions(void* module);
// Frees the library when one is loaded; 0 when nothing was loaded.
int cat_UnloadV4Plugin();

bool V4PluginLoaded();
// The bound function of that name; null when it is unknown or no library
// is loaded.
void* V4PluginFunction(std::string_view name);
// Why the last load failed: the system's text, or the text of a missing
// function.
const std::string& V4PluginLoadError();

// Changes whenever the bound functions may have changed (a load, a bind,
// an unload), so typed tables over them know when to bind again.
unsigned V4PluginGeneration();

// Unloads and forgets everything.
void ResetV4PluginLoader();
