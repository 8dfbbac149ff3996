/*
 * Builds the options dialog over a TOption model and keeps the two in step. The constructor
 * creates four tab pages whose controls each pass user input to a model setter, and connects the
 * model's changed signal to sync, which writes every model value back into the controls. While
 * sync runs, m_syncing is set. Controls whose signals also fire on programmatic changes (spin
 * boxes, the tab widget) check that flag, so they do not write the values back into the model. OK
 * closes the dialog only when the model accepts. Cancel, Esc and closing the window go through
 * reject, which cancels the model first.
 */
#include "ui/OptionView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvane {

namespace {

// Tool tip of every font-size spin box on the HTML page, matching their range of 1 to 4.
const QString FontSizeTip = QStringLiteral("Schriftgröße 1 bis 4");

/// An indented row: the option only makes sense under the one above it.
QWidget *indented(QWidget *child, QWidget *parent)
{
    // A 22-pixel left margin and no other margins set the child off beneath the option above it.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(22, 0, 0, 0);
    layout->addWidget(child);
    return row;
}

} // namespace

OptionView::OptionView(TOption &model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("Option"));
    setWindowTitle(TOption::title());

    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("OptionPages"));
    // Tabs are added in the order of OptionPage, because the tab index and the page value are cast
    // into each other in the currentChanged handler and in sync; reordering these lines would show
    // and store the wrong page.
    m_pages->addTab(buildClubPage(), TOption::pageCaption(OptionPage::Veranstalter));
    m_pages->addTab(buildDataPage(), TOption::pageCaption(OptionPage::Daten));
    m_pages->addTab(buildPrintPage(), TOption::pageCaption(OptionPage::ListenDruck));
    m_pages->addTab(buildHtmlPage(), TOption::pageCaption(OptionPage::HtmlDatei));
    layout->addWidget(m_pages);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_cancel = buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    // No button becomes default on focus, so Enter is left to keyPressEvent, which moves on to the
    // next field.
    for (QPushButton *b : {m_ok, m_cancel})
        b->setAutoDefault(false);
    layout->addWidget(buttons);
    // A dialog, not a window: it keeps the size its pages need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The model decides: when OK() returns false the dialog stays open with its current values.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_model.OK())
            QDialog::accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &OptionView::reject);
    // currentChanged also fires when sync sets the page, so the guard keeps that from being
    // written back; index is -1 only when no tab is current.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_syncing && index >= 0)
            m_model.setCurrentPage(static_cast<OptionPage>(index));
    });
    // Every model change, whatever its source, rewrites all controls; the call below fills them
    // once before the dialog is shown.
    connect(&m_model, &TOption::changed, this, &OptionView::sync);
    sync();
}

// The caption comes from the model's check-box table by name, the last match winning; an unknown
// name gives an empty caption. The box is registered under name so sync can set its state; a
// second box with the same name replaces the first in m_checks.
QCheckBox *OptionView::makeCheckBox(const QString &name, QWidget *parent)
{
    QString caption;
    for (const TOption::CheckBox &c : TOption::checkBoxes())
        if (c.name == name)
            caption = c.caption;
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QStringLiteral("ChB") + name);
    // clicked fires only for user clicks, not for setChecked in sync, so this handler needs no
    // m_syncing guard.
    connect(box, &QCheckBox::clicked, this, [this, name](bool checked) { m_model.setChecked(name, checked); });
    m_checks.insert(name, box);
    return box;
}

QButtonGroup *OptionView::makeRadioGroup(const QStringList &captions, QWidget *parent, QBoxLayout *layout)
{
    auto *group = new QButtonGroup(parent);
    // Ids start at 1, so they equal the model's 1-based values: three captions give the buttons 1,
    // 2 and 3, and sync checks button(value) directly. An empty caption list gives an empty group.
    int id = 1;
    for (const QString &caption : captions) {
        auto *radio = new QRadioButton(caption, parent);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return group;
}

QWidget *OptionView::buildClubPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    // One line edit per ClubField, stored at the field's index in m_club and named EdClub0,
    // EdClub1 and so on.
    for (int i = 0; i < TOption::ClubFieldCount; ++i) {
        const auto field = static_cast<TOption::ClubField>(i);
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("EdClub%1").arg(i));
        edit->setMinimumWidth(320);
        // textEdited fires only for user typing, not for setText in sync, so edits reach the model
        // without a feedback loop.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &t) { m_model.setClubText(field, t); });
        m_club[static_cast<size_t>(i)] = edit;
        form->addRow(TOption::clubCaption(field) + QLatin1Char(':'), edit);
    }
    return page;
}

