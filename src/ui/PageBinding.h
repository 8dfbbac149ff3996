#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace kelvane {

/// Enter acts as Tab on the controls it is installed on (edit fields, combo boxes, check boxes,
/// spin fields); grids and memos keep their own Enter.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    /// Installs the filter on every child control of page that takes the focus.
    static void install(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

/// Tells a model which control has the focus, by the control's object name.
class FocusReporter : public QObject {
    Q_OBJECT
public:
    FocusReporter(std::function<void(const QString &)> report, QObject *parent) : QObject(parent), m_report(std::move(report)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QString &)> m_report;
};

/// Connects an edit field to its model: typing, leaving the field.
void bindLineEdit(QLineEdit *edit, std::function<void(const QString &)> typed, std::function<void()> left);

/// Moves the focus where the model asks, with an edit field's text selected for overtyping;
/// a control the person is already typing in is left alone.
void moveFocusTo(QWidget *control);

/// Shows text in an edit field without disturbing the cursor when it already shows it.
void showText(QLineEdit *edit, const QString &text);

} // namespace kelvane
