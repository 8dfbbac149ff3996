#pragma once

#include <QString>

namespace kelvane {

class TableView;

/// What a page that edits one record at a time offers its navigator: the buttons "insert",
/// "delete", "post" and "cancel", whether each is usable and shown, and their handlers.
class RecordNavigation {
public:
    virtual ~RecordNavigation() = default;
    virtual bool navigatorEnabled(const QString &button) const = 0;
    virtual bool navigatorShown(const QString &) const { return true; }
    virtual void navInsert() = 0;
    virtual void navDelete() = 0;
    virtual bool navPost() = 0;
    virtual void navCancel() = 0;
};

/// The usual state of a navigator over view: insert at any time, delete with a record shown or
/// being made, post and cancel while editing.
bool recordNavigatorEnabled(const QString &button, const TableView &view);

} // namespace kelvane
