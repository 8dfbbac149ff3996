#pragma once

#include <QObject>

namespace kelvane {

/// A dialog whose Show waits for the person: the model asks its view to show itself modally
/// (showRequested returns only when the view has closed) and asks it to close again once a
/// button has done its work. Without a connected view Show ends at once, as if closed.
class ModalDialogModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Between showing and closing.
    bool visible() const { return m_visible; }

signals:
    void changed();
    /// The view shows itself modally and returns when the person closes it.
    void showRequested();
    void closeRequested();

protected:
    /// Shows the dialog and returns when it has closed.
    void runModal();
    /// Ends the modal run the view is in.
    void close();

private:
    bool m_visible = false;
};

} // namespace kelvane
