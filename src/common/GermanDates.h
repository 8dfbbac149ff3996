#pragma once

namespace kelvane {

/// Dates and times the system formats (the time stamp on every list, the file dialogs'
/// "Geändert" column) come out German in a German program; numbers keep the system's
/// convention, which the lists and files follow. Call before the application object is made.
void useGermanDates();

} // namespace kelvane
