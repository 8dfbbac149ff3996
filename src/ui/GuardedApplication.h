#pragma once

#include <QApplication>

#include <exception>

namespace kelvane {

class UserInterface;

/// The program's application object. An error that escapes an event handler — a table file
/// that can no longer be read or written, say — is shown to the person, and the program goes
/// on instead of ending; each table operation is atomic, so what was posted before stays.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);

    /// Where the message goes; without one it is written to the error output.
    void setUserInterface(UserInterface *ui) { m_ui = ui; }

    bool notify(QObject *receiver, QEvent *event) override;

    /// The text shown for an error that escaped.
    static QString escapedErrorText(const std::exception &error);

private:
    void report(const std::exception &error);

    UserInterface *m_ui = nullptr;
    bool m_reporting = false;
};

} // namespace kelvane
