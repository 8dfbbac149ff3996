/*
 * Declares the modal club list over TDlgClSuche; its reject sends closing to the model, and table
 * gives access to the list widget.
 */
#pragma once

#include <QDialog>

namespace kelvane {

class LookupListTable;
class TDlgClSuche;

/// The club list "Segelclub suchen ...".
class DlgClSucheView : public QDialog {
    Q_OBJECT
public:
    explicit DlgClSucheView(TDlgClSuche &model, QWidget *parent = nullptr);
    void reject() override;
    LookupListTable *table() const { return m_table; }

private:
    TDlgClSuche &m_model;
    LookupListTable *m_table = nullptr;
};

} // namespace kelvane
