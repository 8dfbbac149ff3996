#pragma once

// Looks into the modal preview window that an action opens, and closes it again.

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSize>
#include <QTimer>

#include <functional>

namespace kelvane {

/// What the preview window showed.
struct PreviewLook {
    int pages = -1; ///< -1: no preview window came up
    QSize size;     ///< its size when it came up
};

/// Runs `open`, which shows the preview window modally; a timer finds the window, counts its
/// pages, hands it to `beforeClose` and closes it. KELVANE_PREVIEW_SCREENSHOT=/tmp/x.png saves
/// a picture of it to look at.
inline PreviewLook lookIntoPreview(const std::function<void()> &open,
                                   const std::function<void(QPrintPreviewDialog &)> &beforeClose = {})
{
    PreviewLook look;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++tries > 200)
                poll.stop();
            return;
        }
        poll.stop();
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>()) {
            preview->updatePreview();
            look.pages = preview->pageCount();
        }
        if (const QString shot = qEnvironmentVariable("KELVANE_PREVIEW_SCREENSHOT"); !shot.isEmpty())
            dialog->grab().save(shot);
        look.size = dialog->size();
        if (beforeClose)
            beforeClose(*dialog);
        dialog->reject();
    });
    poll.start(20);
    open();
    poll.stop();
    return look;
}

} // namespace kelvane
