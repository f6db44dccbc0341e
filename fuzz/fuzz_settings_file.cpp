// The settings file read from a scratch folder of its own. A file read and
// written back must read back to the same file: loading the written file
// and writing it again gives the same bytes, or a save has damaged the
// user's settings. Nothing outside the folder is touched (no marker
// folders; a damaged file is only renamed inside it).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "platform/ui/scripted_ui.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"

namespace {

// Loads the file in the folder and writes the settings back; the text
// written, or nothing when the save failed.
std::string LoadAndSave()
{
    const std::string& folder = FuzzScratch().Path();
    ResetSettings();
    LoadSettingsFile({folder, {}});
    FuzzScratch().Empty();
    if (!SaveSettingsFile(folder)) return {};
    return FuzzScratch().Read(kSettingsFileName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzScratch().Empty();
    FuzzScratch().Write(kSettingsFileName, std::string(reinterpret_cast<const char*>(data), size));
    rivu::ui::SetCurrentService(std::make_shared<rivu::ui::ScriptedService>());
    const std::string once = LoadAndSave();
    if (!once.empty() && LoadAndSave() != once) __builtin_trap();
    FuzzScratch().Empty();
    ResetSettings();
    rivu::ui::ResetCurrentService();
    return 0;
}
