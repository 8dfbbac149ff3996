#include "ui/ReportPreview.h"

#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <memory>

namespace kelvane {

namespace {

/// The printer chosen in the printer set-up; empty: the system's default.
QString &chosenPrinter()
{
    static QString name;
    return name;
}

WindowPositions *&previewPositions()
{
    static WindowPositions *positions = nullptr;
    return positions;
}

} // namespace

void setPreviewPositions(WindowPositions *positions)
{
    previewPositions() = positions;
}

void showPrinterSetup(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!chosenPrinter().isEmpty())
        printer.setPrinterName(chosenPrinter());
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    // Only the printer and its settings: what and how often is chosen when a list is printed.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // Choosing is all this dialog does; its button says so.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->isDefault())
            button->setText(QStringLiteral("OK"));
    if (dialog.exec() == QDialog::Accepted && printer.outputFormat() == QPrinter::NativeFormat)
        chosenPrinter() = printer.printerName();
}

void showOrPrintReports(QWidget *parent, const QList<Report::PageModel> &lists, bool preview, int copies)
{
    if (lists.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!chosenPrinter().isEmpty())
        printer.setPrinterName(chosenPrinter());
    printer.setPageLayout(lists.first().layout);
    printer.setDocName(lists.first().title);
    printer.setCopyCount(copies);
    // The driver makes the copies where it can; otherwise the pages are painted again.
    auto paint = [&lists](QPrinter *target) {
        // Long lists take a moment to paint: the busy cursor says so, until they are done.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const std::unique_ptr<void, void (*)(void *)> restore(target, [](void *) { QGuiApplication::restoreOverrideCursor(); });
        Report::print(*target, lists, target->supportsMultipleCopies() ? 1 : target->copyCount());
    };
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Vorschau"));
        WindowPlacement::resizeWithinScreen(dialog, 900, 1000);
        if (previewPositions())
            WindowPlacement::follow(dialog, *previewPositions(), QStringLiteral("Vorschau"), true);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        paint(&printer);
}

} // namespace kelvane
