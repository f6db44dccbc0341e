// Read options for one test: the defaults, made current until the scope ends
// (inside a started session too, whose own options come back afterwards).
#pragma once

#include "kit/model/kit_read_options.h"

namespace rivu_test {

class ReadOptionsScope {
public:
    ReadOptionsScope()
    {
        Kit_ReadOptions::SetDefaults(&options_);
        kept_ = *Kit_ReadOptions::Current();
        *Kit_ReadOptions::Current() = &options_;
    }
    ~ReadOptionsScope() { *Kit_ReadOptions::Current() = kept_; }
    ReadOptionsScope(const ReadOptionsScope&) = delete;
    ReadOptionsScope& operator=(const ReadOptionsScope&) = delete;

    Kit_ReadOptions* operator->() { return &options_; }
    Kit_ReadOptions& operator*() { return options_; }

private:
    Kit_ReadOptions options_{};
    Kit_ReadOptions* kept_ = nullptr;
};

}  // namespace rivu_test
