#pragma once

#include "common/Numbers.h"

#include <QDialog>

class QCheckBox;
class QLabel;

namespace kelvane {

class Program;
class TDlgMehrKl;

/// "Auswahl von Klassen": a heading and fifteen boxes, one per class number, in three columns.
class DlgMehrKlView : public QDialog {
    Q_OBJECT
public:
    explicit DlgMehrKlView(TDlgMehrKl &model, QWidget *parent = nullptr);
    QCheckBox *box(int classNr) const { return m_boxes[classNr - 1]; }

    void accept() override;
    void reject() override;

private:
    void sync();

    TDlgMehrKl &m_model;
    QLabel *m_heading = nullptr;
    QCheckBox *m_boxes[MaxClasses] = {};
};

/// Shows the class selection (modal, over parent, at its last place) whenever it is opened.
void connectClassSelection(Program &program, QWidget *parent);

} // namespace kelvane
