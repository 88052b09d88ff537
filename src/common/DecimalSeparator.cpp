/*
 * Keeps the separator source in one process-wide pointer that starts at the user's locale; each
 * scoped override saves and restores it, so overrides must end in reverse order.
 */
#include "common/DecimalSeparator.h"

#include "common/LocaleDecimalSeparator.h"

namespace {

TLocaleDecimalSeparator gLocaleSeparator;
IDecimalSeparatorSource* gSource = &gLocaleSeparator;

} // namespace

char RegionalDecimalSeparator()
{
    return gSource->DecimalSeparator();
}

TScopedDecimalSeparator::TScopedDecimalSeparator(IDecimalSeparatorSource& source) : FPrevious(gSource)
{
    gSource = &source;
}

TScopedDecimalSeparator::~TScopedDecimalSeparator()
{
    gSource = FPrevious;
}
