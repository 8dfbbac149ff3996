#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kelvane {

class Program;
class TMeldeImp;
class TMeldeImpProt;

/// "Meldedaten aus CSV-Datei importieren . . .": the mapped items, the plausibility check and
/// the buttons, mirroring TMeldeImp.
class MeldeImpView : public QDialog {
    Q_OBJECT
public:
    explicit MeldeImpView(TMeldeImp &model, QWidget *parent = nullptr);

    QListWidget *fieldList() const { return m_list; }
    QPushButton *iniButton() const { return m_ini; }

private:
    void sync();

    TMeldeImp &m_model;
    QListWidget *m_list = nullptr;
    QLabel *m_note = nullptr;
    QCheckBox *m_check = nullptr;
    QPushButton *m_ini = nullptr;
};

/// The error protocol window: its time stamp, the protocol lines, "Schließen" and "Drucken".
class MeldeImpProtView : public QDialog {
    Q_OBJECT
public:
    explicit MeldeImpProtView(TMeldeImpProt &model, QWidget *parent = nullptr);

    void sync();
    void reject() override;

private:
    TMeldeImpProt &m_model;
    QLabel *m_caption = nullptr;
    QListWidget *m_list = nullptr;
};

/// Shows the import dialog (modal) and the protocol window whenever their models ask, and lets
/// the import open its field map in the person's editor.
void connectRegistrationDialogs(Program &program, QWidget *parent);

} // namespace kelvane
