#pragma once

#include <QDialog>
#include <QHash>

class QLineEdit;

namespace kelvane {

class TDialogClub;

/// The new-club dialog: four fields, "&Speichern" and "&Abbrechen".
class DialogClubView : public QDialog {
    Q_OBJECT
public:
    explicit DialogClubView(TDialogClub &model, QWidget *parent = nullptr);
    void reject() override;

private:
    void sync();

    TDialogClub &m_model;
    QHash<QString, QLineEdit *> m_edits;
};

} // namespace kelvane
