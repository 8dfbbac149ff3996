#pragma once

// The bytes of a table file made by another program (a registration form, a spreadsheet, the
// download of an online service) as text, or the reason they are none. Such files come as
// Windows-1252, as UTF-8 with or without its mark, or as UTF-16 with its mark ("Unicode text"
// of a spreadsheet). What is not one of these is refused, never guessed at: a picture, an
// archive or random bytes would otherwise import as junk boats, and a file whose lines mix
// two encodings would garble names silently.

#include <QByteArrayView>
#include <QString>

namespace kelvane {

struct ForeignText {
    QString text;
    /// Empty when the bytes are text; else one German sentence (or two) saying what they are
    /// and, where it is a place of the file, its line.
    QString refusal;
};

/// refuseBinary = false leaves control characters to the caller (a reader that checks every
/// line itself), and only the encoding is judged.
ForeignText decodeForeignText(QByteArrayView bytes, bool refuseBinary = true);

} // namespace kelvane
