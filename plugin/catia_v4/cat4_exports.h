// The working V4 service over the outside V4 plug-in: the settings blocks
// and callbacks it is handed, the read and its summary, the error log, the
// file check and the write.
#pragma once

#include "plugin/shell/v4_service.h"

struct ReadV4Settings;
struct WriteV4Settings;

class CCat4Exports : public ICat4ExportIntf {
public:
    int SetReadSettings(ReadV4Settings* block) override;
    int BeginRead() override;
    int DeleteErrorLog() override;
    ReadV4Settings* GetReadSettings() override;
    void SetReadCallbacks(const Cat4ReadCallbacks* callbacks) override;
    int Read(const char* path) override;
    int CopyLog(const char* path, int append) override;
    int CheckFile(const char* path) override;
    int SetWriteSettings(WriteV4Settings* block) override;
    int Write(const char* path) override;
    WriteV4Settings* GetWriteSettings() override;
    void SetWriteCallbacks(const Cat4WriteCallbacks* callbacks) override;
};

// The one instance, made on the first call.
CCat4Exports* GetCat4ExportsInstance();

// The write's state, kept by SetWriteSettings and SetWriteCallbacks: the
// writev4 block (null until set) and the comment reader.
WriteV4Settings* cat4_WriteSettings();
const Cat4WriteCallbacks& cat4_WriteCallbacks();

// The body of Write: the host document as one V4 model file (built by the
// export).
int cat4_WriteModelFile(const char* path);
