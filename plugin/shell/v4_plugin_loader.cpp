/*
 * Opens the plug-in library, looks up its functions and hands them out again by name. One static
 * state holds the library handle, the function table, the last error and a generation counter.
 * Loading drops the old library first, then opens and binds the new one, and a failed bind unloads
 * it again. Lookups depend on the handle, not on the table, so they give null as soon as the
 * library is released.
 */
#include "plugin/shell/v4_plugin_loader.h"

#include <dlfcn.h>

#include <vector>

namespace {

constexpr const char* kMissingFunctions = "Error: could not load CATIAv4Plugin functions";

struct V4PluginState {
    void* module = nullptr;
    std::vector<void*> functions;  // by the index of the name
    std::string error;
    unsigned generation = 0;  // kept across resets: it only ever moves on

    void reset()
    {
        if (module != nullptr) dlclose(module);
        // Assigning a fresh state sets the counter back to 0, so the next value is worked out
        // beforehand and put back: 7 becomes 8, and a table bound at 7 still sees a change.
        const unsigned next = generation + 1;
        *this = V4PluginState();
        generation = next;
    }
};

V4PluginState& State()
{
    static V4PluginState state;
    return state;
}

}  // namespace

bool cat_LoadV4Plugin(const std::string& path)
{
    V4PluginState& state = State();
    cat_UnloadV4Plugin();
    state.error.clear();
    // Local binding: the plug-in's names must not replace the host's own.
    state.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (state.module == nullptr) {
        const char* why = dlerror();
        state.error = why != nullptr ? why : "the library could not be loaded";
        return false;
    }
    if (cat_BindV4PluginFunctions(state.module)) return true;
    // Unloading leaves the error text alone and clears the handle, so the partly filled table
    // cannot be reached through V4PluginFunction.
    state.error = kMissingFunctions;
    cat_UnloadV4Plugin();
    return false;
}

bool cat_BindV4PluginFunctions(void* module)
{
    V4PluginState& state = State();
    const auto names = V4PluginFunctionNames();
    ++state.generation;
    state.functions.assign(names.size(), nullptr);
    // A null module starts as false: the table is then filled with nulls and the bind fails.
    bool all = module != nullptr;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // dlsym needs a terminated string, which a string_view does not promise.
        const std::string name(names[i]);
        state.functions[i] = module != nullptr ? dlsym(module, name.c_str()) : nullptr;
        all = all && state.functions[i] != nullptr;
    }
    return all;
}

// Gives 1 only when dlclose succeeds, so 0 can also mean that it failed; the handle is forgotten
// either way. The table keeps its old pointers, which V4PluginFunction hides by testing the
// handle.
int cat_UnloadV4Plugin()
{
    V4PluginState& state = State();
    if (state.module == nullptr) return 0;
    const int closed = dlclose(state.module) == 0 ? 1 : 0;
    state.module = nullptr;
    ++state.generation;
    return closed;
}

bool V4PluginLoaded() { return State().module != nullptr; }

void* V4PluginFunction(std::string_view name)
{
    const V4PluginState& state = State();
    // Pointers into a library that was freed again are never handed out.
    if (state.module == nullptr) return nullptr;
    const auto names = V4PluginFunctionNames();
    for (std::size_t i = 0; i < names.size() && i < state.functions.size(); ++i) {
        if (names[i] == name) return state.functions[i];
    }
    return nullptr;
}

const std::string& V4PluginLoadError() { return State().error; }

unsigned V4PluginGeneration() { return State().generation; }

void ResetV4PluginLoader() { State().reset(); }
