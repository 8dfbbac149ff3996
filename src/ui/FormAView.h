#pragma once

#include "app/FormAModel.h"

#include <QWidget>

class QLabel;
class QTabWidget;

namespace kelvane {

/// The working window, filling the frame: a caption bar with the group's path above the tab
/// pages. The pages are placeholders until their features fill them.
class FormAView : public QWidget {
    Q_OBJECT
public:
    explicit FormAView(FormAModel &model, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    QLabel *captionBar() const { return m_caption; }
    /// The page widget of a tab, for the features that fill it.
    QWidget *page(Tab tab) const;
    /// Puts a feature's view into the tab's page, filling it.
    void setPageContent(Tab tab, QWidget *content);

private:
    void sync();

    FormAModel &m_model;
    QLabel *m_caption = nullptr;
    QTabWidget *m_tabs = nullptr;
    bool m_syncing = false;
};

} // namespace kelvane
