#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kelvane {

class TUserPath;

/// "Ordner für Ini-Dateien wählen...": the folder field with its browse button, "Übernehmen"
/// and "Abbrechen", mirroring TUserPath.
class UserPathView : public QDialog {
    Q_OBJECT
public:
    explicit UserPathView(TUserPath &model, QWidget *parent = nullptr);

    QLineEdit *folderEdit() const { return m_folder; }
    QPushButton *browseButton() const { return m_browse; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *cancelButton() const { return m_cancel; }

    void reject() override;

private:
    void sync();

    TUserPath &m_model;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace kelvane
