#include "ui/MainFormView.h"

#include <QCoreApplication>

#include "app/Program.h"
#include "common/Clock.h"
#include "entry/PrintPage.h"
#include "ui/AboutDialog.h"
#include "ui/DatabaseViews.h"
#include "ui/ClassesPageView.h"
#include "ui/EntriesPageView.h"
#include "ui/PrintPageView.h"
#include "ui/ReportPreview.h"
#include "ui/ProtocolPageView.h"
#include "ui/ResultsPageView.h"
#include "ui/GroupsPageView.h"
#include "ui/FinalSeriesPageView.h"
#include "ui/ScoringPageView.h"
#include "ui/FormAView.h"
#include "ui/KaenguruhView.h"
#include "ui/RegistrationViews.h"
#include "ui/SettingsDialogs.h"
#include "ui/DlgMehrKlView.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QLabel>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <functional>
#include <memory>

namespace kelvane {

namespace {

/// Opens a document with the desktop's viewer. The desktop's opener is watched for a while:
/// when it cannot be started, or gives up (no browser, or one that refuses to run), failed
/// runs. A viewer still running after that time is taken to have opened the document.
void openInViewer(const QString &path, QObject *owner, std::function<void()> failed)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            failed();
        return;
    }
    auto *process = new QProcess(owner);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(process, &QProcess::finished, owner, [process, clock, failed](int code, QProcess::ExitStatus status) {
        if ((code != 0 || status != QProcess::NormalExit) && clock->elapsed() < 15000)
            failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, owner, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failed();
        process->deleteLater();
    });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(opener, {path});
}

} // namespace


namespace {

QString shortHint(const QString &hint)
{
    return hint.section(QLatin1Char('|'), 0, 0);
}

QString longHint(const QString &hint)
{
    return hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint;
}

} // namespace

MainFormView::MainFormView(Program &program, const Clock *clock, QWidget *parent)
    : QMainWindow(parent), m_program(program), m_clockSource(clock)
{
    setObjectName(QStringLiteral("MainForm"));
    if (!m_clockSource) {
        m_ownClock = std::make_unique<SystemClock>();
        m_clockSource = m_ownClock.get();
    }

    buildMenus();
    buildToolBar();
    buildStatusBar();

    m_formA = new FormAView(m_program.formA(), this);
    setCentralWidget(m_formA);
    m_formA->setPageContent(Tab::Klassen, new ClassesPageView(m_program.entryTabs().classes()));
    m_formA->setPageContent(Tab::Segler, new EntriesPageView(m_program.entryTabs().entries()));
    m_formA->setPageContent(Tab::Wertung, new ScoringPageView(m_program.scoringPage()));
    auto *groups = new GroupsPageView(m_program.groupsPage());
    m_formA->setPageContent(Tab::Gruppen, groups);
    m_formA->setPageContent(Tab::Finale, new FinalSeriesPageView(m_program.finalSeriesPage(), m_program.finalSeriesGrid()));
    m_formA->setPageContent(Tab::WfProtokoll, new ProtocolPageView(m_program.protocolPage()));
    auto *results = new ResultsPageView(m_program.resultsPage());
    m_formA->setPageContent(Tab::Ergebnisse, results);
    // The start-time dialog and the finish-recording window come back where they stood.
    WindowPositions &positions = m_program.settings().windowPositions();
    for (auto [name, sizeable] : {std::pair{"DlgStartZt", false}, std::pair{"SeglerWahlZE", true}})
        if (auto *window = results->findChild<QWidget *>(QLatin1String(name)))
            WindowPlacement::follow(*window, positions, QLatin1String(name), sizeable);
    if (auto *window = groups->findChild<QWidget *>(QStringLiteral("DlgGrup")))
        WindowPlacement::follow(*window, positions, QStringLiteral("DlgGrup"), false);
    m_formA->setPageContent(Tab::Drucken, new PrintPageView(m_program.printPage()));
    // The pursuit start dialog comes back where it stood; its list goes to the preview or printer.
    auto *kangaroo = new KaenguruhView(m_program.kaenguruh(), this);
    WindowPlacement::follow(*kangaroo, positions, QStringLiteral("Kaenguruh"), true);
    m_program.kaenguruh().setPrintTarget([this](const Report::PageModel &list, bool preview, int copies) {
        showOrPrintReports(this, {list}, preview, copies);
    });

    // The preview window of the lists and receipts comes back where it stood.
    setPreviewPositions(&positions);
    // Receipts go to the preview window, from which they are printed.
    m_program.receiptPrint().setPrintTarget(
        [this](const QList<Report::PageModel> &receipts) { showOrPrintReports(this, receipts, true); });

    MainFormModel &model = m_program.mainForm();
    model.wire(QStringLiteral("MnDruckerEinrichtung"), [this] {
        if (QPrinterInfo::availablePrinters().isEmpty())
            m_program.ui().message(MsgKind::Information, PrintPage::noPrinterText(), Buttons::Ok);
        else
            showPrinterSetup(this);
    });
    model.setOpenDocumentHandler([this, &model](const QString &path) {
        openInViewer(path, this, [&model, path] { model.helpNotOpened(path); });
    });
    model.setAboutHandler([this] {
        AboutDialog about(this);
        about.exec();
    });
    connect(&model, &MainFormModel::changed, this, &MainFormView::sync);
    connect(&model, &MainFormModel::closeRequested, this, &QWidget::close);
    connect(&m_program.formA(), &FormAModel::changed, this, &MainFormView::sync);
    connectSettingsDialogs(m_program, this);
    connectRegistrationDialogs(m_program, this);
    connectClassSelection(m_program, this);
    installDatabaseViews(m_program, *m_formA, this);
    qApp->installEventFilter(this);
    sync();
}

