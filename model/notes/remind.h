// CRemind: the reminders of the open company ("remind"), notes users leave
// for themselves or another user from a start date on. The file is held
// with no sharing, and only while the Reminders dialog is open; the record
// number is the reminder's id and freed records are reused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/store/recfile.h"
#include "core/host/seam.h"

namespace model {

// One record of "remind", 480 bytes.
struct RemindRec {
  static constexpr size_t kSize = 480;
  static constexpr size_t kOffState = 0, kOffSubject = 4, kSubjectWidth = 52, kOffCreatedBy = 56,
                          kOffForUser = 60, kOffDoneBy = 64, kOffPublic = 68, kOffNote = 72,
                          kNoteWidth = 404, kOffStart = 476;
  static constexpr size_t kMaxSubject = 50, kMaxNote = 400;
  enum State : int32_t { kFree = 0, kOpen = 1, kDone = 2 };

  int32_t state = kFree;
  std::string subject;
  int32_t createdBy = 0;
  int32_t forUser = 0;
  int32_t doneBy = 0;
  int32_t isPublic = 0;
  std::string note;
  int32_t startDate = 0;

  void Load(const uint8_t* p);
  void Store(uint8_t* p) const;
};
static_assert(RemindRec::kOffSubject + RemindRec::kSubjectWidth == RemindRec::kOffCreatedBy);
static_assert(RemindRec::kOffNote + RemindRec::kNoteWidth == RemindRec::kOffStart);
static_assert(RemindRec::kOffStart + 4 == RemindRec::kSize);

class CRemind {
 public:
  CRemind();

  int Create();
  // 1 when "remind" is open for this program alone; 0 while another
  // computer holds it (the file then unchanged). A missing file is created;
  // a torn last record is cut (TornCut() tells).
  int Open();
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  int Count() const { return file_.GetCount(); }

  // 1/0; 0 for an id outside the file.
  int Get(int id, RemindRec& out);
  // The ids due for the logged-in user, in id order: state not free,
  // public or created by or meant for the user, and started by today
  // unless `all`.
  std::vector<int> GetDue(int all);
  // A new reminder at the first free record through the Reminder dialog.
  int Add();
  int Edit(int id);
  // 0 delete, 1 reopen, 2 done (recording the logged-in user).
  int SetState(int id, int state);

  // A fresh record: zero with today as its start date.
  static RemindRec Fresh();
  int TornCut() const { return tornCut_; }

  // The Reminder dialog (new or edit mode); true on OK.
  core::Seam<bool(RemindRec& rec, bool isNew)> editDialog{"Remind().editDialog"};

 private:
  int Put(int id, const RemindRec& rec);
  core::CRecFile file_;
  int tornCut_ = 0;
};

// The reminders of the open company.
CRemind& Remind();

}  // namespace model
