// Seeds of the entity record: every entity of the seed documents, encoded
// as the host document stores it.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "platform/host/host_db.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"
#include "platform/host/record_codec.h"
#include "tests/support/host/host_seed_documents.h"
#include "tests/support/scratch_folder.h"

namespace {

// An address means nothing outside this run, so a link to another entity is stored as that
// entity's persistent id; a pointer that does not resolve becomes 0.
std::int32_t PidOf(const db_list_ent_type* p)
{
    const db_list_ent_type* n = host_state().in().db.Resolve(p);
    return n ? n->rec.persistent_id : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    ScratchFolder folder;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int which = 0; which < kHostSeedDocuments; ++which) {
        std::string why;
        if (!FillHostDocument(which, folder.Path(), &why)) {
            std::fprintf(stderr, "seed %d: %s\n", which, why.c_str());
            return 1;
        }
        HostInternals& in = host_state().in();
        // The walk starts at the list head and hands each entity found back to Next, until null
        // marks the end.
        for (db_list_ent_type* n = in.db.Next(in.db.head(), 0, ALL_ENTITY_KINDS, true); n;
             n = in.db.Next(n, 0, ALL_ENTITY_KINDS, true)) {
            // Encode here, while the document is still loaded: PidOf looks its pointers up in the
            // live database, which is reset after the loop.
            seeds.push_back(rivu::host::EncodeRecord(n->rec, n->screen_byte, PidOf));
        }
    }
    host_state().reset();
    return WriteSeeds(argc, argv, seeds);
}
