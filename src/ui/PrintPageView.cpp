/*
 * Builds the print tab from the PrintPage model's caption tables and sends each click and edit to
 * a model setter or handler. sync() redraws every control from the model whenever the model emits
 * changed, and the constructor calls it once so the first picture matches the model. While sync()
 * writes values it raises m_syncing, and the handlers for the spin boxes and the note check that
 * flag so values set by the program are not reported back as edits. The class field has its own
 * event filter for Enter and double click. buildCommands gives the model callbacks to look for a
 * printer and to output reports.
 */
#include "ui/PrintPageView.h"

#include "output/TeamScoring.h"

#include "entry/PrintPage.h"
#include "ui/ReportPreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelvane {

PrintPageView::PrintPageView(PrintPage &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    // Two columns of equal stretch: the list choice and its description on the left, and the
    // class, options and commands on the right.
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(buildListChoice());
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("MemoBeschreibung"));
    m_description->setReadOnly(true);
    // A stretch of 1 gives the description all the spare height of the left column.
    left->addWidget(m_description, 1);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(buildClassChoice());
    right->addWidget(buildOptions());
    // The stretch pushes the command buttons to the bottom of the right column.
    right->addStretch(1);
    right->addWidget(buildCommands());
    layout->addLayout(right, 1);

    connect(&m_page, &PrintPage::changed, this, &PrintPageView::sync);
    // The model asks for the focus on the class field through this signal instead of touching the
    // widget.
    connect(&m_page, &PrintPage::classFieldFocus, this, [this] { m_classField->setFocus(); });
    sync();
}

QWidget *PrintPageView::buildListChoice()
{
    auto *box = new QGroupBox(PrintPage::groupBoxCaption(), this);
    auto *v = new QVBoxLayout(box);
    auto *groupRow = new QGridLayout;
    // The four group buttons sit two per row: g / 2 gives the row and g % 2 the column, so group 2
    // lands at row 1, column 0; groupCaptions() must have at least four entries.
    for (int g = 0; g < 4; ++g) {
        auto *b = new QRadioButton(PrintPage::groupCaptions()[g], box);
        b->setObjectName(QStringLiteral("RBtnGruppe%1").arg(g + 1));
        connect(b, &QRadioButton::clicked, this, [this, g] { m_page.setGroup(g); });
        groupRow->addWidget(b, g / 2, g % 2);
        m_groups.push_back(b);
    }
    v->addLayout(groupRow);
    // Each group gets one stack page, and sync() shows the page whose index equals the chosen
    // group.
    m_listStack = new QStackedWidget(box);
    std::vector<QVBoxLayout *> pages;
    for (int g = 0; g < 4; ++g) {
        auto *w = new QWidget(m_listStack);
        pages.push_back(new QVBoxLayout(w));
        m_listStack->addWidget(w);
    }
    for (const PrintPage::ListButton &l : PrintPage::listButtons()) {
        // l.group selects both the stack page that parents the button and that page's layout, so
        // it must lie in 0..3. The radio buttons of one page share a parent, so Qt keeps them
        // mutually exclusive within their group.
        auto *b = new QRadioButton(l.caption, m_listStack->widget(l.group));
        // For group 0 and tag 5 the object name becomes "RBtnListe1_5".
        b->setObjectName(QStringLiteral("RBtnListe%1_%2").arg(l.group + 1).arg(l.tag));
        b->setProperty("tag", l.tag);
        // The tag is copied so that the lambda does not refer to the loop variable after the loop.
        const int tag = l.tag;
        connect(b, &QRadioButton::clicked, this, [this, tag] { m_page.chooseList(tag); });
        pages[static_cast<size_t>(l.group)]->addWidget(b);
        // m_lists keeps the order of listButtons(), and sync() relies on that order to pair button
        // i with entry i.
        m_lists.push_back(b);
    }
    // The stretches keep each page's buttons packed at the top.
    for (QVBoxLayout *p : pages)
        p->addStretch(1);
    v->addWidget(m_listStack);
    return box;
}

