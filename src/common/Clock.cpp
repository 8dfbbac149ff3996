/*
 * Reads the computer's current local date and time.
 */
#include "common/Clock.h"

namespace kelvane {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace kelvane
