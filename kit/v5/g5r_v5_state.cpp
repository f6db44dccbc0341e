/*
 * Holds the single process-wide state and manages the document file kept in it.
 */
#include "kit/v5/g5r_v5_state.h"

#include <cerrno>

#include "kit/v5/g5r_v4_services.h"

void g5r_V5State::reset()
{
    // Freed first, while the directory the V4 part was built for still exists.
    g5r_v4_services_free();
    reader.Reset();
    current = nullptr;
    directories.clear();
    lastError.clear();
    g5r_doc_file_close();
    docContext.reset();
    streamSets.reset();
    streamSetsDirectory = nullptr;
}

int g5r_doc_file_open(const std::string& path)
{
    g5r_doc_file_close();
    // Cleared so that an old error is not reported; EIO keeps a failure nonzero.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return errno != 0 ? errno : EIO;
    }
    g5r_v5_state().docFile = file;
    return 0;
}

std::FILE* g5r_doc_file() { return g5r_v5_state().docFile; }

void g5r_doc_file_close()
{
    std::FILE*& file = g5r_v5_state().docFile;
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

g5r_V5State& g5r_v5_state()
{
    static g5r_V5State state;
    return state;
}