QWidget *PrintPageView::buildClassChoice()
{
    auto *box = new QGroupBox(QStringLiteral("Klasse"), this);
    auto *v = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Klassen-Nr. (M = mehrere):"), box));
    m_classField = new QLineEdit(box);
    m_classField->setObjectName(QStringLiteral("EdDrKlNr"));
    // Three characters hold a class number or the letter M.
    m_classField->setMaxLength(3);
    m_classField->setFixedWidth(40);
    // This view's eventFilter takes over Enter and double click on this field.
    m_classField->installEventFilter(this);
    // Each keystroke reaches the model at once and marks the field modified, so the class check
    // runs on leaving the field or on Enter only when something was typed.
    connect(m_classField, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_page.EdDrKlNr.text = t;
        m_page.EdDrKlNr.modified = true;
    });
    // editingFinished also fires when the focus leaves, and then the check runs only if the model
    // still marks the field as modified.
    connect(m_classField, &QLineEdit::editingFinished, this, [this] {
        if (m_page.EdDrKlNr.modified)
            m_page.EdDrKlNrExit();
    });
    row->addWidget(m_classField);
    m_className = new QLabel(box);
    m_className->setObjectName(QStringLiteral("EdDrKlName"));
    row->addWidget(m_className, 1);
    m_stale = new QLabel(box);
    m_stale->setObjectName(QStringLiteral("LblGeaendert"));
    // The label shows in bold red, and sync() hides it while its text is empty.
    m_stale->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    row->addWidget(m_stale);
    v->addLayout(row);

    auto *statusRow = new QHBoxLayout;
    // The button group gives each status button its caption index as id and keeps the buttons
    // exclusive.
    auto *statusGroup = new QButtonGroup(box);
    const QStringList captions = PrintPage::statusCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], box);
        b->setObjectName(QStringLiteral("RBtnErgStatus%1").arg(i));
        statusGroup->addButton(b, i);
        // i is the status index passed to setStatus, and sync() checks the button whose index
        // equals RGrErgStatus.index.
        connect(b, &QRadioButton::clicked, this, [this, i] { m_page.setStatus(i); });
        statusRow->addWidget(b);
        m_status.push_back(b);
    }
    v->addLayout(statusRow);

    auto *flags = new QHBoxLayout;
    m_windCourse = new QCheckBox(QStringLiteral("Wind- und Bahn-Daten"), box);
    m_raceTimes = new QCheckBox(QStringLiteral("Wettfahrt-Zeiten"), box);
    m_noteFlag = new QCheckBox(QStringLiteral("Hinweis zur Regatta"), box);
    // Each check box is paired with its print flag, so one loop wires all three.
    const std::pair<QCheckBox *, int> boxes[] = {{m_windCourse, PrintWindCourse}, {m_raceTimes, PrintRaceTimes},
                                                 {m_noteFlag, PrintNote}};
    for (const auto &[check, flag] : boxes) {
        // The flag is copied into a plain int because a C++17 lambda cannot capture a structured
        // binding.
        const int f = flag;
        connect(check, &QCheckBox::clicked, this, [this, f](bool on) { m_page.setPrintFlag(f, on); });
        flags->addWidget(check);
    }
    v->addLayout(flags);

    v->addWidget(new QLabel(QStringLiteral("Hinweis für die Ergebnisliste dieser Klasse ..."), box));
    m_note = new QPlainTextEdit(box);
    m_note->setObjectName(QStringLiteral("MemoHinweis"));
    // The height is three text lines plus 12 pixels for the frame and margins.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 3 + 12);
    // textChanged also fires for setPlainText, so the m_syncing check stops sync() from reporting
    // the model's own text back as an edit.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing)
            m_page.noteEdited(m_note->toPlainText());
    });
    v->addWidget(m_note);
    auto *noteButtons = new QHBoxLayout;
    m_noteOk = new QPushButton(QStringLiteral("Übernehmen"), box);
    m_noteCancel = new QPushButton(QStringLiteral("Abbrechen"), box);
    connect(m_noteOk, &QPushButton::clicked, this, [this] { m_page.BtnHinweisOkClick(); });
    connect(m_noteCancel, &QPushButton::clicked, this, [this] { m_page.BtnHinweisAbbrClick(); });
    noteButtons->addStretch(1);
    noteButtons->addWidget(m_noteOk);
    noteButtons->addWidget(m_noteCancel);
    v->addLayout(noteButtons);
    return box;
}

