/*
 * Reads, writes and looks up the places of windows and dialogs. Each place is five comma-separated
 * integers kept under a key in section "Fenster". read() and setPosition() fill a vector of
 * key/position pairs. Lookups compare keys without regard to case and search the vector from its
 * start. write() puts each pair back in the order its key was first set.
 */
#include "app/WindowPositions.h"

#include "settings/IniFile.h"

namespace kelvane {

namespace {

const QString Section = QStringLiteral("Fenster");

} // namespace

std::optional<WindowPosition> WindowPosition::parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 5)
        return std::nullopt;
    int numbers[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Only the state has a range; for example "10, 20, 640, 480, 2" parses (each part is trimmed),
    // while "10, 20, 640, 480, 3" is no position.
    if (numbers[4] < Normal || numbers[4] > Maximised)
        return std::nullopt;
    return WindowPosition{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
}

QString WindowPosition::toString() const
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(left).arg(top).arg(width).arg(height).arg(state);
}

const QStringList &WindowPositions::keys()
{
    // "UserPath" is the ini-folder dialog, which once did not remember its place; "Vorschau"
    // the preview window of the printed lists.
    static const QStringList list{
        QStringLiteral("FormA"),     QStringLiteral("SeglerWahlZE"), QStringLiteral("DlgMehrKl"),
        QStringLiteral("DialogClub"), QStringLiteral("DlgClSuche"),  QStringLiteral("DialogBoot"),
        QStringLiteral("DlgBoSuche"), QStringLiteral("DialogStmAdr"), QStringLiteral("DlgStaCol"),
        QStringLiteral("DlgStaSeCol"), QStringLiteral("DlgGrup"),    QStringLiteral("DlgStartZt"),
        QStringLiteral("Option"),    QStringLiteral("MeldeImp"),     QStringLiteral("Kaenguruh"),
        QStringLiteral("UserPath"),  QStringLiteral("Vorschau")};
    return list;
}

void WindowPositions::read(const IniFile &ini)
{
    // Any key in the section is taken, not just those of keys(). Because setPosition() is used,
    // two spellings of one key that differ only in case end as one entry, and the later one read
    // wins.
    for (const QString &key : ini.keys(Section))
        if (const auto p = WindowPosition::parse(ini.value(Section, key)))
            setPosition(key, *p);
}

void WindowPositions::write(IniFile &ini) const
{
    // The order is the order of m_positions, not the order of keys().
    for (const auto &[key, position] : m_positions)
        ini.setValue(Section, key, position.toString());
}

std::optional<WindowPosition> WindowPositions::position(const QString &key) const
{
    for (const auto &[k, position] : m_positions)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return position;
    return std::nullopt;
}

void WindowPositions::setPosition(const QString &key, const WindowPosition &position)
{
    for (auto &[k, p] : m_positions) {
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            p = position;
            return;
        }
    }
    // A new key keeps the spelling it was first set with; later sets in another case only replace
    // the position.
    m_positions.emplace_back(key, position);
}

} // namespace kelvane
