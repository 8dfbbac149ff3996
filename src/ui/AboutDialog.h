#pragma once

#include <QDialog>

namespace kelvane {

/// "Info...": the program's name and version, modal.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

} // namespace kelvane
