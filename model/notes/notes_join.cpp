// The notes tables in the company's lifecycle: all three are created with
// the company; only the standard remarks are read at open (the reminders
// and letters are opened by their dialogs).
#include "model/notes/notes_join.h"

#include "core/company/company.h"
#include "model/notes/ltr.h"
#include "model/notes/remind.h"
#include "model/notes/stdrem.h"

namespace model {

void JoinNotes(core::Joins& joins) {
  core::CCompany& co = core::Company();
  co.Join(core::CCompany::kLetters, {
      .create = [] { return Ltr().Create(); },
      .open = nullptr,
      .close = [] { Ltr().Close(); },
      .rebuild = nullptr,
  }, joins);
  co.Join(core::CCompany::kReminders, {
      .create = [] { return Remind().Create(); },
      .open = nullptr,
      .close = [] { Remind().Close(); },
      .rebuild = nullptr,
  }, joins);
  co.NameRecordFiles(core::CCompany::kLetters, {{"ltrlist", int32_t(LtrRec::kSize)}});
  co.NameRecordFiles(core::CCompany::kReminders, {{"remind", int32_t(RemindRec::kSize)}});
  co.NameRecordFiles(core::CCompany::kStdRemarks, {{"stdrem", int32_t(StdRemRec::kSize)}});
  co.Join(core::CCompany::kStdRemarks, {
      .create = [] { return StdRem().Create(); },
      .open = [] { return StdRem().Open(); },
      .close = [] { StdRem().Free(); },
      .rebuild = nullptr,
  }, joins);
}

}  // namespace model