QWidget *PrintPageView::buildOptions()
{
    auto *box = new QGroupBox(QStringLiteral("Optionen"), this);
    auto *form = new QFormLayout(box);
    m_language = new QComboBox(box);
    m_language->setObjectName(QStringLiteral("CBoxSprache"));
    m_language->addItems(PrintPage::languageCaptions());
    // activated fires only for the person's choice and not for setCurrentIndex in sync(), so this
    // handler needs no m_syncing guard.
    connect(m_language, &QComboBox::activated, this, [this](int i) { m_page.setLanguage(i); });
    form->addRow(QStringLiteral("Sprache der Liste:"), m_language);

    m_race = new QLineEdit(box);
    m_race->setObjectName(QStringLiteral("EdWfNr"));
    m_race->setMaxLength(2);
    m_race->setFixedWidth(40);
    // Only the text is stored in the model; no exit handler runs for the race number.
    connect(m_race, &QLineEdit::textEdited, this, [this](const QString &t) { m_page.EdWfNr.text = t; });
    m_raceLabel = new QLabel(QStringLiteral("&Wf-Nr:"), box);
    m_raceLabel->setBuddy(m_race);
    form->addRow(m_raceLabel, m_race);

    m_content = new QComboBox(box);
    m_content->setObjectName(QStringLiteral("RGrDruckenVon"));
    m_content->addItems(PrintPage::contentCaptions());
    // The content choice is written straight into the control state, with no model handler and no
    // change signal.
    connect(m_content, &QComboBox::activated, this, [this](int i) { m_page.RGrDruckenVon.index = i; });
    m_contentLabel = new QLabel(QStringLiteral("Drucken von ..."), box);
    form->addRow(m_contentLabel, m_content);

    m_sailors = new QComboBox(box);
    m_sailors->setObjectName(QStringLiteral("RGrSeglerDrucken"));
    // The three sailor choices are fixed here, and their order is the index that setSailorChoice
    // receives.
    m_sailors->addItems({QStringLiteral("Alle"), QStringLiteral("Nur mit Check-In"), QStringLiteral("Nur ohne Check-In")});
    connect(m_sailors, &QComboBox::activated, this, [this](int i) { m_page.setSailorChoice(i); });
    m_sailorsLabel = new QLabel(QStringLiteral("Segler dr&ucken"), box);
    m_sailorsLabel->setBuddy(m_sailors);
    form->addRow(m_sailorsLabel, m_sailors);

    m_boats = new QLineEdit(box);
    m_boats->setObjectName(QStringLiteral("EdAnzBoote"));
    m_boats->setFixedWidth(50);
    connect(m_boats, &QLineEdit::textEdited, this, [this](const QString &t) { m_page.EdAnzBoote.text = t; });
    m_boatsLabel = new QLabel(QStringLiteral("Max. Anzahl Boote für Zieleinlauf"), box);
    form->addRow(m_boatsLabel, m_boats);

    m_emptyRows = new QSpinBox(box);
    m_emptyRows->setObjectName(QStringLiteral("SpinLeerzeilen"));
    // valueChanged also fires for setValue, hence the m_syncing guard in the handler below.
    m_emptyRows->setRange(0, 999);
    m_emptyRows->setFixedWidth(70);
    connect(m_emptyRows, &QSpinBox::valueChanged, this, [this](int n) {
        if (!m_syncing)
            m_page.setEmptyRows(QString::number(n));
    });
    m_emptyRowsLabel = new QLabel(QStringLiteral("&Leerzeilen"), box);
    m_emptyRowsLabel->setBuddy(m_emptyRows);
    form->addRow(m_emptyRowsLabel, m_emptyRows);

    m_teamDiscards = new QSpinBox(box);
    m_teamDiscards->setObjectName(QStringLiteral("SpinEdTeamStreich"));
    // The upper bound comes from TeamScoring, so the spin box cannot offer more discards than team
    // scoring allows.
    m_teamDiscards->setRange(0, TeamScoring::MaxDiscards);
    m_teamDiscards->setFixedWidth(70);
    m_teamDiscards->setToolTip(TeamScoring::discardsHint());
    connect(m_teamDiscards, &QSpinBox::valueChanged, this, [this](int n) {
        if (!m_syncing)
            m_page.setTeamDiscards(QString::number(n));
    });
    m_teamDiscardsLabel = new QLabel(QStringLiteral("&Team-Streicher:"), box);
    m_teamDiscardsLabel->setBuddy(m_teamDiscards);
    m_teamDiscardsLabel->setToolTip(TeamScoring::discardsHint());
    form->addRow(m_teamDiscardsLabel, m_teamDiscards);

    m_pageColumns = new QComboBox(box);
    m_pageColumns->setObjectName(QStringLiteral("RGrSpalten"));
    m_pageColumns->addItems(PrintPage::pageColumnCaptions());
    m_pageColumns->setFixedWidth(80);
    connect(m_pageColumns, &QComboBox::activated, this, [this](int i) { m_page.setPageColumns(i); });
    m_pageColumnsLabel = new QLabel(QStringLiteral("&Spalten"), box);
    m_pageColumnsLabel->setBuddy(m_pageColumns);
    form->addRow(m_pageColumnsLabel, m_pageColumns);

    auto *prizeGiving = new QGroupBox(QStringLiteral("Drucken ..."), box);
    prizeGiving->setObjectName(QStringLiteral("RGrSiegerehrung"));
    // The box is kept only as a plain widget because sync() just switches its visibility.
    m_prizeGiving = prizeGiving;
    auto *selection = new QGridLayout(prizeGiving);
    const QStringList selectionCaptions = PrintPage::boatSelectionCaptions();
    // The selection buttons fill rows 0, 1, … of column 0. The first-boats spin box sits at row 2,
    // column 1, beside the third choice.
    for (int i = 0; i < selectionCaptions.size(); ++i) {
        auto *radio = new QRadioButton(selectionCaptions[i], prizeGiving);
        connect(radio, &QRadioButton::clicked, this, [this, i] { m_page.setBoatSelection(i); });
        selection->addWidget(radio, i, 0);
        m_boatSelection.push_back(radio);
    }
    m_firstBoats = new QSpinBox(prizeGiving);
    m_firstBoats->setObjectName(QStringLiteral("SpinErsteBoote"));
    // The minimum is 1, and sync() sets the maximum from firstBoatsMax().
    m_firstBoats->setRange(1, 999);
    m_firstBoats->setFixedWidth(70);
    connect(m_firstBoats, &QSpinBox::valueChanged, this, [this](int n) {
        if (!m_syncing)
            m_page.setFirstBoats(QString::number(n));
    });
    selection->addWidget(m_firstBoats, 2, 1, Qt::AlignLeft);
    // Stretching column 2 keeps columns 0 and 1 compact on the left.
    selection->setColumnStretch(2, 1);
    m_withoutClub = new QCheckBox(QStringLiteral("Ohne Club-Abkürz. u. DSV-Nr."), prizeGiving);
    m_withoutClub->setObjectName(QStringLiteral("ChBOhneClub"));
    connect(m_withoutClub, &QCheckBox::clicked, this, [this](bool on) { m_page.setWithoutClubData(on); });
    selection->addWidget(m_withoutClub, 3, 0, 1, 2);
    m_homeTown = new QCheckBox(QStringLiteral("Wohnort des Steuermannes"), prizeGiving);
    m_homeTown->setObjectName(QStringLiteral("ChBWohnort"));
    connect(m_homeTown, &QCheckBox::clicked, this, [this](bool on) { m_page.setHomeTown(on); });
    selection->addWidget(m_homeTown, 4, 0, 1, 2);
    form->addRow(prizeGiving);

    m_copies = new QSpinBox(box);
    m_copies->setObjectName(QStringLiteral("SpinKopien"));
    // Copies run from 1 to 99. An empty model text gives toInt() 0 in sync(), and setValue clamps
    // that to 1.
    m_copies->setRange(1, 99);
    connect(m_copies, &QSpinBox::valueChanged, this, [this](int n) {
        if (!m_syncing)
            m_page.SpinKopien.text = QString::number(n);
    });
    form->addRow(QStringLiteral("Anzahl Kopien:"), m_copies);
    return box;
}

