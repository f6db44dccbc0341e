/*
 * Swaps a fresh C locale in and the previous one back before freeing it; a failed creation changes
 * nothing.
 */
#include "plugin/shell/c_locale_scope.h"

CLocaleScope::CLocaleScope()
{
    c_locale_ = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c_locale_ != static_cast<locale_t>(nullptr)) previous_ = ::uselocale(c_locale_);
}

CLocaleScope::~CLocaleScope()
{
    if (c_locale_ == static_cast<locale_t>(nullptr)) return;
    ::uselocale(previous_);
    ::freelocale(c_locale_);
}
