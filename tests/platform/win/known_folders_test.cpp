#include "platform/win/known_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sets or clears environment variables for one test and puts them back.
class EnvScope {
public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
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

TEST(KnownFolders, DataFolderOrder)
{
    struct Case {
        const char* rivu;
        const char* xdg;
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/t/data/", "/x/share", "/home/u", "/t/data"},
        {nullptr, "/x/share", "/home/u", "/x/share"},
        {nullptr, "relative/share", "/home/u", "/home/u/.local/share"},  // relative XDG ignored
        {nullptr, nullptr, "/home/u", "/home/u/.local/share"},
    };
    for (const Case& c : cases) {
        EnvScope env;
        env.Set("RIVU_DATA_HOME", c.rivu);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(rivu::win::UserDataFolder(), c.want);
    }
}

TEST(KnownFolders, StateFolder)
{
    EnvScope env;
    env.Set("RIVU_STATE_HOME", nullptr);
    env.Set("XDG_STATE_HOME", nullptr);
    env.Set("HOME", "/home/u");
    EXPECT_EQ(rivu::win::UserStateFolder(), "/home/u/.local/state");
    env.Set("RIVU_STATE_HOME", "/t/state");
    EXPECT_EQ(rivu::win::UserStateFolder(), "/t/state");
}

}  // namespace
