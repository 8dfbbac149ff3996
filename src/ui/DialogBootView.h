#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kelvane {

class TDialogBoot;

/// The new-boat-type dialog: type, yardstick, A/B, definition, category, remark;
/// "&Speichern" and "A&bbrechen".
class DialogBootView : public QDialog {
    Q_OBJECT
public:
    explicit DialogBootView(TDialogBoot &model, QWidget *parent = nullptr);
    void reject() override;

private:
    void sync();
    QWidget *widgetOf(const QString &field) const;

    TDialogBoot &m_model;
    QLineEdit *m_boot = nullptr;
    QLineEdit *m_yst = nullptr;
    QComboBox *m_ab = nullptr;
    QLineEdit *m_def = nullptr;
    QComboBox *m_kategorie = nullptr;
    QLineEdit *m_bemerkung = nullptr;
};

} // namespace kelvane
