/*
 * Takes the loader of the V4 plug-in library through its failure paths: a file that is missing,
 * one that is no library, and a real library that lacks the wanted functions. No test ends with a
 * plug-in loaded. The loaded state and the last error are process-wide, so the fixture resets the
 * loader before and after each test.
 */
#include "plugin/shell/v4_plugin_loader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>

#include "tests/plugin/shell/shell_test_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// A library that loads but is no V4 plug-in: one of the program's own.
const std::string kOtherLibrary =
    rivu_binary_dir() + "/platform/librivu_platform.so";

using V4PluginLoader = ShellTest;

TEST_F(V4PluginLoader, NamesAreThe340FunctionsOfThePlugin)
{
    const auto names = V4PluginFunctionNames();
    EXPECT_EQ(names.size(), 340u);
    // The set drops duplicates, so equal sizes prove that no name is listed twice.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.front(), "cat_rodx_ver");
    EXPECT_EQ(names.back(), "odxfree");
}

TEST_F(V4PluginLoader, MissingLibraryKeepsTheSystemsReason)
{
    EXPECT_FALSE(cat_LoadV4Plugin(folder.File("CATIAv4Plugin.so")));
    EXPECT_FALSE(V4PluginLoaded());
    EXPECT_NE(V4PluginLoadError().find("CATIAv4Plugin.so"), std::string::npos)
        << V4PluginLoadError();

    // This file exists, so the load must fail on its content.
    WriteFile(folder.File("text.so"), "not a library");
    EXPECT_FALSE(cat_LoadV4Plugin(folder.File("text.so")));
    EXPECT_FALSE(V4PluginLoaded());
    EXPECT_FALSE(V4PluginLoadError().empty());
}

TEST_F(V4PluginLoader, LibraryWithoutTheFunctionsIsFreedAgain)
{
    EXPECT_FALSE(cat_LoadV4Plugin(kOtherLibrary));
    EXPECT_EQ(V4PluginLoadError(), "Error: could not load CATIAv4Plugin functions");
    EXPECT_FALSE(V4PluginLoaded());
    // After the failed load no function pointer may remain.
    EXPECT_EQ(V4PluginFunction("wrV4mdl"), nullptr);
    EXPECT_EQ(cat_UnloadV4Plugin(), 0);
}

TEST_F(V4PluginLoader, BindingLooksUpEveryName)
{
    // The test opens and closes this handle itself, which exercises the binding apart from
    // loading.
    void* module = dlopen(kOtherLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(cat_BindV4PluginFunctions(module));
    EXPECT_FALSE(cat_BindV4PluginFunctions(nullptr));
    dlclose(module);
}

TEST_F(V4PluginLoader, UnloadingNothingIsHarmless)
{
    EXPECT_EQ(cat_UnloadV4Plugin(), 0);
    EXPECT_EQ(cat_UnloadV4Plugin(), 0);
    EXPECT_EQ(V4PluginFunction("no_such_function"), nullptr);
}

}  // namespace
