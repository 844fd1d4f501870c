// What the printing engines say when a print job did not start or finish:
// one place that reports a PDF file the job could not write.
#pragma once

#include "platform/print/printer.h"

namespace printing {

constexpr int kMsgCannotCreateFile = 57756;

// After a job's Begin or End returned false: a PDF file the job could not
// write is reported (57756 with the file and the system's reason; a file a
// person may not name, 65180 or 65181 naming it). True when
// the failure is dealt with, here or by the user who cancelled the file
// question, so that the caller shows no message of its own.
bool ReportJobFailure(const print::PrintJob& job);

}  // namespace printing
