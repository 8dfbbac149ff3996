/*
 * Declares the helmsman's address dialog; edit returns a field's line edit, or nullptr for an
 * unknown field name.
 */
#pragma once

#include <QDialog>
#include <QHash>

class QLineEdit;

namespace kelvane {

class DialogStmAdrModel;

/// The helmsman's address dialog.
class DialogStmAdrView : public QDialog {
    Q_OBJECT
public:
    explicit DialogStmAdrView(DialogStmAdrModel &model, QWidget *parent = nullptr);
    QLineEdit *edit(const QString &field) const { return m_edits.value(field); }

    void accept() override;
    void reject() override;

private:
    DialogStmAdrModel &m_model;
    QHash<QString, QLineEdit *> m_edits;
};

} // namespace kelvane