MainFormView::~MainFormView()
{
    // The model outlives the window; its hooks must not call into a dead one.
    MainFormModel &model = m_program.mainForm();
    model.setOpenDocumentHandler({});
    model.setAboutHandler({});
    model.wire(QStringLiteral("MnDruckerEinrichtung"), {});
    setPreviewPositions(nullptr);
    m_program.meldeImp().setOpenDocumentHandler({});
    m_program.receiptPrint().setPrintTarget({});
    m_program.kaenguruh().setPrintTarget({});
}

QAction *MainFormView::makeAction(const Command &command)
{
    auto *action = new QAction(command.caption, this);
    action->setObjectName(command.name);
    QList<QKeySequence> keys;
    for (const QString &key : command.shortcuts)
        keys << QKeySequence(key, QKeySequence::PortableText);
    action->setShortcuts(keys);
    if (!command.hint.isEmpty()) {
        action->setToolTip(shortHint(command.hint));
        action->setStatusTip(longHint(command.hint));
    }
    const QString name = command.name;
    connect(action, &QAction::triggered, this, [this, name] { m_program.mainForm().trigger(name); });
    m_actions.insert(command.name, action);
    return action;
}

void MainFormView::buildMenus()
{
    const MainFormModel &model = m_program.mainForm();
    for (Menu menu : MainFormModel::menus()) {
        QMenu *m = menuBar()->addMenu(MainFormModel::menuTitle(menu));
        m_menus.insert(menu, m);
        for (const Command *c : model.commands(menu)) {
            if (!c->section.isEmpty())
                m->addSection(c->section);
            else if (c->separatorBefore)
                m->addSeparator();
            m->addAction(makeAction(*c));
        }
    }
    // Tool-bar-only commands get their actions here too, so every command has one.
    for (const Command *c : model.commands(Menu::None))
        makeAction(*c);
}

void MainFormView::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Symbolleiste"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    QStyle *s = style();
    const QHash<QString, QIcon> icons{
        {QStringLiteral("ActFileNew"), s->standardIcon(QStyle::SP_FileIcon)},
        {QStringLiteral("ActFileOpen"), s->standardIcon(QStyle::SP_DialogOpenButton)},
        {QStringLiteral("ActFileSave"), s->standardIcon(QStyle::SP_DialogSaveButton)},
        {QStringLiteral("ActFilePrint"),
         QIcon::fromTheme(QStringLiteral("document-print"), s->standardIcon(QStyle::SP_FileDialogDetailedView))},
        {QStringLiteral("TbOptionen"),
         QIcon::fromTheme(QStringLiteral("preferences-system"), s->standardIcon(QStyle::SP_FileDialogContentsView))},
        {QStringLiteral("MnHilfe"), s->standardIcon(QStyle::SP_DialogHelpButton)},
    };
    const MainFormModel &model = m_program.mainForm();
    for (const QString &name : model.toolBar()) {
        QAction *a = action(name);
        a->setIcon(icons.value(name));
        // The button's own word: the short hint, not the menu caption with its dots.
        const Command *c = model.command(name);
        if (!c->hint.isEmpty())
            a->setIconText(shortHint(c->hint));
        m_toolBar->addAction(a);
    }
}

