/*
 * Declares the options dialog over a TOption. Private builders create the four pages and store
 * each control in a member. sync copies the model into those controls under the m_syncing flag.
 * The public accessors return the controls, which belong to the dialog's widget tree.
 */
#pragma once

#include "app/TOption.h"

#include <QDialog>
#include <QHash>

#include <array>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace kelvane {

/// The options dialog: four pages mirroring TOption. OK and Cancel go through the model; the
/// dialog closes when the model says so.
class OptionView : public QDialog {
    Q_OBJECT
public:
    explicit OptionView(TOption &model, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    /// The check box editing a field (Land, CheckIn …), null when unknown.
    QCheckBox *checkBox(const QString &name) const { return m_checks.value(name); }
    QLineEdit *clubEdit(TOption::ClubField field) const { return m_club[static_cast<size_t>(field)]; }
    QButtonGroup *windGroup() const { return m_wind; }
    QButtonGroup *courseGroup() const { return m_course; }
    QComboBox *currentFactorBox() const { return m_currentFactor; }
    QComboBox *rulesEditionBox() const { return m_rulesEdition; }
    QLabel *logoPreview() const { return m_logoPreview; }
    QLabel *logoFileLabel() const { return m_logoFile; }
    QPushButton *logoBrowseButton() const { return m_logoBrowse; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Also reached by Esc and by closing the window; it cancels the model while the model is still
    // showing.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildClubPage();
    QWidget *buildDataPage();
    QWidget *buildPrintPage();
    QWidget *buildHtmlPage();
    QCheckBox *makeCheckBox(const QString &name, QWidget *parent);
    /// Radio buttons with the ids 1, 2, 3 … in caption order, added to layout.
    QButtonGroup *makeRadioGroup(const QStringList &captions, QWidget *parent, QBoxLayout *layout);
    // Writes every model value into the controls; connected to the model's changed signal.
    void sync();

    TOption &m_model;
    QTabWidget *m_pages = nullptr;
    // Keyed by the model's field name; filled by makeCheckBox and walked by sync.
    QHash<QString, QCheckBox *> m_checks;
    // Indexed by ClubField value, 0 to ClubFieldCount - 1.
    std::array<QLineEdit *, TOption::ClubFieldCount> m_club{};
    QSpinBox *m_secondary = nullptr;
    QButtonGroup *m_wind = nullptr;
    QButtonGroup *m_course = nullptr;
    QComboBox *m_currentFactor = nullptr;
    QComboBox *m_rulesEdition = nullptr;
    QButtonGroup *m_nameLayout = nullptr;
    QSpinBox *m_topMargin = nullptr;
    QSpinBox *m_bottomMargin = nullptr;
    QLabel *m_logoFile = nullptr;
    QPushButton *m_logoBrowse = nullptr;
    QButtonGroup *m_logoShape = nullptr;
    QLabel *m_logoPreview = nullptr;
    QLabel *m_bannerFile = nullptr;
    QPushButton *m_bannerBrowse = nullptr;
    QButtonGroup *m_language = nullptr;
    QButtonGroup *m_heading = nullptr;
    // Index i belongs to HTML line i, shown in grid row i + 1.
    std::array<QSpinBox *, TOption::HtmlLineCount> m_fontSizes{};
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    // True only while sync runs; the guarded spin box, tab and rules handlers then leave the model
    // alone.
    bool m_syncing = false;
};

} // namespace kelvane
