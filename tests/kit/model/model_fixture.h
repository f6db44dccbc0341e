#pragma once
// What the model tests share: a fixture that starts and leaves them with a
// clean process-wide state, and a scratch folder removed at the end.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "kit/model/kit_api.h"
#include "kit/model/kit_model_state.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_reader.h"

using ScratchDir = ScratchFolder;

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { kit_model_state().reset(); }
    void TearDown() override { kit_model_state().reset(); }
};

// A started session with a test reader in slot 0; `Start` may be called again
// after changing what is registered.
class SessionTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_log = std::make_shared<TestReaderLog>();
        m_reader = new TestReader(m_log);
        kit_register_reader(0, m_reader);
        Kit_ErrorStatus status = kitNoError;
        m_api = Kit_API::StartAPI(Kit_string(m_dir.path().c_str()), status);
        ASSERT_NE(m_api, nullptr);
    }
    void TearDown() override
    {
        if (m_api) Kit_API::EndAPI(m_api);
        ModelTest::TearDown();
    }
    // A file with V5 content in the scratch folder.
    Kit_string V5File(const std::string& name = "part.CATPart")
    {
        return Kit_string(m_dir.Write(name, std::string("V5_CFV2\n", 8)).c_str());
    }

    ScratchDir m_dir;
    std::shared_ptr<TestReaderLog> m_log;
    TestReader* m_reader = nullptr;
    Kit_API* m_api = nullptr;
};
