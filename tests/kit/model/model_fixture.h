#pragma once
// What the model tests share: a fixture that starts and leaves them with a
// clean process-wide state, and a scratch folder removed at the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/model/kit_api.h"
#include "kit/model/kit_model_state.h"
#include "tests/support/test_reader.h"

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rivu_model_XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = File(name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }

    std::set<std::string> Listing() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};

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
