// The fixture of plug-in tests: a scripted user interface, a scratch folder
// that holds the message file, and every process-wide state of the shell
// and its dialogs reset before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/scripted_ui.h"
#include "platform/win/win_keyboard.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/message_file.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/debug_window.h"
#include "plugin/ui/file_progress.h"
#include "plugin/ui/host_ui_bridge.h"
#include "plugin/ui/import_callbacks.h"
#include "tests/support/message_file_writer.h"
#include "tests/support/scratch_folder.h"

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        ui = std::make_shared<rivu::ui::ScriptedService>();
        rivu::ui::SetCurrentService(ui);
        SetMessageFileFolder(folder.Path());
    }

    void TearDown() override { ResetAll(); }

    static void ResetAll()
    {
        ResetDebugDialog();
        ResetFileProgress();
        ResetHostUiBridge();
        ResetImportCallbacks();
        ResetDebugMode();
        ResetSettings();
        ResetMessageFile();
        rivu::win::ResetKeyboard();
        rivu::ui::ResetCurrentService();
    }

    void UseMessages(const MessageFileWriter& writer) { writer.WriteTo(folder.Path()); }

    // The control of a recorded dialog; an empty one when it has none.
    static rivu::ui::Control ControlOf(const rivu::ui::Record& record, int id)
    {
        for (const rivu::ui::Control& control : record.controls) {
            if (control.id == id) return control;
        }
        return {};
    }

    // The first dialog the user was shown.
    rivu::ui::Record FirstDialog() const
    {
        const auto dialogs = ui->RecordsOf(rivu::ui::RecordKind::Dialog);
        return dialogs.empty() ? rivu::ui::Record() : dialogs.front();
    }

    ScratchFolder folder;
    std::shared_ptr<rivu::ui::ScriptedService> ui;
};
