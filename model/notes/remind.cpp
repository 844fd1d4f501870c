// The reminders: the exclusive open, the due list and the state changes.
#include "model/notes/remind.h"

#include "core/company/company.h"
#include "core/store/section.h"
#include "core/values/date.h"
#include "model/notes/excl_table.h"
#include "platform/sys/codec.h"

namespace model {

// Translates 480-byte records into reminders and back, lists those due for the logged-in user and
// moves a reminder between free, open and done. The object keeps no copy of the table, so reads
// and writes work only between Open and Close. Add, Edit and SetState end in Put, which has the
// last word on whether a write may happen. Deleting only marks the record free, and a later Add
// takes it again.
void RemindRec::Load(const uint8_t* p) {
  state = plat::GetI32(p, kOffState);
  subject = plat::GetStr(p, kOffSubject, kSubjectWidth).substr(0, kMaxSubject);
  createdBy = plat::GetI32(p, kOffCreatedBy);
  forUser = plat::GetI32(p, kOffForUser);
  doneBy = plat::GetI32(p, kOffDoneBy);
  isPublic = plat::GetI32(p, kOffPublic);
  note = plat::GetStr(p, kOffNote, kNoteWidth).substr(0, kMaxNote);
  startDate = plat::GetI32(p, kOffStart);
}

void RemindRec::Store(uint8_t* p) const {
  plat::PutI32(p, kOffState, state);
  plat::PutStr(p, kOffSubject, kSubjectWidth, std::string_view(subject).substr(0, kMaxSubject));
  plat::PutI32(p, kOffCreatedBy, createdBy);
  plat::PutI32(p, kOffForUser, forUser);
  plat::PutI32(p, kOffDoneBy, doneBy);
  plat::PutI32(p, kOffPublic, isPublic);
  plat::PutStr(p, kOffNote, kNoteWidth, std::string_view(note).substr(0, kMaxNote));
  plat::PutI32(p, kOffStart, startDate);
}

CRemind::CRemind() : file_("remind", int32_t(RemindRec::kSize)) {}

int CRemind::Create() { return file_.Create(); }

int CRemind::Open() { return OpenExclTable(file_, &tornCut_); }

void CRemind::Close() { file_.Close(); }

int CRemind::Get(int id, RemindRec& out) { return core::GetRecord<RemindRec::kSize>(file_, id, out); }

int CRemind::Put(int id, const RemindRec& rec) {
  // An id equal to the count passes because Add appends that way: with 5 records, id 5 makes a
  // sixth and id 6 is refused. The closure check stands last, so it is reached only for an id that
  // could be written.
  if (!file_.IsOpen() || id < 0 || id > file_.GetCount() || core::RefuseIfBooksClosed()) return 0;
  return core::PutRecord<RemindRec::kSize>(file_, id, rec);
}

RemindRec CRemind::Fresh() {
  RemindRec r;
  r.startDate = core::TodayDate();
  return r;
}

std::vector<int> CRemind::GetDue(int all) {
  std::vector<int> ids;
  const int user = core::Company().curUser;
  const int32_t today = core::TodayDate();
  const int n = file_.GetCount();
  for (int id = 0; id < n; ++id) {
    RemindRec r;
    // Done reminders stay in the result; only free and unreadable records are passed over.
    if (!Get(id, r) || r.state == RemindRec::kFree) continue;
    if (!r.isPublic && r.createdBy != user && r.forUser != user) continue;
    if (!all && today < r.startDate) continue;
    ids.push_back(id);
  }
  return ids;
}

int CRemind::Add() {
  // Not open in a company closed to writing that lacks the file: refused
  // with the closure's words.
  if (!file_.IsOpen()) {
    core::RefuseIfBooksClosed();
    return 0;
  }
  if (!editDialog) return 0;
  const int n = file_.GetCount();
  // Stays at the count, an append, unless the scan finds a free record.
  int id = n;
  for (int i = 0; i < n; ++i) {
    RemindRec r;
    if (Get(i, r) && r.state == RemindRec::kFree) {
      id = i;
      break;
    }
  }
  RemindRec rec = Fresh();
  rec.state = RemindRec::kOpen;
  rec.createdBy = rec.forUser = core::Company().curUser;
  // The dialog starts from a record addressed to its creator and may change that; cancelling
  // leaves the file as it was.
  if (!editDialog(rec, true)) return 0;
  return Put(id, rec);
}

int CRemind::Edit(int id) {
  RemindRec rec;
  if (!editDialog || !Get(id, rec) || rec.state == RemindRec::kFree) return 0;
  RemindRec copy = rec;
  if (!editDialog(copy, false)) return 0;
  return Put(id, copy);
}

int CRemind::SetState(int id, int state) {
  RemindRec rec;
  if (state < RemindRec::kFree || state > RemindRec::kDone || !Get(id, rec)) return 0;
  rec.state = state;
  // Reopening or deleting does not clear doneBy, so it still names whoever last finished the
  // reminder.
  if (state == RemindRec::kDone) rec.doneBy = core::Company().curUser;
  return Put(id, rec);
}

CRemind& Remind() {
  static CRemind object;
  return object;
}

}  // namespace model
