/*
 * Builds one list of four records, the last holding two nested ones, and writes it twice with only
 * the flag of WritePlmStream changed, so both seeds carry the same records.
 */
#include "fuzz/fuzz_seeds.h"
#include "tests/support/plm_data_writer.h"
#include "tests/support/v4_streams_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    PlmTestRecord group{5, 102, 0, "", std::nullopt, {}};
    group.nested = {{0, 97, 0, "first", std::nullopt, {}},
                    {0, 101, 2, "second", TestUuid(1, 2, 3, 4), {}}};
    const std::vector<PlmTestRecord> records = {
        {7, 101, 2, "Bracket.CATPart", TestUuid(5, 6, 7, 8), {}},
        {3, 97, 1, "Bolt.CATPart", std::nullopt, {}},
        {12, 98, 3, "", std::nullopt, {}},
        group,
    };
    return WriteSeeds(argc, argv, {WritePlmStream(records, true), WritePlmStream(records, false)});
}
