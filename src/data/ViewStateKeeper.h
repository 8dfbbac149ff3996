#pragma once

#include "data/TableView.h"

namespace kelvane {

/// Lets a page write a few records through one of the data module's views in natural order,
/// unfiltered, and puts index, filter and cursor back afterwards; the view's watchers hear of
/// none of it.
class ViewStateKeeper {
public:
    explicit ViewStateKeeper(TableView &view)
        : m_view(view), m_index(view.indexName()), m_filter(view.filter()), m_filtered(view.filtered()), m_pos(view.recNo())
    {
        m_view.disableControls();
        m_view.setIndexAndFilter(QString(), m_filter, false);
    }
    ~ViewStateKeeper()
    {
        try {
            if (m_view.state() != ViewState::Browse)
                m_view.cancel();
            m_view.setIndexAndFilter(m_index, m_filter, m_filtered);
            if (m_pos >= 0)
                m_view.moveTo(m_pos);
        } catch (...) {
        }
        m_view.enableControls();
    }
    ViewStateKeeper(const ViewStateKeeper &) = delete;
    ViewStateKeeper &operator=(const ViewStateKeeper &) = delete;

private:
    TableView &m_view;
    QString m_index, m_filter;
    bool m_filtered;
    int m_pos;
};

} // namespace kelvane
