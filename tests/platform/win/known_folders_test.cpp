/*
 * Checks how the user's data and state folders are chosen from environment variables: the RIVU_
 * variable wins, then the XDG_ one, then a default below HOME. A relative value is taken from the
 * working folder, and a trailing slash is dropped. The variables belong to the whole process, so
 * every change goes through EnvScope, whose destructor undoes it.
 */
#include "platform/win/known_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sets or clears environment variables for one test and puts them back.
class EnvScope {
public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The value is copied because setenv or unsetenv may invalidate the pointer getenv
        // returned. The flag keeps a variable that was unset apart from one that was empty.
        saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Undoes the changes newest first. StateFolder sets RIVU_STATE_HOME three times, so the
    // entries saved are the original, unset and /t/state; going backwards, the original is put
    // back last.
    ~EnvScope()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> saved_;
};

// A folder the user names is the one used: a relative one against the
// working folder, never the default in its place.
TEST(KnownFolders, DataFolderOrder)
{
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* rivu;
        const char* xdg;
        const char* home;
        std::string want;
    };
    const Case cases[] = {
        {"/t/data/", "/x/share", "/home/u", "/t/data"},
        {nullptr, "/x/share", "/home/u", "/x/share"},
        {"", "/x/share", "/home/u", "/x/share"},  // empty: as unset
        {"build/sample-data", "/x/share", "/home/u", here + "/build/sample-data"},
        {nullptr, "relative/share/", "/home/u", here + "/relative/share"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share"},
    };
    for (const Case& c : cases) {
        // Lives for one case, so the variables are restored before the next case sets its own.
        EnvScope env;
        env.Set("RIVU_DATA_HOME", c.rivu);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(rivu::win::UserDataFolder(), c.want)
            << (c.rivu ? c.rivu : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

TEST(KnownFolders, StateFolder)
{
    EnvScope env;
    // Cleared first, so that values from the environment running the tests cannot decide the
    // result.
    env.Set("RIVU_STATE_HOME", nullptr);
    env.Set("XDG_STATE_HOME", nullptr);
    env.Set("HOME", "/home/u");
    EXPECT_EQ(rivu::win::UserStateFolder(), "/home/u/.local/state");
    env.Set("RIVU_STATE_HOME", "/t/state");
    EXPECT_EQ(rivu::win::UserStateFolder(), "/t/state");
    env.Set("RIVU_STATE_HOME", nullptr);
    env.Set("XDG_STATE_HOME", "state");
    EXPECT_EQ(rivu::win::UserStateFolder(), std::filesystem::current_path().string() + "/state");
}

}  // namespace
