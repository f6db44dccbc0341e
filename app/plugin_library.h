// The plug-in library as the host program holds it: loaded with dlopen,
// its entry points found by their plain names, the protocol version
// checked, opened with m_open and closed with m_close.
#pragma once

#include <string>

constexpr int kHostProtocolVersion = 1400;
// The notification a host sends its plug-ins once it has opened a document.
constexpr int kNotifyDocumentOpened = 6;

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads the library and checks m_version; false with the reason.
    bool Load(const std::string& path, std::string* why);
    // m_open; false when the plug-in reports a failure.
    bool Open(std::string* why);
    // m_close, once, when Open succeeded.
    void Close();
    // m_notify with the code, while the plug-in is open.
    void Notify(int code) const;

    // The entry of that name, or null.
    void* Find(const char* name) const;
    template <typename F>
    F* Entry(const char* name) const
    {
        return reinterpret_cast<F*>(Find(name));
    }

    int Version() const { return version_; }
    const std::string& Path() const { return path_; }

    // The text an entry of the form int(char* buffer, int size) gives.
    std::string Text(const char* name) const;

private:
    void* module_ = nullptr;
    std::string path_;
    int version_ = 0;
    bool opened_ = false;
};
