/*
 * Keeps a dlopen handle and looks up each entry by name at the moment it is used. Load comes
 * first, since Find gives null without a handle; Notify and Close do nothing until Open has set
 * opened_. After a failed version check the handle stays in module_ until the destructor releases
 * it.
 */
#include "app/plugin_library.h"

#include <dlfcn.h>

#include <vector>

PluginLibrary::~PluginLibrary()
{
    // m_close is code inside the library, so it has to run before dlclose.
    Close();
    if (module_ != nullptr) dlclose(module_);
}

bool PluginLibrary::Load(const std::string& path, std::string* why)
{
    path_ = path;
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) {
        const char* error = dlerror();
        *why = "the plug-in " + path + " could not be loaded: " + (error ? error : "unknown error");
        return false;
    }
    auto* version = Entry<int()>("m_version");
    if (version == nullptr) {
        *why = "the plug-in " + path + " has no m_version";
        return false;
    }
    version_ = version();
    if (version_ != kHostProtocolVersion) {
        *why = "the plug-in " + path + " follows protocol " + std::to_string(version_) +
               ", this host protocol " + std::to_string(kHostProtocolVersion);
        return false;
    }
    return true;
}

bool PluginLibrary::Open(std::string* why)
{
    auto* open = Entry<int()>("m_open");
    if (open == nullptr) {
        *why = "the plug-in " + path_ + " has no m_open";
        return false;
    }
    if (open() != 0) {
        *why = "the plug-in could not start";
        return false;
    }
    opened_ = true;
    return true;
}

void PluginLibrary::Close()
{
    if (!opened_) return;
    // Cleared before the call, so the destructor's Close does nothing after an explicit one.
    opened_ = false;
    if (auto* close = Entry<int()>("m_close")) close();
}

void PluginLibrary::Notify(int code) const
{
    if (!opened_) return;
    if (auto* notify = Entry<int(int)>("m_notify")) notify(code);
}

void* PluginLibrary::Find(const char* name) const
{
    return module_ != nullptr ? dlsym(module_, name) : nullptr;
}

std::string PluginLibrary::Text(const char* name) const
{
    auto* get = Entry<int(char*, int)>(name);
    if (get == nullptr) return {};
    // The first call, without a buffer, asks for the length; for 5 characters the second gets 6
    // zeroed bytes, and the result ends at the first zero.
    const int length = get(nullptr, 0);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    get(buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}
