/*
 * Pins the two texts a status code can be turned into: its identifier, from
 * Kit_ErrorStatusToString, and a reason in plain words, from Kit_ErrorStatusReason. A table lists
 * the expected identifiers, and codes without one must give a generic text that carries the
 * number. Reasons are checked for a few exact wordings and then, over a wider list of codes, for
 * never showing an identifier.
 */
#include "kit/base/kit_status_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/base/kit_status.h"

namespace {

// Building a std::string from a null pointer is undefined, so a null result is turned into a
// visible marker that fails the comparison readably.
std::string Narrow(const Kit_string& s) { return s.IsNull() ? "<null>" : s.c_str(); }

TEST(KitStatusNamesTest, EveryNamedCodeHasItsName)
{
    struct Case {
        int code;
        const char* name;
    };
    // The sign is part of the code: -1001 is kitErrorUnspecified, while 1001 is a CATIA V4 read
    // error. Renaming an identifier in the library means changing its row here too.
    const Case cases[] = {
        {0, "kitNoError"},
        {1, "kitErrorUserBreak"},
        {-1, "kitErrorAllocation"},
        {-2, "kitErrorOpenFiles"},
        {-5, "kitErrorInputFile"},
        {-13, "kitErrorOpenConfigFile"},
        {-15, "kitErrorSchemaNotFound"},
        {-22, "kitErrorOpenInputFile"},
        {-23, "kitErrorOpenOutputFile"},
        {-24, "kitErrorLibraryVersion"},
        {-25, "kitErrorAPIAlreadyStarted"},
        {-26, "kitErrorAPINotStarted"},
        {-27, "kitErrorVersionNotSupported"},
        {-28, "kitErrorFileNotExist"},
        {-34, "kitErrorEmptyFile"},
        {-1000, "kitTypeNotSupported"},
        {-1001, "kitErrorUnspecified"},
        {-1002, "kitErrorCannotCompute"},
        {-1003, "kitErrorNullPointer"},
        {-1004, "kitErrorOnlyOneOuterSupported"},
        {-1005, "kitErrorOutOfRange"},
        {-1006, "kitErrorNotYetImplemented"},
        {-1007, "kitErrorNotProcessed"},
        {200, "kitErrTopoUnknown"},
        {201, "kitErrorTopologyUnread"},
        {202, "kitWarningNonManifoldTopology"},
        {203, "kitWarningTopologyIncomplete"},
        {210, "kitTopologyFaceHasNo3DGeom"},
        {213, "kitTopologyShellHasNoFaces"},
        {1001, "kitCatiaV4_3dReadErrorFileInvalid"},
        {1002, "kitCatiaV4_3dReadErrorNoModel"},
        {1003, "kitCatiaV4_3dReadErrorIncompleteFile"},
        {1004, "kitCatiaV4_3dReadErrorInventory"},
        {2000, "kitCatiaV5_3dReadErrorUnknown"},
        {2001, "kitCatiaV5_3dReadErrorFileInvalid"},
        {2100, "kitCatiaV5_3dFdtReadErrorUnknown"},
        {2200, "kitCatiaV5_2dReadErrorUnknown"},
        {2300, "kitCgrReadErrorUnknown"},
        {2301, "kitCgrReadingError"},
        {2302, "kitCgrColorNotFound"},
        {2303, "kitCgrBlocEmpty"},
        {3000, "kitInventor_3dReadErrorUnknown"},
        {3001, "kitInventor_3dReadErrorFileInvalid"},
        {3002, "kitInventor_3dReadErrorFileVersion"},
        {3003, "kitInventor_3dIAssembly"},
        {3300, "kitIgesReadErrorUnknown"},
        {3301, "kitIgesReadingError"},
        {3302, "kitAcisReadingError"},
        {10000, "kitUg3dReadErrorUnknown"},
        {10922, "kitUg3dReadErrorFileCorrupt"},
        {11000, "kitXmt3dReadErrorUnknown"},
        {11922, "kitXmt3dReadErrorFileCorrupt"},
        {12000, "kitSe3dReadErrorUnknown"},
        {12922, "kitSe3dReadErrorFileCorrupt"},
        {13000, "kitSw3dReadErrorUnknown"},
        {13922, "kitSw3dReadErrorFileCorrupt"},
        {30000, "kitWarningUuidMismatch"},
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        EXPECT_EQ(Narrow(Kit_ErrorStatusToString(c.code)), c.name) << c.code;
        // insert reports false in second when the name is already in the set, so two rows sharing
        // a name fail here even if both lookups match.
        EXPECT_TRUE(seen.insert(c.name).second) << c.name;
    }
}

TEST(KitStatusNamesTest, CodesWithoutANameGetTheGenericText)
{
    // 216 has an enumerator, kitErrorOutsideDomain, yet gets the generic text: adding a code to
    // the enumeration does not give it a name. The last entry is the smallest int, written as a
    // subtraction because 2147483648 does not fit in an int.
    for (int code : {-30, -1008, -1009, -1010, 216, 7, -2147483647 - 1}) {
        // For 7 this gives "7 : Unknown Error...".
        std::string expected = std::to_string(code) + " : Unknown Error...";
        EXPECT_EQ(Narrow(Kit_ErrorStatusToString(code)), expected);
    }
}

// A reason says what happened in words; no reason is a status name.
TEST(KitStatusNamesTest, ReasonsAreWordsNeverNames)
{
    EXPECT_EQ(Kit_ErrorStatusReason(1), "cancelled");
    EXPECT_EQ(Kit_ErrorStatusReason(-28), "the file is not there");
    EXPECT_EQ(Kit_ErrorStatusReason(2001), "its container does not read: the file is damaged");
    // A code with no wording of its own still yields a sentence, with the number in it.
    EXPECT_EQ(Kit_ErrorStatusReason(-30), "the reader stopped with status -30");
    // The list mixes codes that have an identifier with some that have none, such as 7 and -1008,
    // so the fallback wording is searched as well.
    for (int code : {1, -1, -2, -5, -22, -27, -28, -34, -1000, -1003, 2000, 2001, 2003, 2005, 2006,
                     7, -1008}) {
        const std::string reason = Kit_ErrorStatusReason(code);
        EXPECT_FALSE(reason.empty()) << code;
        // The names in the table above start with "kit", so finding those letters anywhere in a
        // reason means an identifier has slipped in.
        EXPECT_EQ(reason.find("kit"), std::string::npos) << code << ": " << reason;
    }
}

}  // namespace
