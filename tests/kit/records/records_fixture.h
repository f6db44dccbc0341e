#pragma once
// What the record tests share: clean counters before and after each test, the
// error lines of the releases captured, and the count of blocks still held.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/base/st_memory.h"
#include "kit/model/kit_model_state.h"
#include "kit/records/st_records_state.h"

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        st_memory_state().reset();
        st_records_state().reset();
        m_errors = std::tmpfile();
        kit_model_state().errorTraceFile = m_errors;
        kit_model_state().errorLineCount = 0;
    }
    void TearDown() override
    {
        // A session start closes the file itself.
        if (kit_model_state().errorTraceFile == m_errors && m_errors) std::fclose(m_errors);
        kit_model_state().errorTraceFile = nullptr;
        kit_model_state().errorLineCount = 0;
        st_memory_state().reset();
        st_records_state().reset();
    }
    // Blocks obtained and not yet freed.
    static std::int64_t Outstanding()
    {
        return st_memory_state().st_alloc_count + st_memory_state().st_free_count;
    }
    std::string ErrorText()
    {
        std::fflush(m_errors);
        std::rewind(m_errors);
        std::string text;
        for (int c = std::fgetc(m_errors); c != EOF; c = std::fgetc(m_errors))
            text.push_back(static_cast<char>(c));
        return text;
    }

    std::FILE* m_errors = nullptr;
};
