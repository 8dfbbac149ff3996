#pragma once

#include "common/ModalDialogModel.h"
#include "exchange/RegistrationProtocol.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace kelvane {

class FileGroup;
class RecordRules;
class TDataModule2;
class UserInterface;

/// The error protocol window of the registration import (TMeldeImpProt): shown after an import
/// that protocolled something, "Schließen" hides it, "Drucken" puts it on paper — for now into a
/// text file chosen in the print-to-file dialog.
class TMeldeImpProt : public QObject {
    Q_OBJECT
public:
    explicit TMeldeImpProt(UserInterface &ui, QObject *parent = nullptr);

    static QString title() { return QString::fromUtf8(RegistrationProtocol::WindowTitle); }
    RegistrationProtocol &protocol() { return m_protocol; }
    bool visible() const { return m_visible; }

    void Show();
    void SchliessenClick();
    /// Asks for the file ("Drucken in Datei: ") and writes the protocol there.
    bool DruckenClick();

    QString printFolder; ///< where the last protocol was written

signals:
    void changed();
    void showRequested();
    void hideRequested();

private:
    UserInterface &m_ui;
    RegistrationProtocol m_protocol;
    bool m_visible = false;
};

/// The registration import dialog (TMeldeImp): the mapped items of the field map in column
/// order, "Weiter", "Abbrechen", "Ini-Datei" and the plausibility check. In online mode the map
/// of the online service is read and cannot be edited from here.
class TMeldeImp : public ModalDialogModel {
    Q_OBJECT
public:
    /// All must outlive the model.
    TMeldeImp(TDataModule2 &dm, FileGroup &group, UserInterface &ui, RecordRules &rules, TMeldeImpProt &protocolWindow,
              QObject *parent = nullptr);

    static QString title() { return QStringLiteral("Meldedaten aus CSV-Datei importieren . . ."); }

    /// Where the settings live (the ini folder), where the program lives (the delivered back-up
    /// of the online map), the folder of the file dialog, the clubs for the plausibility check.
    void setIniFolderSource(std::function<QString()> source) { m_iniFolder = std::move(source); }
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    void setDialogFolder(QString *folder) { m_dialogFolder = folder; }
    void setClubsSource(std::function<QHash<QString, QString>()> source) { m_clubs = std::move(source); }
    /// Opens a file in the person's editor; set by the view (the desktop owns that service).
    void setOpenDocumentHandler(std::function<void(const QString &)> handler) { m_openDocument = std::move(handler); }

    /// "&Meldedaten importieren..." (online false) and the online import (true): prepares the
    /// map and shows the dialog until it closes.
    void Show(bool online);
    /// "Meldedaten &Ini-Datei...": the map opened for editing, created first when missing.
    void OpenIniFile();

    void WeiterClick();
    void AbbrechenClick();
    void IniDateiClick() { OpenIniFile(); }

    bool online() const { return m_online; }
    const QStringList &lines() const { return m_lines; }
    bool iniButtonEnabled() const { return !m_online; }
    /// The explanatory note of online mode; empty otherwise.
    QString note() const;
    bool plausibility() const { return m_plausibility; }
    void setPlausibility(bool on);
    QString mapPath() const;

    /// Key of the last boat the last import wrote; empty when none.
    const QString &lastKey() const { return m_lastKey; }

private:
    TDataModule2 &m_dm;
    FileGroup &m_group;
    UserInterface &m_ui;
    RecordRules &m_rules;
    TMeldeImpProt &m_protocolWindow;
    std::function<QString()> m_iniFolder;
    QString m_programFolder;
    QString *m_dialogFolder = nullptr;
    std::function<QHash<QString, QString>()> m_clubs;
    std::function<void(const QString &)> m_openDocument;

    bool m_online = false;
    bool m_plausibility = true;
    QStringList m_lines;
    QString m_lastKey;
};

} // namespace kelvane
