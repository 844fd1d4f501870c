// Painting of the designer's page: grid, section boundaries, the line table,
// every text in place and the selection frame with its handles.
#pragma once

#include "platform/ui/dc.h"
#include "vouprint/design/vfmtview.h"

namespace vouprint {

// Lays the page out for `client`, paints it and rebuilds the hit list (the
// entry of selSection/selItem becomes the selection, as BuildHits).
void PaintPage(ui::DC& dc, const ui::Rect& client, VFmtView& view, VPrnFmt& f,
               const VPrnSection* selSection = nullptr, int selItem = -1);

}  // namespace vouprint
