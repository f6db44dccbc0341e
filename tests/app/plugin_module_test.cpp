// The plug-in module as the host finds it: in the chooks folder beside the
// host program, with the message and help files, exporting its entry points
// under their plain names.
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "read_file.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kChooks = rivu_binary_dir() + "/app/chooks/";

// The libraries a loaded module names itself (its DT_NEEDED entries).
std::vector<std::string> NamedLibraries(void* module)
{
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return {};
    const char* strings = nullptr;
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
    }
    std::vector<std::string> names;
    for (const ElfW(Dyn)* d = map->l_ld; strings != nullptr && d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_NEEDED) names.emplace_back(strings + d->d_un.d_val);
    }
    return names;
}

bool NamesTheKernel(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (name.rfind("libTK", 0) == 0) return true;
    }
    return false;
}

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

// The geometry kernel is a module of its own beside the plug-in, loaded on
// the first call that needs it: the plug-in does not name the kernel's
// libraries, so starting the host never binds them.
TEST(PluginModule, TheKernelIsAModuleBesideItNotADependency)
{
    void* plugin = dlopen((kChooks + "zendrix5.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    const std::vector<std::string> pluginNames = NamedLibraries(plugin);
    EXPECT_FALSE(pluginNames.empty());
    EXPECT_FALSE(NamesTheKernel(pluginNames));
    dlclose(plugin);

    void* kernel = dlopen((kChooks + "librivu_kit_kernel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(kernel, nullptr) << dlerror();
    EXPECT_TRUE(NamesTheKernel(NamedLibraries(kernel)));
    EXPECT_NE(dlsym(kernel, "rivu_kit_kernel_table"), nullptr);
    // Its own insides stay inside.
    EXPECT_EQ(dlsym(kernel, "_ZN9iw_kernel9MakeCurveERK15Kit_IwCurveData"), nullptr);
    dlclose(kernel);
}

}  // namespace
