#include "ui/ReportPreview.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace kelvane {

void showOrPrintReports(QWidget *parent, const QList<Report::PageModel> &lists, bool preview, int copies)
{
    if (lists.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(lists.first().layout);
    printer.setDocName(lists.first().title);
    printer.setCopyCount(copies);
    // The driver makes the copies where it can; otherwise the pages are painted again.
    auto paint = [&lists](QPrinter *target) {
        Report::print(*target, lists, target->supportsMultipleCopies() ? 1 : target->copyCount());
    };
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Vorschau"));
        dialog.resize(900, 1000);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        paint(&printer);
}

} // namespace kelvane
