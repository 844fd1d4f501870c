// Print job failures reported to the user (see job_failure.h).
#include "printing/page/job_failure.h"

#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"

namespace printing {

bool ReportJobFailure(const print::PrintJob& job) {
  if (job.Cancelled()) return true;
  if (job.FailedFile().empty()) return false;
  if (const int msg = core::NamedFileRefusalMsg(job.FailureCode())) core::MsgBoxIdWarn(msg, job.FailedFile());
  else core::MsgBoxIdWarn(kMsgCannotCreateFile, job.FailedFile(), job.FailureReason());
  return true;
}

}  // namespace printing
