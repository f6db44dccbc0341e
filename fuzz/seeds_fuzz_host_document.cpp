// Seeds of the host document loader: the seed documents saved by the host,
// then rewritten with 512-byte pages so that each stays a few kilobytes.
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "platform/host/host_document.h"
#include "platform/host/host_state.h"
#include "tests/support/host/host_seed_documents.h"
#include "tests/support/scratch_folder.h"

namespace {

bool SmallPages(const std::string& path)
{
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA page_size=512; VACUUM;", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs after a failed open too, because sqlite3_open usually hands back a handle even then;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    ScratchFolder folder;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int which = 0; which < kHostSeedDocuments; ++which) {
        std::string why;
        const std::string path = folder.File("seed_" + std::to_string(which) + ".rvd");
        // Fill, save, then shrink the saved file: each step needs the one before it, and the first
        // failure ends the run before any seed is written.
        if (!FillHostDocument(which, folder.Path(), &why) || !save_document(path.c_str(), &why) ||
            !SmallPages(path)) {
            std::fprintf(stderr, "seed %d: %s\n", which, why.c_str());
            return 1;
        }
        const std::string bytes = folder.Read("seed_" + std::to_string(which) + ".rvd");
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    host_state().reset();
    return WriteSeeds(argc, argv, seeds);
}
