// Seeds of the settings file: the defaults and changed values written by
// the settings file's own writer.
#include <string>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "tests/support/scratch_folder.h"

namespace {

// Takes no arguments because the writer saves the process-wide settings: the result depends on
// what was set before the call. The file passes through a scratch folder and comes back as bytes.
std::vector<std::uint8_t> Saved()
{
    ScratchFolder folder;
    SaveSettingsFile(folder.Path());
    const std::string text = folder.Read(kSettingsFileName);
    return {text.begin(), text.end()};
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    // Without this first reset the seed of defaults would depend on the state at start-up.
    ResetSettings();
    seeds.push_back(Saved());
    // The path mixes backslashes, accented letters, a blank and quotes, which the writer has to
    // get into one text value.
    GetMainSettings()->read_file_path = "C:\\parts\\\u00e9t\u00e9 \"new\"";
    GetMainSettings()->dbgm_magic_number = -5;
    GetReadV4Settings()->solid_mode = SM_EDGES;
    GetReadV5Settings()->stitch_tol = 1e-7;
    GetReadV5Settings()->solid_degraded_mode = SDM_SKIP_SOLID;
    GetReadV5Settings()->color_mbd = 255;
    GetWriteV4Settings()->nurbs_conv_tol = 12.5;
    seeds.push_back(Saved());
    // Written by hand to leave out most keys, a case the two saved files do not give.
    const std::string partial =
        "main {\n  config_file_version = 0\n}\nreadv5 {\n  load_mbd = false\n}\n";
    seeds.emplace_back(partial.begin(), partial.end());
    ResetSettings();
    return WriteSeeds(argc, argv, seeds);
}
