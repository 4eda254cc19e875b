/*
 * Prints local times through a fixed-offset copy, because Qt writes no offset for plain local
 * time.
 */
#include "storage/localtime.h"

namespace orvanti {

QString localTimeText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    const QDateTime local = time.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

} // namespace orvanti
