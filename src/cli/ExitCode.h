#pragma once

namespace kelvane {

/// What kelvane-cli ends with; the usage lists them.
enum class ExitCode {
    Done = 0,      ///< the command did what it was asked
    Refused = 1,   ///< refused or cancelled; its message was printed
    WrongCall = 2, ///< wrong usage; the usage was printed
};

} // namespace kelvane
