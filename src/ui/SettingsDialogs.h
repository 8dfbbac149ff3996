#pragma once

class QWidget;

namespace kelvane {

class Program;

/// Shows the options dialog and the ini-folder dialog (modal, over parent) whenever their models
/// ask for it, each at the place it stood last.
void connectSettingsDialogs(Program &program, QWidget *parent);

} // namespace kelvane
