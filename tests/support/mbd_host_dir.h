// Host folders for tests of the model-based-definition add-in: the stand-in
// add-in (platform/mbd_addin) as chooks/mbd/MBDImport.so, in a folder of the
// test's own or in a whole host installation (the host program, copied, and
// its chooks folder). The build's own chooks folder never holds the add-in.
#pragma once

#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace rivu::test {

// The builds of the stand-in.
enum class MbdAddin {
    V2,         // interface version 2, every function
    V1,         // answers version 1
    V3,         // answers version 3
    NoVersion,  // lacks MBDGetMbdVersion
    NoFrame,    // lacks MBDAddFrame
    NoTemp,     // lacks MBDSetCreateTempMbd
    None,       // no library at all
};

// The built library of that build; empty for None.
std::string mbd_standin_library(MbdAddin addin);

// Puts that build at <host>chooks/mbd/MBDImport.so (host ends in '/'),
// replacing whatever was there (a new file, never one rewritten in place);
// None removes it. False when the file could not be made.
bool InstallMbdAddin(const std::string& host, MbdAddin addin);

// The lines of a journal the stand-in wrote; empty when there is none.
std::vector<std::string> ReadMbdJournal(const std::string& path);

class MbdHostDir {
public:
    // A scratch folder with the add-in in its chooks/mbd folder and, when
    // asked, the host program and its chooks folder.
    explicit MbdHostDir(MbdAddin addin = MbdAddin::V2, bool with_program = false);
    ~MbdHostDir();
    MbdHostDir(const MbdHostDir&) = delete;
    MbdHostDir& operator=(const MbdHostDir&) = delete;

    // The folder, ending in '/'; empty when it could not be made.
    const std::string& path() const { return path_; }
    bool ok() const { return !path_.empty(); }
    std::string chooks() const { return path_ + "chooks/"; }
    // Where the binding looks for the add-in.
    std::string addin_path() const { return chooks() + "mbd/MBDImport.so"; }
    // The host program (copied: it finds its chooks folder next to itself).
    std::string program() const { return path_ + "rivuduzod"; }
    std::string file(const std::string& name) const { return path_ + name; }
    // The journal the tests point RIVU_MBD_JOURNAL at.
    std::string journal() const { return path_ + "mbd.journal"; }
    std::vector<std::string> JournalLines() const { return ReadMbdJournal(journal()); }

private:
    ScratchFolder folder_;
    std::string path_;
};

// Points RIVU_MBD_JOURNAL at a path for the life of the object (an empty
// journal to start with) and puts the previous value back.
class MbdJournalScope {
public:
    explicit MbdJournalScope(const std::string& path);
    ~MbdJournalScope();
    MbdJournalScope(const MbdJournalScope&) = delete;
    MbdJournalScope& operator=(const MbdJournalScope&) = delete;

    std::vector<std::string> Lines() const { return ReadMbdJournal(path_); }
    // Empties the journal.
    void Clear() const;

private:
    std::string path_;
    bool had_ = false;
    std::string old_;
};

}  // namespace rivu::test
