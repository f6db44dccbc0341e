// A lower limit on the size of the files this process writes, for as long
// as the object lives: a write past it fails as on a full disk (EFBIG),
// without the signal that would end the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace rivu_test {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        held_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        set_ = held_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    ~ScopedFileSizeLimit()
    {
        if (held_) setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

    // False when the limit could not be set.
    bool Set() const { return set_; }

private:
    struct rlimit old_ {};
    void (*handler_)(int) = nullptr;
    bool held_ = false;
    bool set_ = false;
};

}  // namespace rivu_test
