// The page-printer device of voucher formats (output kind 1): character
// cells of 1/10 by 1/6 inch on a print job, fonts scaled from points, the
// table frame drawn through the middles of the cells, company logos.
#pragma once

#include <functional>
#include <memory>

#include "platform/print/printer.h"
#include "vouprint/vouout.h"

namespace vouprint {

// Makes the print job of a setup; the default prints on the setup's printer.
using VouJobMaker = std::function<std::unique_ptr<print::PrintJob>(const print::PageSetup&)>;

// The device for a Graphic format; null (after message 1403) when the
// format's printer does not exist. `finished` sees the job before it ends.
std::unique_ptr<VouDevice> MakeGraphicDevice(const VPrnFmt& f, VouJobMaker maker = nullptr,
                                             std::function<void(print::PrintJob&)> finished = nullptr);

}  // namespace vouprint
