/*
 * Qt windows for the CSV registration import: MeldeImpView shows a TMeldeImp's field list, note,
 * plausibility box and buttons, and MeldeImpProtView shows a TMeldeImpProt's protocol lines in
 * fixed-width columns. Both forward their buttons to the model's slots and refill their widgets in
 * sync from the model's getters. connectRegistrationDialogs ties them to the Program: the import
 * dialog is built and run modally each time its model asks, while the protocol window is built
 * once and only shown, placed and hidden, its place stored under "MeldeImpProt".
 */
#include "ui/RegistrationViews.h"

#include "app/Program.h"
#include "ui/PlacedDialog.h"
#include "ui/WindowPlacement.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kelvane {

namespace {

/// A list line with its tabs laid out as columns.
QString shown(QString line)
{
    // The line arrives by value, so replace edits the copy: "3\tName" becomes "3    Name".
    return line.replace(u'\t', QStringLiteral("    "));
}

} // namespace

MeldeImpView::MeldeImpView(TMeldeImp &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("MeldeImp"));
    setWindowTitle(TMeldeImp::title());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Felder der CSV-Datei (Spalte und Feldname):"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LBoxFelder"));
    m_list->setMinimumSize(360, 320);
    layout->addWidget(m_list);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LblHinweis"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    m_check = new QCheckBox(QStringLiteral("Plausibilitätsprüfung beim Import "), this);
    m_check->setObjectName(QStringLiteral("ChBPlausi"));
    layout->addWidget(m_check);

    auto *buttons = new QDialogButtonBox(this);
    auto *weiter = buttons->addButton(QStringLiteral("Weiter"), QDialogButtonBox::AcceptRole);
    weiter->setObjectName(QStringLiteral("BtnWeiter"));
    auto *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    m_ini = buttons->addButton(QStringLiteral("Ini-Datei"), QDialogButtonBox::ActionRole);
    m_ini->setObjectName(QStringLiteral("BtnIniDatei"));
    // Not auto-default, so this button does not become the Enter button while it has the focus.
    m_ini->setAutoDefault(false);
    layout->addWidget(buttons);

    connect(weiter, &QPushButton::clicked, &m_model, &TMeldeImp::WeiterClick);
    connect(cancel, &QPushButton::clicked, &m_model, &TMeldeImp::AbbrechenClick);
    connect(m_ini, &QPushButton::clicked, &m_model, &TMeldeImp::IniDateiClick);
    // sync sets the box from the model, so a toggle it causes only writes back the value the model
    // already holds.
    connect(m_check, &QCheckBox::toggled, &m_model, &TMeldeImp::setPlausibility);
    connect(&m_model, &TMeldeImp::changed, this, &MeldeImpView::sync);
    // The button box's accepted and rejected signals are not connected, so Weiter and Abbrechen
    // only call the model; the dialog closes when the model emits closeRequested.
    connect(&m_model, &TMeldeImp::closeRequested, this, &QDialog::accept);
    sync();
}

void MeldeImpView::sync()
{
    // The list is rebuilt from scratch on each change of the model.
    m_list->clear();
    for (const QString &line : m_model.lines())
        m_list->addItem(shown(line));
    // The note's "\r" breaks become "\n" for the label, and an empty note hides the label.
    m_note->setText(QString(m_model.note()).replace(u'\r', u'\n'));
    m_note->setVisible(!m_model.note().isEmpty());
    m_check->setChecked(m_model.plausibility());
    m_ini->setEnabled(m_model.iniButtonEnabled());
}

MeldeImpProtView::MeldeImpProtView(TMeldeImpProt &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("MeldeImpProt"));
    setWindowTitle(TMeldeImpProt::title());
    auto *layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("LblZeit"));
    layout->addWidget(m_caption);
    auto *heading = new QLabel(QStringLiteral("Seg-Nr        Land    Segler                Hinweis"), this);
    // Heading and list share the fixed font, so the heading lines up with the padded columns below
    // it.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LBoxProtokoll"));
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setMinimumSize(640, 300);
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(this);
    auto *print = buttons->addButton(QStringLiteral("Drucken"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("BtnDrucken"));
    auto *close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("BtnSchliessen"));
    layout->addWidget(buttons);
    connect(print, &QPushButton::clicked, &m_model, &TMeldeImpProt::DruckenClick);
    connect(close, &QPushButton::clicked, &m_model, &TMeldeImpProt::SchliessenClick);
    connect(&m_model, &TMeldeImpProt::hideRequested, this, &QDialog::hide);
    sync();
}

void MeldeImpProtView::sync()
{
    m_caption->setText(m_model.protocol().caption());
    m_list->clear();
    for (const QString &line : m_model.protocol().lines()) {
        // Sail number, nationality, name and message in columns of a fixed font.
        const QStringList parts = line.split(u'\t');
        // Missing fields come out empty through value(); leftJustified does not truncate, so a
        // value longer than its width pushes later columns right, and fields from the fourth on
        // are joined without separator and trimmed.
        m_list->addItem(parts.value(0).leftJustified(12) + parts.value(1).leftJustified(6) + parts.value(2).leftJustified(22)
                        + parts.mid(3).join(QString()).trimmed());
    }
}

void MeldeImpProtView::reject()
{
    // Escape or the window's close goes through SchliessenClick while the model counts the window
    // as visible, so the model learns of the close before the dialog hides.
    if (m_model.visible())
        m_model.SchliessenClick();
    QDialog::reject();
}

void connectRegistrationDialogs(Program &program, QWidget *parent)
{
    // The import's field map is opened with the desktop's default application for that local file.
    program.meldeImp().setOpenDocumentHandler([](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    // Each request builds a fresh MeldeImpView and runs it modally, placed under "MeldeImp";
    // program must outlive this connection, which ends with parent.
    QObject::connect(&program.meldeImp(), &TMeldeImp::showRequested, parent, [&program, parent] {
        execPlaced<MeldeImpView>(program, program.meldeImp(), parent, QStringLiteral("MeldeImp"), false);
    });
    // Built once, owned by parent and reused; it has no changed connection, so each showing syncs
    // it first.
    auto *protocol = new MeldeImpProtView(program.meldeImpProt(), parent);
    QObject::connect(&program.meldeImpProt(), &TMeldeImpProt::showRequested, protocol, [&program, protocol] {
        protocol->sync();
        // The place is restored before show, so the window appears where it was left.
        WindowPlacement::restore(*protocol, program.settings().windowPositions(), QStringLiteral("MeldeImpProt"), true);
        protocol->show();
        protocol->raise();
    });
    QObject::connect(&program.meldeImpProt(), &TMeldeImpProt::hideRequested, protocol, [&program, protocol] {
        // The same hideRequested also hides the window, through the connection its constructor
        // made first; its place is remembered after that.
        WindowPlacement::remember(*protocol, program.settings().windowPositions(), QStringLiteral("MeldeImpProt"));
    });
}

} // namespace kelvane