void MainFormView::buildStatusBar()
{
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("HintPane"));
    m_hint->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_hint, 1);

    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("ClockPane"));
    m_clock->setAlignment(Qt::AlignCenter);
    m_clock->setMinimumWidth(m_clock->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16);
    statusBar()->addPermanentWidget(m_clock);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &MainFormView::updateClock);
    m_clockTimer->start();
    updateClock();
}

void MainFormView::updateClock()
{
    m_clock->setText(m_clockSource->now().time().toString(QStringLiteral("hh:mm:ss")));
}

void MainFormView::sync()
{
    const MainFormModel &model = m_program.mainForm();
    for (const Command &c : model.commands()) {
        QAction *a = m_actions.value(c.name);
        a->setVisible(model.isVisible(c.name));
        a->setEnabled(model.isEnabled(c.name));
    }
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it)
        it.value()->menuAction()->setEnabled(model.isMenuEnabled(it.key()));

    // What a maximised child window shows in its frame's caption.
    const QString child = m_program.formA().title();
    setWindowTitle(child.isEmpty() ? MainFormModel::applicationTitle()
                                   : MainFormModel::applicationTitle() + QStringLiteral(" - [")
                                         + child + QLatin1Char(']'));
}

void MainFormView::closeEvent(QCloseEvent *event)
{
    // The working window fills the frame, so the frame's place is the one remembered for it;
    // it must be known before the settings are written on the way out.
    WindowPlacement::remember(*this, m_program.settings().windowPositions(), QStringLiteral("FormA"));
    if (m_program.mainForm().requestQuit()) {
        event->accept();
        // The question boxes shown on the way out can leave Qt unsure whether the last window
        // has gone; once the person said Yes the program ends, whatever else is still open.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    } else
        event->ignore();
}

QMenu *MainFormView::menuOfAccelerator(const QKeyEvent &key) const
{
    if (key.modifiers() != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(key.keyCombination());
    for (QMenu *m : m_menus)
        if (m->menuAction()->isEnabled() && QKeySequence::mnemonic(m->title()) == pressed)
            return m;
    return nullptr;
}

QAction *MainFormView::frameShortcut(const QKeyEvent &key) const
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return nullptr;
    const QKeySequence pressed(key.keyCombination());
    for (QAction *action : findChildren<QAction *>())
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return action;
    return nullptr;
}

bool MainFormView::eventFilter(QObject *watched, QEvent *event)
{
    // The menu bar's accelerators win over a page's mnemonics with the same letter while their
    // menu can open: the override keeps the key from the page's shortcuts, the press opens the menu.
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && !QApplication::activePopupWidget()) {
            if (QMenu *m = menuOfAccelerator(*static_cast<QKeyEvent *>(event))) {
                if (type == QEvent::KeyPress) {
                    menuBar()->setActiveAction(m->menuAction());
                    return true;
                }
                event->accept();
                return true;
            }
            // The frame's commands win over the editing keys of a text field: Ctrl+U opens the
            // pursuit start dialog rather than clearing the field up to the cursor. The
            // override keeps the key from the field, the press runs the command.
            if (QAction *command = frameShortcut(*static_cast<QKeyEvent *>(event))) {
                if (type == QEvent::KeyPress)
                    command->trigger();
                else
                    event->accept();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainFormView::event(QEvent *event)
{
    // Hints go to their own pane, long part only; the default would hide the panes behind a
    // temporary message.
    if (event->type() == QEvent::StatusTip) {
        m_hint->setText(longHint(static_cast<QStatusTipEvent *>(event)->tip()));
        return true;
    }
    return QMainWindow::event(event);
}

} // namespace kelvane