QWidget *OptionView::buildDataPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    // Left column: the boxes wrapped by indented sit under the option they depend on; whether any
    // box is enabled is decided by the model in sync.
    auto *left = new QVBoxLayout;
    left->addWidget(makeCheckBox(QStringLiteral("Land"), page));
    left->addWidget(makeCheckBox(QStringLiteral("CheckIn"), page));
    left->addWidget(indented(makeCheckBox(QStringLiteral("MeldeKarte"), page), page));
    left->addWidget(indented(makeCheckBox(QStringLiteral("SegelAnw"), page), page));
    auto *secondaryRow = new QHBoxLayout;
    secondaryRow->setSpacing(8);
    secondaryRow->addWidget(new QLabel(QStringLiteral("Anzahl Sekundär-Wertungen?"), page));
    m_secondary = new QSpinBox(page);
    m_secondary->setObjectName(QStringLiteral("SpinEdKombiWert"));
    m_secondary->setRange(0, 5);
    // valueChanged also fires on setValue in sync, hence the guard.
    connect(m_secondary, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_model.setSecondaryScorings(v);
    });
    secondaryRow->addWidget(m_secondary);
    secondaryRow->addStretch();
    left->addLayout(secondaryRow);
    left->addWidget(makeCheckBox(QStringLiteral("YachtNa_SNr"), page));
    left->addWidget(indented(makeCheckBox(QStringLiteral("YNameListe"), page), page));
    left->addWidget(makeCheckBox(QStringLiteral("BugNr_SNr"), page));
    left->addWidget(indented(makeCheckBox(QStringLiteral("BugNr_Liste"), page), page));
    left->addStretch();

    auto *right = new QVBoxLayout;
    for (const char *name : {"Schiedsrichter", "IndYstK", "JGLang", "DSV", "ImmerYstick", "NmGeld"})
        right->addWidget(makeCheckBox(QString::fromLatin1(name), page));

    auto *windBox = new QGroupBox(page);
    auto *windLayout = new QVBoxLayout(windBox);
    // Ids 1, 2 and 3 stand for m/s, Beaufort and knots and go straight to setWindUnit; the course
    // group below uses 1 for kilometres and 2 for nautical miles.
    m_wind = makeRadioGroup({QStringLiteral("Windstärke in Meter/Sekunde (m/s)"), QStringLiteral("Windstärke in Beaufort (Bft)"),
                             QStringLiteral("Windstärke in Knoten (Kn)")},
                            windBox, windLayout);
    connect(m_wind, &QButtonGroup::idClicked, this, [this](int id) { m_model.setWindUnit(id); });
    right->addWidget(windBox);

    auto *courseBox = new QGroupBox(page);
    auto *courseLayout = new QVBoxLayout(courseBox);
    m_course = makeRadioGroup({QStringLiteral("Bahnlänge in Kilometer (km)"), QStringLiteral("Bahnlänge in Seemeilen (sm)")},
                              courseBox, courseLayout);
    connect(m_course, &QButtonGroup::idClicked, this, [this](int id) { m_model.setCourseUnit(id); });
    right->addWidget(courseBox);

    auto *factorRow = new QHBoxLayout;
    factorRow->setSpacing(8);
    factorRow->addWidget(new QLabel(QStringLiteral("Strom-Faktor für Stromwertung"), page));
    m_currentFactor = new QComboBox(page);
    m_currentFactor->setObjectName(QStringLiteral("CBoxStromFaktor"));
    m_currentFactor->addItems(TOption::currentFactors());
    // The chosen text itself is the model's value, and sync selects it again by text;
    // textActivated fires only on a user choice.
    connect(m_currentFactor, &QComboBox::textActivated, this, [this](const QString &t) { m_model.setCurrentFactor(t); });
    factorRow->addWidget(m_currentFactor);
    factorRow->addStretch();
    right->addLayout(factorRow);

    auto *rulesRow = new QHBoxLayout;
    rulesRow->setSpacing(8);
    auto *rulesLabel = new QLabel(QStringLiteral("&Wettfahrtregeln (ZFP, SCP, UFD, NSC)"), page);
    rulesRow->addWidget(rulesLabel);
    m_rulesEdition = new QComboBox(page);
    m_rulesEdition->setObjectName(QStringLiteral("CBoxRegelwerk"));
    m_rulesEdition->addItems(rulesEditionCaptions());
    m_rulesEdition->setToolTip(QStringLiteral("\"wie bisher\" wertet ZFP wie frühere Programmversionen und kennt UFD und NSC nicht."));
    // The & in the label's caption makes Alt+W focus this combo box through the buddy.
    rulesLabel->setBuddy(m_rulesEdition);
    // The combo index is mapped to an edition by rulesEditionAt, and sync maps back with
    // rulesEditionIndex, so the two must stay inverse over the entries of rulesEditionCaptions.
    connect(m_rulesEdition, &QComboBox::activated, this, [this](int index) {
        if (!m_syncing)
            m_model.setRulesEdition(rulesEditionAt(index));
    });
    rulesRow->addWidget(m_rulesEdition);
    rulesRow->addStretch();
    right->addLayout(rulesRow);
    right->addStretch();

    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnMinimumWidth(0, 300);
    grid->setHorizontalSpacing(24);
    return page;
}

