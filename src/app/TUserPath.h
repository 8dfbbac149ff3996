#pragma once

#include "common/UserInterface.h"

#include <QObject>
#include <QString>

namespace kelvane {

class SettingsFiles;

/// The dialog "Ordner für Ini-Dateien wählen..." (TUserPath): moves the settings into another
/// folder, for people who may not write into the program folder.
class TUserPath : public QObject {
    Q_OBJECT
public:
    /// Both must outlive the model.
    TUserPath(UserInterface &ui, SettingsFiles &files, QObject *parent = nullptr);

    static QString title();

    /// ChangeIniFolder: the dialog opens on the current ini folder with "Übernehmen" disabled.
    void Show();
    bool isShowing() const { return m_showing; }

    const QString &folderText() const { return m_folderText; }
    /// Typing into the folder field.
    void setFolderText(const QString &text);
    bool acceptEnabled() const { return m_acceptEnabled; }

    /// The browse button: the folder dialog, starting from the field's folder.
    void BrowseClick();
    /// "Übernehmen": returns whether the dialog closed (the ini folder changed).
    bool AcceptClick();
    /// "Abbrechen": closes without change.
    void CancelClick();

signals:
    void changed();
    void showRequested();
    void closed(bool accepted);
    /// The settings now live in another folder.
    void iniFolderChanged(const QString &folder);

private:
    void close(bool accepted);

    UserInterface &m_ui;
    SettingsFiles &m_files;
    QString m_folderText;
    bool m_acceptEnabled = false;
    bool m_showing = false;
};

} // namespace kelvane
