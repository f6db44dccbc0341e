/*
 * Checks the mapping from a file name's extension to a kind number and from V5 kinds back to their
 * names.
 */
#include "kit/v5/g5r_file_kind.h"

#include <gtest/gtest.h>

namespace {

TEST(FileKindTest, ExtensionsGiveKinds)
{
    struct Case {
        const char* path;
        std::int32_t kind;
    };
    // Case is ignored and the last extension counts, so "a.prt.1" gives 0. CATPartBackup is a
    // part, yet 3DRepX is unknown: a known beginning is not enough.
    const Case cases[] = {
        {"a.CATPART", 2},
        {"dir.x/a.catpart", 2},
        {"a.CATPartBackup", 2},
        {"a.CATProduct", 1},
        {"a.CATDrawing", 3},
        {"a.cgr", 4},
        {"a.NavRep", 12},
        {"a.3DRep", 13},
        {"a.3DRepX", 0},
        {"a.mf1", 118},
        {"a.prt", 103},
        {"a.prt.1", 0},
        {"a.stp", 129},
        {"a.step", 130},
        {"a.jt", 140},
        {"noextension", 0},
        {"a.", 0},
        {"", 0},
        {"turbina.CATPart.CATProduct", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_file_type_from_name(c.path), c.kind) << c.path;
    }
    // Each half of the lookup returns 0 for an extension that belongs to the other.
    EXPECT_EQ(g5r_FileTypeFromV5Extension("a.stp"), 0);
    EXPECT_EQ(g5r_FileTypeFromOtherExtension("a.CATPart"), 0);
}

TEST(FileKindTest, KindNames)
{
    EXPECT_EQ(g5r_v5_kind_name(1), "CATProduct");
    EXPECT_EQ(g5r_v5_kind_name(13), "3DRep");
    EXPECT_EQ(g5r_v5_kind_name(101), "");
}

}  // namespace
