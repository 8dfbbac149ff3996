#pragma once

class QWidget;

namespace kelvane {

class FormAView;
class Program;

/// Puts the views of the master-data, clubs and boat-type tabs into their pages of the working
/// window and shows the club and boat-type lists and dialogs whenever their models ask for
/// them (modal, at the place each stood last).
void installDatabaseViews(Program &program, FormAView &formA, QWidget *dialogParent);

} // namespace kelvane
