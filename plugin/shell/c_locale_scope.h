// Makes the C locale current for the calling thread while the object lives,
// so that numbers are printed and parsed with a decimal point whatever the
// process locale is. The process locale itself is never touched.
#pragma once

#include <locale.h>

class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t c_locale_ = nullptr;
    locale_t previous_ = nullptr;
};