QWidget *OptionView::buildPrintPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *namesBox = new QGroupBox(QStringLiteral("Namen"), page);
    auto *namesLayout = new QVBoxLayout(namesBox);
    m_nameLayout = makeRadioGroup({QStringLiteral("Hans Mustermann"), QStringLiteral("Mustermann Hans"),
                                   QStringLiteral("Mustermann, Hans")},
                                  namesBox, namesLayout);
    // Ids 1 to 3 are the three name orders shown by the example captions.
    connect(m_nameLayout, &QButtonGroup::idClicked, this, [this](int id) { m_model.setNameLayout(id); });
    namesLayout->addWidget(makeCheckBox(QStringLiteral("NamenNeben"), namesBox));
    grid->addWidget(namesBox, 0, 0);

    auto *languageBox = new QGroupBox(QStringLiteral("Listenkopf in ..."), page);
    auto *languageLayout = new QVBoxLayout(languageBox);
    m_language = makeRadioGroup(TOption::languages(), languageBox, languageLayout);
    // Ids are 1-based and the language list is 0-based: id 1 sends languages()[0]; value() yields
    // an empty string for an id outside the list. sync reverses this with indexOf plus one.
    connect(m_language, &QButtonGroup::idClicked, this,
            [this](int id) { m_model.setLanguage(TOption::languages().value(id - 1)); });
    languageLayout->addStretch();
    grid->addWidget(languageBox, 0, 1);

    auto *marginsBox = new QGroupBox(page);
    auto *marginsLayout = new QHBoxLayout(marginsBox);
    marginsLayout->addWidget(makeCheckBox(QStringLiteral("MarginsErweit"), marginsBox));
    // The pointer is taken by reference so the new spin box lands in m_topMargin or
    // m_bottomMargin, and setter is the model member that spin box calls; both take 0 to 60 mm.
    auto addMargin = [&](const QString &caption, QSpinBox *&spin, void (TOption::*setter)(int)) {
        marginsLayout->addWidget(new QLabel(caption, marginsBox));
        spin = new QSpinBox(marginsBox);
        spin->setRange(0, 60);
        spin->setSuffix(QStringLiteral(" mm"));
        connect(spin, &QSpinBox::valueChanged, this, [this, setter](int v) {
            if (!m_syncing)
                (m_model.*setter)(v);
        });
        marginsLayout->addWidget(spin);
    };
    addMargin(QStringLiteral("oben"), m_topMargin, &TOption::setTopMargin);
    addMargin(QStringLiteral("unten"), m_bottomMargin, &TOption::setBottomMargin);
    // Object names can only be set here, after addMargin has created the spin boxes.
    m_topMargin->setObjectName(QStringLiteral("SpinEdTopMargin"));
    m_bottomMargin->setObjectName(QStringLiteral("SpinEdBottomMargin"));
    marginsLayout->addStretch();
    grid->addWidget(marginsBox, 1, 0, 1, 2);

    auto *logoBox = new QGroupBox(page);
    auto *logoGrid = new QGridLayout(logoBox);
    // The Grafik check box spans all three columns above the file row; sync enables the file
    // label, browse button, shapes and preview from logoControlsEnabled.
    logoGrid->addWidget(makeCheckBox(QStringLiteral("Grafik"), logoBox), 0, 0, 1, 3);
    logoGrid->addWidget(new QLabel(QStringLiteral("Datei:"), logoBox), 1, 0);
    m_logoFile = new QLabel(logoBox);
    m_logoFile->setObjectName(QStringLiteral("LblLogoDatei"));
    m_logoFile->setMinimumWidth(160);
    m_logoFile->setFrameShape(QFrame::StyledPanel);
    logoGrid->addWidget(m_logoFile, 1, 1);
    m_logoBrowse = new QPushButton(QStringLiteral("Durchsuchen..."), logoBox);
    m_logoBrowse->setObjectName(QStringLiteral("BtnLogoDurchsuchen"));
    m_logoBrowse->setAutoDefault(false);
    // Only the model is told; the file label and the preview are filled solely by sync, after the
    // model signals changed.
    connect(m_logoBrowse, &QPushButton::clicked, this, [this] { m_model.LogoBrowseClick(); });
    logoGrid->addWidget(m_logoBrowse, 1, 2);
    auto *shapes = new QVBoxLayout;
    m_logoShape = makeRadioGroup({QStringLiteral("Quadrad / Kreis"), QStringLiteral("Rechteck horizontal"),
                                  QStringLiteral("Rechteck vertikal")},
                                 logoBox, shapes);
    connect(m_logoShape, &QButtonGroup::idClicked, this, [this](int id) { m_model.setLogoShape(id); });
    logoGrid->addLayout(shapes, 2, 0, 1, 2);
    m_logoPreview = new QLabel(logoBox);
    m_logoPreview->setObjectName(QStringLiteral("ImgLogo"));
    m_logoPreview->setFrameShape(QFrame::Box);
    logoGrid->addWidget(m_logoPreview, 2, 2, Qt::AlignCenter);
    // The preview changes size with the shape; the row keeps room for the tallest one.
    logoGrid->setRowMinimumHeight(2, 94);
    logoGrid->setColumnMinimumWidth(2, 110);
    grid->addWidget(logoBox, 2, 0, 1, 2);

    auto *bannerBox = new QGroupBox(page);
    auto *bannerGrid = new QGridLayout(bannerBox);
    bannerGrid->addWidget(makeCheckBox(QStringLiteral("WerbeGraf"), bannerBox), 0, 0, 1, 3);
    bannerGrid->addWidget(new QLabel(QStringLiteral("Datei:"), bannerBox), 1, 0);
    m_bannerFile = new QLabel(bannerBox);
    m_bannerFile->setObjectName(QStringLiteral("LblBannerDatei"));
    m_bannerFile->setMinimumWidth(160);
    m_bannerFile->setFrameShape(QFrame::StyledPanel);
    bannerGrid->addWidget(m_bannerFile, 1, 1);
    m_bannerBrowse = new QPushButton(QStringLiteral("Durchsuchen..."), bannerBox);
    m_bannerBrowse->setObjectName(QStringLiteral("BtnBannerDurchsuchen"));
    m_bannerBrowse->setAutoDefault(false);
    connect(m_bannerBrowse, &QPushButton::clicked, this, [this] { m_model.BannerBrowseClick(); });
    bannerGrid->addWidget(m_bannerBrowse, 1, 2);
    bannerGrid->setColumnMinimumWidth(2, 110);
    grid->addWidget(bannerBox, 3, 0, 1, 2);
    // Row 4 is empty and takes all spare height, so the boxes stay at the top of the page.
    grid->setRowStretch(4, 1);
    return page;
}

