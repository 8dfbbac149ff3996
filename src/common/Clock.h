#pragma once

#include <QDateTime>

namespace kelvane {

/// Where the status-bar clock and the time stamps of printed lists get the current time,
/// so that tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

/// The computer's local time.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

} // namespace kelvane
