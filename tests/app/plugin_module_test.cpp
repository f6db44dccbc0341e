// The plug-in module as the host finds it: in the chooks folder beside the
// host program, with the message and help files, exporting its entry points
// under their plain names.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "read_file.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kChooks = rivu_binary_dir() + "/app/chooks/";

TEST(PluginModule, InstalledBesideTheHostWithItsData)
{
    for (const char* name : {"zendrix5.txt", "zendrix5_help.html"}) {
        EXPECT_EQ(ReadFile(kChooks + name),
                  ReadFile(rivu_source_dir() + "/data/" + name))
            << name;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(kChooks + "zendrix5.so"));
}

TEST(PluginModule, ExportsTheEntryPointsByTheirPlainNames)
{
    void* module = dlopen((kChooks + "zendrix5.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* name :
         {"m_open", "m_close", "m_main", "m_notify", "m_version", "mcxintf_Settings",
          "mcxintf_ViewLog", "mcxintf_Help", "cat_DoImportOptionsDialog", "cat_GetVersionText",
          "cat_GetSettingsText", "cat_SetSetting"}) {
        EXPECT_NE(dlsym(module, name), nullptr) << name;
    }
    // The host tool library is exported with its C++ signatures.
    EXPECT_NE(dlsym(module, "_Z14mc_Rgb2MsColoriii"), nullptr);
    auto* version = reinterpret_cast<int (*)()>(dlsym(module, "m_version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 1400);
    dlclose(module);
}

}  // namespace
