#pragma once

#include "output/Report.h"

#include <QList>

class QWidget;

namespace kelvane {

class WindowPositions;

/// Where the preview window keeps its place and size between showings (the program's stored
/// window positions); null: it opens in its default size each time.
void setPreviewPositions(WindowPositions *positions);

/// Shows laid-out pages in the preview window, from which they can be printed, or prints them
/// through the printer dialog, `copies` times. The print page and the receipts share it.
void showOrPrintReports(QWidget *parent, const QList<Report::PageModel> &lists, bool preview, int copies = 1);

/// "Druckereinrichtung": the system's printer dialog chooses the printer that the lists and
/// receipts go to from now on, while the program runs.
void showPrinterSetup(QWidget *parent);

} // namespace kelvane
