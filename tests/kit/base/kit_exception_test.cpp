/*
 * Checks that the throwing macros record the message, source file and line of the place where they
 * are used, and that copies and the printed form keep them.
 */
#include "kit/base/kit_exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives a null string a visible form, so a missing message shows up as a readable mismatch.
std::string Narrow(const Kit_string& s) { return s.IsNull() ? "<null>" : s.c_str(); }

TEST(KitExceptionTest, CarriesMessageFileAndLine)
{
    int line = 0;
    try {
        // Must stay directly above the throw, because the expected line is computed as the next
        // one.
        line = __LINE__ + 1;
        Kit_ThrowOutOfRange();
    } catch (const Kit_Exception& e) {
        EXPECT_EQ(Narrow(e.GetMessage()), "Out Of Range");
        // Only the file name is searched for, since the recorded path may include directories.
        EXPECT_NE(Narrow(e.GetFile()).find("kit_exception_test.cpp"), std::string::npos);
        EXPECT_EQ(e.GetLine(), line);

        Kit_Exception copy(e);
        EXPECT_EQ(copy.GetMessage(), e.GetMessage());
        EXPECT_EQ(copy.GetFile(), e.GetFile());
        EXPECT_EQ(copy.GetLine(), e.GetLine());
    }
}

TEST(KitExceptionTest, NullPointerAndPrint)
{
    try {
        Kit_ThrowNullPointer();
    } catch (const Kit_Exception& e) {
        EXPECT_EQ(Narrow(e.GetMessage()), "NULL Pointer");
    }
    Kit_Exception e(Kit_string("src/a.cpp"), 12, Kit_string("General Exception"));
    EXPECT_EQ(Narrow(e.print()), "General Exception File : src/a.cpp[12]");
}

TEST(KitExceptionTest, CaughtByCatchAll)
{
    bool caught = false;
    try {
        Kit_ThrowOutOfRange();
    } catch (...) {
        caught = true;
    }
    EXPECT_TRUE(caught);
}

}  // namespace
