#pragma once

class QAbstractItemView;

namespace kelvane {

/// A frame around the current cell of an editing grid, shown at all times (with or without
/// the focus, over a selected row too), so that the person sees where typing goes. Drawn by
/// a layer over the cells, so the grid keeps its own delegate. Call after the model is set.
void showCurrentCellFrame(QAbstractItemView &view);

} // namespace kelvane