QWidget *OptionView::buildHtmlPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *headingRow = new QHBoxLayout;
    m_heading = makeRadioGroup({QStringLiteral("Standard Kopf für HTML-Liste"), QStringLiteral("Erweiterter Kopf für HTML-Liste")},
                               page, headingRow);
    // Id 1 is the standard heading and id 2 the extended one, so only id 2 sets the flag; sync
    // checks button 2 or 1 from it.
    connect(m_heading, &QButtonGroup::idClicked, this, [this](int id) { m_model.setExtendedHtmlHeading(id == 2); });
    headingRow->addStretch();
    layout->addLayout(headingRow);

    auto *linesBox = new QGroupBox(page);
    auto *lines = new QGridLayout(linesBox);
    lines->addWidget(new QLabel(QStringLiteral("Zeile"), linesBox), 0, 0);
    lines->addWidget(new QLabel(QStringLiteral("Schriftgröße"), linesBox), 0, 1);
    // Row 0 holds the column titles, so line i sits in grid row i + 1; its spin box is named
    // SpinEdFont1 upward, while the model's line index stays 0-based.
    for (int i = 0; i < TOption::HtmlLineCount; ++i) {
        lines->addWidget(makeCheckBox(TOption::htmlLineNames()[i], linesBox), i + 1, 0);
        auto *size = new QSpinBox(linesBox);
        size->setObjectName(QStringLiteral("SpinEdFont%1").arg(i + 1));
        size->setRange(1, 4);
        size->setToolTip(FontSizeTip);
        // i is captured by value, so each spin box sets the size of its own line only.
        connect(size, &QSpinBox::valueChanged, this, [this, i](int v) {
            if (!m_syncing)
                m_model.setFontSize(i, v);
        });
        lines->addWidget(size, i + 1, 1);
        m_fontSizes[static_cast<size_t>(i)] = size;
    }
    // The empty stretching column 2 keeps the two used columns at their natural width.
    lines->setColumnStretch(2, 1);
    layout->addWidget(linesBox);
    layout->addStretch();
    return page;
}

