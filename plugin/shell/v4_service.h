// The CATIA V4 service: the one object through which the drivers reach the
// outside CATIA V4 plug-in, and its stand-by that m_open installs when that
// plug-in cannot be loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReadV4Settings;
struct WriteV4Settings;

// Questions a V4 read may put to the user; a null member is not asked.
struct Cat4ReadCallbacks {
    void (*SelectModels)(std::vector<std::string>& names, bool* cancelled) = nullptr;
    void (*AskScaling)(bool* scale, bool factor_25_4, int model_index) = nullptr;
    void (*ShowComment)(const std::string& comment) = nullptr;
    void (*AskAxes)(int* level, std::uint8_t* colour, double* size) = nullptr;
};

// The comment reader of a V4 write; may be null.
struct Cat4WriteCallbacks {
    void (*ReadComment)(std::string& comment) = nullptr;
};

// CheckFile answers.
constexpr int kV4FileUnreachable = 0;
constexpr int kNotAV4File = 1;
constexpr int kV4File = 3;

class ICat4ExportIntf {
public:
    virtual ~ICat4ExportIntf() = default;
    virtual int SetReadSettings(ReadV4Settings* block) = 0;
    virtual int BeginRead() = 0;
    virtual int DeleteErrorLog() = 0;
    virtual ReadV4Settings* GetReadSettings() = 0;
    virtual void SetReadCallbacks(const Cat4ReadCallbacks* callbacks) = 0;
    virtual int Read(const char* path) = 0;
    virtual int CopyLog(const char* path, int append) = 0;
    virtual int CheckFile(const char* path) = 0;
    virtual int SetWriteSettings(WriteV4Settings* block) = 0;
    virtual int Write(const char* path) = 0;
    virtual WriteV4Settings* GetWriteSettings() = 0;
    virtual void SetWriteCallbacks(const Cat4WriteCallbacks* callbacks) = 0;
};

// The empty service: keeps the two settings pointers, does nothing else
// and refuses every file as not a V4 file.
class CCat4ExportsDummy : public ICat4ExportIntf {
public:
    int SetReadSettings(ReadV4Settings* block) override;
    int BeginRead() override { return 0; }
    int DeleteErrorLog() override { return 0; }
    ReadV4Settings* GetReadSettings() override { return read_settings_; }
    void SetReadCallbacks(const Cat4ReadCallbacks*) override {}
    int Read(const char*) override { return 0; }
    int CopyLog(const char*, int) override { return 0; }
    int CheckFile(const char*) override { return kNotAV4File; }
    int SetWriteSettings(WriteV4Settings* block) override;
    int Write(const char*) override { return 0; }
    WriteV4Settings* GetWriteSettings() override { return write_settings_; }
    void SetWriteCallbacks(const Cat4WriteCallbacks*) override {}

private:
    ReadV4Settings* read_settings_ = nullptr;
    WriteV4Settings* write_settings_ = nullptr;
};

// How the working service's last Read ended, beyond its result: why a
// file was refused, and what of an accepted file did not come (empty when
// it came whole). The read driver clears it before each read.
struct Cat4ReadOutcome {
    std::string refusal;
    std::string shortfall;
};
void SetV4ReadOutcome(const Cat4ReadOutcome& outcome);
const Cat4ReadOutcome& GetV4ReadOutcome();

// The installed service; null before m_open, never null after it.
ICat4ExportIntf* GetV4Service();
// The working service over the outside plug-in, once the V4 side provides
// one; null until then.
ICat4ExportIntf* GetCat4Exports();
void SetCat4Exports(ICat4ExportIntf* exports);

// Where the outside plug-in is looked for: the "chooks" folder of the
// host's program folder.
std::string V4PluginPath(const std::string& app_path);
// Loads the outside plug-in and installs the working service; when the
// plug-in is missing or incomplete, installs the empty service (the user
// is told where V4 is asked, not here).
void cat_InitV4Plugin();
// True when the empty service stands in for a missing plug-in.
bool cat_V4PluginMissing();
// Where V4 is asked (a V4 file opened, a V4 export) and the plug-in is
// missing: the warning that it is, once per session.
void cat_WarnV4PluginMissing();

// Forgets the installed service (the plug-in library is not touched).
void ResetV4Service();
