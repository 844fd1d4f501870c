// Print job failures reported to the user (see job_failure.h).
#include "printing/page/job_failure.h"

#include "core/host/msgbox.h"

namespace printing {

bool ReportJobFailure(const print::PrintJob& job) {
  if (job.Cancelled()) return true;
  if (job.FailedFile().empty()) return false;
  core::MsgBoxIdWarn(kMsgCannotCreateFile, job.FailedFile(), job.FailureReason());
  return true;
}

}  // namespace printing
