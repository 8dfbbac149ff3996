/*
 * Raises visibility, emits the blocking show request, then clears visibility once the view
 * returns.
 */
#include "common/ModalDialogModel.h"

namespace kelvane {

void ModalDialogModel::runModal()
{
    m_visible = true;
    emit changed();
    emit showRequested();
    m_visible = false;
}

void ModalDialogModel::close()
{
    m_visible = false;
    emit changed();
    emit closeRequested();
}

} // namespace kelvane
