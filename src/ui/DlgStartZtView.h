#pragma once

#include "common/Numbers.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;

namespace kelvane {

class TDlgStartZt;

/// "Startzeit / Zeitversatz eingeben": one row per class number with its time field.
class DlgStartZtView : public QDialog {
    Q_OBJECT
public:
    explicit DlgStartZtView(TDlgStartZt &model, QWidget *parent = nullptr);

    void reject() override;

protected:
    /// The keyboard starts in the first time field that can be typed into: a typed time must
    /// never go elsewhere while Enter confirms the old one.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();

    TDlgStartZt &m_model;
    QLabel *m_title = nullptr;
    std::array<QLabel *, MaxClasses> m_labels{};
    std::array<QLineEdit *, MaxClasses> m_fields{};
};

} // namespace kelvane
