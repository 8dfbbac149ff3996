/*
 * Declares the Känguruh-Start dialog view over a TKaenguruh model: it forwards edits and clicks to
 * the model and mirrors the model's state in its widgets through sync.
 */
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QPushButton;
class QSpinBox;

namespace kelvane {

class TKaenguruh;

/// "Känguruh-Start": class, race number, planned duration, the start list and its commands.
class KaenguruhView : public QDialog {
    Q_OBJECT
public:
    explicit KaenguruhView(TKaenguruh &model, QWidget *parent = nullptr);

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sync();

    TKaenguruh &m_model;
    bool m_syncing = false;
    QLineEdit *m_classNumber = nullptr, *m_className = nullptr, *m_duration = nullptr;
    QSpinBox *m_race = nullptr, *m_copies = nullptr;
    QPushButton *m_start = nullptr, *m_preview = nullptr, *m_print = nullptr, *m_close = nullptr;
    QTreeWidget *m_list = nullptr;
    // The rows last put into the list, compared with the model's rows to decide whether to rebuild
    // it.
    QStringList m_shownRows;
    QLabel *m_zeroBoat = nullptr;
};

} // namespace kelvane
