// A temporary host folder for tests of the V4 side: the host program and its
// chooks folder (plug-in module, message file, help file) with the stand-in
// V4 plug-in as chooks/CATIAv4Plugin.so. The build's own chooks folder never
// holds the stand-in.
#pragma once

#include <string>

namespace rivu::test {

// The built stand-in library, with every name the binding asks for.
const std::string& v4_standin_library();
// The second build, which lacks one name (v4_standin_missing_name()).
const std::string& v4_standin_missing_library();
const char* v4_standin_missing_name();

class V4HostDir {
public:
    enum class Plugin { Full, MissingOne, None };

    explicit V4HostDir(Plugin plugin = Plugin::Full);
    ~V4HostDir();
    V4HostDir(const V4HostDir&) = delete;
    V4HostDir& operator=(const V4HostDir&) = delete;

    // The folder, ending in '/'; empty when it could not be made.
    const std::string& path() const { return path_; }
    bool ok() const { return !path_.empty(); }
    std::string chooks() const { return path_ + "chooks/"; }
    // Where the shell looks for the V4 plug-in.
    std::string plugin_path() const { return chooks() + "CATIAv4Plugin.so"; }
    // The host program, copied into the folder (it finds its chooks folder
    // next to itself).
    std::string program() const { return path_ + "rivuduzod"; }
    // A path in the folder for a test's own files.
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

}  // namespace rivu::test
