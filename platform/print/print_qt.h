// Toolkit side of the printing layer, for the layer's own sources only.
#pragma once

#include <QPageSize>

#include "platform/print/printer.h"

namespace print {

// The toolkit page size of a setup (custom sizes and codes it lacks included).
QPageSize PageSizeOf(const PageSetup& setup);

}  // namespace print
