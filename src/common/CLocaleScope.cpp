#include "common/CLocaleScope.h"

namespace {

locale_t CLocale()
{
    // Made once and kept for the life of the process; the C locale always exists.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

TCLocaleScope::TCLocaleScope() : FPrevious(uselocale(CLocale())) {}

TCLocaleScope::~TCLocaleScope()
{
    uselocale(FPrevious);
}
