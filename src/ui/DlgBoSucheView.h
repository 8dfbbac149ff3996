#pragma once

#include <QDialog>

class QCheckBox;

namespace kelvane {

class LookupListTable;
class TDlgBoSuche;

/// The boat-type list "Bootstyp suchen ..." with its two check boxes.
class DlgBoSucheView : public QDialog {
    Q_OBJECT
public:
    explicit DlgBoSucheView(TDlgBoSuche &model, QWidget *parent = nullptr);
    void reject() override;
    LookupListTable *table() const { return m_table; }

private:
    void sync();

    TDlgBoSuche &m_model;
    LookupListTable *m_table = nullptr;
    QCheckBox *m_onlyActive = nullptr;
    QCheckBox *m_autoActivate = nullptr;
    QStringList m_shownRows;
};

} // namespace kelvane