QWidget *PrintPageView::buildCommands()
{
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    m_preview = new QPushButton(QStringLiteral("&Vorschau"), w);
    m_print = new QPushButton(QStringLiteral("&Drucken"), w);
    m_text = new QPushButton(QStringLiteral("Text-Datei"), w);
    m_html = new QPushButton(QStringLiteral("HTML-Datei"), w);
    connect(m_preview, &QPushButton::clicked, this, [this] { m_page.BtnVorschauClick(); });
    connect(m_print, &QPushButton::clicked, this, [this] { m_page.BtnDruckenClick(); });
    connect(m_text, &QPushButton::clicked, this, [this] { m_page.BtnTextDateiClick(); });
    connect(m_html, &QPushButton::clicked, this, [this] { m_page.BtnHtmlDateiClick(); });
    for (QPushButton *b : {m_preview, m_print, m_text, m_html})
        row->addWidget(b);
    // The model asks through this callback whether any printer is installed.
    m_page.setPrinterCheck([] { return !QPrinterInfo::availablePrinters().isEmpty(); });
    // The model hands its finished page models to this callback, which passes them on to
    // showOrPrintReports together with the preview flag and the copy count.
    m_page.setPrintTarget([this](const QList<Report::PageModel> &lists, bool preview, int copies) {
        showOrPrintReports(this, lists, preview, copies);
    });
    return w;
}

