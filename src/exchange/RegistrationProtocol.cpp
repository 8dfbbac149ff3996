/*
 * Keeps the registration import's error protocol as one tab-separated text line per problem under
 * a caption set by clear(), and turns it into the printed form that saveText() hands to TextFile.
 */
#include "exchange/RegistrationProtocol.h"

#include "common/TextFile.h"

#include <QLocale>
#include <QRegularExpression>

namespace kelvane {

QString RegistrationProtocol::listTimeStamp(const QDateTime &now)
{
    const QLocale locale = QLocale::system();
    QString time = locale.toString(now.time(), QLocale::LongFormat);
    // "14:05:33" and "14:05:33 MESZ" lose the seconds; the rest of the text stays.
    static const QRegularExpression seconds(QStringLiteral("^(\\d{1,2}[:.]\\d{2})[:.]\\d{2}"));
    time.replace(seconds, QStringLiteral("\\1"));
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ") + time;
}

void RegistrationProtocol::clear(const QDateTime &now)
{
    m_lines.clear();
    m_caption = listTimeStamp(now);
}

void RegistrationProtocol::add(const QString &sailNumber, const QString &nat, const QString &name, const QString &message)
{
    // With truncation on, a sail number longer than 10 characters is cut to its first 10 instead
    // of widening the column.
    m_lines << sailNumber.rightJustified(10, u' ', true) + u'\t' + nat + u'\t' + name + QStringLiteral("\t\t") + message;
}

QStringList RegistrationProtocol::printLines() const
{
    // The caption stands after eight tabs, towards the right of the line; the column line repeats
    // the tab layout of add().
    QStringList out{QStringLiteral("FEHLERPROTOKOLL - Meldedatenimport"), QString(8, u'\t') + m_caption,
                    QStringLiteral("  Seg-Nr\tLand\tSegler\t\tHinweis"), QStringLiteral(" ")};
    out += m_lines;
    return out;
}

bool RegistrationProtocol::saveText(const QString &path, QString *error) const
{
    return TextFile::writeLines(path, printLines(), error);
}

} // namespace kelvane