void OptionView::sync()
{
    // Set first so the guarded handlers ignore the signals the setters below raise; it is reset at
    // the end, with no early return in between.
    m_syncing = true;
    m_pages->setCurrentIndex(static_cast<int>(m_model.currentPage()));

    for (int i = 0; i < TOption::ClubFieldCount; ++i) {
        QLineEdit *edit = m_club[static_cast<size_t>(i)];
        const QString text = m_model.clubText(static_cast<TOption::ClubField>(i));
        // Comparing first avoids setText on the edit being typed in, which would move its cursor
        // to the end after each keystroke, since typing itself triggers this sync.
        if (edit->text() != text)
            edit->setText(text);
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        it.value()->setChecked(m_model.isChecked(it.key()));
        it.value()->setEnabled(m_model.isEnabled(it.key()));
    }
    m_secondary->setValue(m_model.secondaryScorings());
    // button() is looked up by the model's 1-based value, matching the ids from makeRadioGroup.
    m_wind->button(m_model.windUnit())->setChecked(true);
    m_course->button(m_model.courseUnit())->setChecked(true);
    m_currentFactor->setCurrentText(m_model.currentFactor());
    m_rulesEdition->setCurrentIndex(rulesEditionIndex(m_model.rulesEdition()));

    m_nameLayout->button(m_model.nameLayout())->setChecked(true);
    // indexOf gives the 0-based position; adding one yields the radio id, so the first language
    // checks button 1.
    m_language->button(static_cast<int>(TOption::languages().indexOf(m_model.language())) + 1)->setChecked(true);
    m_topMargin->setValue(m_model.topMargin());
    m_bottomMargin->setValue(m_model.bottomMargin());
    m_topMargin->setEnabled(m_model.marginsEnabled());
    m_bottomMargin->setEnabled(m_model.marginsEnabled());

    const bool logo = m_model.logoControlsEnabled();
    m_logoFile->setText(m_model.logoFileName());
    m_logoFile->setEnabled(logo);
    m_logoBrowse->setEnabled(logo);
    m_logoShape->button(m_model.logoShape())->setChecked(true);
    // All three shape buttons share the enabled state of the logo controls.
    for (QAbstractButton *b : m_logoShape->buttons())
        b->setEnabled(logo);
    const QSize previewSize = m_model.logoPreviewSize();
    m_logoPreview->setFixedSize(previewSize);
    m_logoPreview->setVisible(m_model.logoPreviewVisible());
    if (m_model.logoPreviewVisible())
        m_logoPreview->setPixmap(QPixmap::fromImage(m_model.logoPreview().scaled(
            previewSize - QSize(2, 2), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_logoPreview->setEnabled(logo);

    m_bannerFile->setText(m_model.bannerFileName());
    m_bannerFile->setEnabled(m_model.bannerControlsEnabled());
    m_bannerBrowse->setEnabled(m_model.bannerControlsEnabled());

    m_heading->button(m_model.extendedHtmlHeading() ? 2 : 1)->setChecked(true);
    for (int i = 0; i < TOption::HtmlLineCount; ++i) {
        QSpinBox *size = m_fontSizes[static_cast<size_t>(i)];
        size->setValue(m_model.fontSize(i));
        size->setEnabled(m_model.htmlLinesEnabled());
    }
    m_syncing = false;
}

void OptionView::reject()
{
    // Cancel reaches the model only while it reports itself showing; the dialog is rejected either
    // way. Esc and closing the window also come here.
    if (m_model.isShowing())
        m_model.Cancel();
    QDialog::reject();
}

void OptionView::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on to the next field, as everywhere in the program; on a button it presses it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is consumed in both cases and never reaches QDialog, so no default button is pressed;
    // any other key, Esc included, gets the normal dialog handling.
    if (enter) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kelvane