void PrintPageView::sync()
{
    // Raised for the whole refresh, so the guarded handlers ignore the value changes caused below.
    m_syncing = true;
    const int group = m_page.group();
    // There are exactly four group buttons, one for each stack page.
    for (int g = 0; g < 4; ++g)
        m_groups[static_cast<size_t>(g)]->setChecked(g == group);
    // The group index is also the stack page index.
    m_listStack->setCurrentIndex(group);
    const auto &buttons = PrintPage::listButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
        m_lists[i]->setChecked(buttons[i].group == group && buttons[i].tag == m_page.listType());
    // The model gives the description as lines, which are joined here with newlines.
    m_description->setPlainText(PrintPage::descriptionLines(m_page.listType()).join(u'\n'));

    // What is typed reaches the page at once, so the two differ only where the page changed it.
    if (m_classField->text() != m_page.EdDrKlNr.text)
        m_classField->setText(m_page.EdDrKlNr.text);
    m_className->setText(m_page.EdDrKlName.text);
    m_stale->setText(m_page.LblGeaendert.text);
    // The label takes space only when there is something to warn about.
    m_stale->setVisible(!m_page.LblGeaendert.text.isEmpty());
    m_classField->setEnabled(m_page.EdDrKlNr.enabled);
    m_language->setEnabled(m_page.CBoxSprache.enabled);
    m_race->setEnabled(m_page.EdWfNr.enabled);
    m_note->setEnabled(m_page.MemoHinweis.enabled);
    for (size_t i = 0; i < m_status.size(); ++i) {
        // An index of -1 checks no status button.
        m_status[i]->setChecked(static_cast<int>(i) == m_page.RGrErgStatus.index);
        m_status[i]->setEnabled(m_page.RGrErgStatus.enabled);
    }
    const std::pair<QCheckBox *, const ControlState *> flags[] = {
        {m_windCourse, &m_page.ChBWindBahn}, {m_raceTimes, &m_page.ChBWfZeiten}, {m_noteFlag, &m_page.ChBHinweis}};
    for (const auto &[check, state] : flags) {
        check->setChecked(state->checked);
        check->setEnabled(state->enabled);
    }
    // Setting the note only when it differs keeps the cursor where the person left it.
    if (m_note->toPlainText() != m_page.MemoHinweis.text)
        m_note->setPlainText(m_page.MemoHinweis.text);
    m_noteOk->setEnabled(m_page.BtnHinweisOk.enabled);
    m_noteCancel->setEnabled(m_page.BtnHinweisAbbr.enabled);
    // setCurrentIndex does not emit activated, so nothing goes back to the model.
    m_language->setCurrentIndex(m_page.CBoxSprache.index);
    m_race->setVisible(m_page.EdWfNr.visible);
    m_raceLabel->setVisible(m_page.EdWfNr.visible);
    m_content->setVisible(m_page.RGrDruckenVon.visible);
    m_contentLabel->setVisible(m_page.RGrDruckenVon.visible);
    m_content->setCurrentIndex(m_page.RGrDruckenVon.index);
    m_sailors->setVisible(m_page.RGrSeglerDrucken.visible);
    m_sailorsLabel->setVisible(m_page.RGrSeglerDrucken.visible);
    m_sailors->setCurrentIndex(m_page.RGrSeglerDrucken.index);
    m_boats->setVisible(m_page.EdAnzBoote.visible);
    m_boatsLabel->setVisible(m_page.EdAnzBoote.visible);
    m_boats->setText(m_page.EdAnzBoote.text);
    m_emptyRows->setVisible(m_page.SpinLeerzeilen.visible);
    m_emptyRowsLabel->setVisible(m_page.SpinLeerzeilen.visible);
    // An empty or non-numeric text gives 0, which lies inside the range 0..999.
    m_emptyRows->setValue(m_page.SpinLeerzeilen.text.toInt());
    m_teamDiscards->setVisible(m_page.SpinEdTeamStreich.visible);
    m_teamDiscardsLabel->setVisible(m_page.SpinEdTeamStreich.visible);
    m_teamDiscards->setEnabled(m_page.SpinEdTeamStreich.enabled);
    m_teamDiscards->setValue(m_page.teamDiscards());
    m_pageColumns->setVisible(m_page.RGrSpalten.visible);
    m_pageColumnsLabel->setVisible(m_page.RGrSpalten.visible);
    m_pageColumns->setCurrentIndex(m_page.RGrSpalten.index);
    m_prizeGiving->setVisible(m_page.RGrSiegerehrung.visible);
    for (size_t i = 0; i < m_boatSelection.size(); ++i)
        m_boatSelection[i]->setChecked(static_cast<int>(i) == m_page.RGrSiegerehrung.index);
    // The maximum is set before the value because setValue clamps to the current range. With an
    // old maximum of 10, a new maximum of 20 and a value of 15, setting the value first would
    // leave it at 10.
    m_firstBoats->setMaximum(m_page.firstBoatsMax());
    // An empty text gives 0, which the minimum of 1 raises to 1.
    m_firstBoats->setValue(m_page.SpinErsteBoote.text.toInt());
    m_firstBoats->setEnabled(m_page.SpinErsteBoote.enabled);
    m_withoutClub->setVisible(m_page.ChBOhneClub.visible);
    m_withoutClub->setChecked(m_page.ChBOhneClub.checked);
    m_homeTown->setVisible(m_page.ChBWohnort.visible);
    m_homeTown->setChecked(m_page.ChBWohnort.checked);
    m_copies->setValue(m_page.SpinKopien.text.toInt());
    m_preview->setEnabled(m_page.BtnVorschau.enabled);
    m_print->setEnabled(m_page.BtnDrucken.enabled);
    m_text->setEnabled(m_page.BtnTextDatei.enabled);
    m_html->setEnabled(m_page.BtnHtmlDatei.enabled);
    // Lowered only after every control is written, so no value change slips through in between.
    m_syncing = false;
}

bool PrintPageView::eventFilter(QObject *watched, QEvent *event)
{
    // Enter checks the class and moves on, as Tab does; a refused class keeps the cursor.
    if (watched == m_classField && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // The check runs only for typed text, as it does on focus loss.
            if (m_page.EdDrKlNr.modified)
                m_page.EdDrKlNrExit();
            // A field of only spaces counts as empty, so the cursor stays. The Enter is swallowed
            // in both cases, so the line edit never sees it.
            if (!m_classField->text().trimmed().isEmpty())
                focusNextChild();
            return true;
        }
    }
    // A double click on the class field offers the class list.
    if (watched == m_classField && event->type() == QEvent::MouseButtonDblClick) {
        // Writing M and calling the check directly bypasses the modified flag, so the check runs
        // even when nothing was typed.
        m_page.EdDrKlNr.text = QStringLiteral("M");
        m_page.EdDrKlNrExit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvane
