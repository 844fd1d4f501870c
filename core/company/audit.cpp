// CAudit: claiming a slot under the write lock, updating it without one.
#include "core/company/audit.h"

#include "core/store/durability.h"
#include "core/company/global.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/host/seam.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {

namespace {

// The running period of this process. Begin claims a slot and sets slot and start; Update measures
// the duration from start, and a slot of -1 makes it do nothing.
struct AuditState {
  int slot = -1;
  time_t start = 0;
  std::function<time_t()> clock;
  Seam<void(const std::vector<AudSlot>&)> viewer{"CAudit::SetViewer"};
};

AuditState& Audit() {
  static AuditState s;
  return s;
}

time_t Now() { return Audit().clock ? Audit().clock() : time(nullptr); }

std::string AudPath() { return plat::JoinPath(Global().CompanyPath(), "audInfo"); }

// "r+b", creating a fresh file (count 0, next 0, 500 zero slots) when missing.
plat::File OpenAudit(bool create) {
  plat::File f = plat::OpenFile(AudPath(), plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  // Without create, a missing file comes back unopened, which Update and ReadPeriods take as
  // nothing to do.
  if (f.IsOpen() || !create) return f;
  // Anything but a plain file in its place (a link, a folder, a pipe) is
  // refused by the company open, which names it; one planted while the
  // company is open leaves the session without an audit slot rather than
  // writing through it or stopping the program.
  if (plat::IsNonPlainFile(AudPath())) return f;
  // Nor has a session where the company's files are only read.
  if (Global().FilesReadOnly()) return f;
  std::vector<uint8_t> zeros(CAudit::kFileSize, 0);
  f = plat::OpenFile(AudPath(), plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  if (!f.IsOpen() || f.WriteAt(zeros.data(), zeros.size(), 0) != zeros.size()) {
    Global().Fatal("Cannot create file", AudPath());
  }
  return f;
}

// Slots follow the 8-byte header (count, next): slot 2 starts at 8 + 2 * 64 = 136, and slot 499
// ends at 32,008, the file size.
int64_t SlotOffset(int slot) { return 8 + int64_t(slot) * int64_t(AudSlot::kSize); }

}  // namespace

void AudSlot::Decode(const uint8_t* p) {
  duration = plat::GetI32(p, 0);
  deleted = plat::GetI32(p, 4);
  edited = plat::GetI32(p, 8);
  added = plat::GetI32(p, 12);
  user = plat::GetStr(p, 16, 21);
  computer = plat::GetStr(p, 37, 21);
  start = plat::GetI32(p, 60);
}

void AudSlot::Encode(uint8_t* p) const {
  plat::PutI32(p, 0, duration);
  plat::PutI32(p, 4, deleted);
  plat::PutI32(p, 8, edited);
  plat::PutI32(p, 12, added);
  plat::PutStr(p, 16, 21, user);
  plat::PutStr(p, 37, 21, computer);
  // The two bytes between computer (37 + 21 = 58) and start (60). Begin encodes into an
  // uninitialised buffer, so they must be set here.
  plat::PutU16(p, 58, 0);
  plat::PutI32(p, 60, start);
}

void CAudit::SetClock(std::function<time_t()> now) { Audit().clock = std::move(now); }
void CAudit::SetViewer(std::function<void(const std::vector<AudSlot>&)> viewer) {
  Audit().viewer = std::move(viewer);
}
int CAudit::CurrentSlot() { return Audit().slot; }
void CAudit::Reset() { Audit().slot = -1; }

void CAudit::Begin(const std::string& user) {
  // Comes first because it writes the old period's counters, which are zeroed further down. It
  // also leaves the slot at -1 if a return below is taken.
  End();
  plat::File f = OpenAudit(true);
  if (!f.IsOpen()) return;
  WriteSection section(SectionId::kAudit);
  if (!section) return;
  uint8_t head[8] = {};
  f.ReadAt(head, 8, 0);
  int32_t count = plat::GetI32(head, 0), next = plat::GetI32(head, 4);
  // Header values out of range fall back to 0, so next cannot lead to an offset outside the ring.
  if (count < 0 || count > kSlots) count = 0;
  if (next < 0 || next >= kSlots) next = 0;
  // count stops at 500; from then on the slot claimed at next is the oldest period, which is
  // overwritten. With next at 499, slot 499 is taken and next becomes 0.
  if (count < kSlots) ++count;
  AuditState& s = Audit();
  s.slot = next;
  s.start = Now();
  next = (next + 1) % kSlots;
  plat::PutI32(head, 0, count);
  plat::PutI32(head, 4, next);
  f.WriteAt(head, 8, 0);
  Global().vouDeleted = Global().vouEdited = Global().vouAdded = 0;
  AudSlot slot;
  slot.user = user;
  slot.computer = plat::ComputerName(20);
  slot.start = int32_t(s.start);
  uint8_t buf[AudSlot::kSize];
  slot.Encode(buf);
  f.WriteAt(buf, sizeof buf, SlotOffset(s.slot));
  SyncFile(f);
  // Closed by hand because section, declared after f, is destroyed before it: this way the file
  // closes while the section is still held.
  f.Close();
}

void CAudit::Update() {
  AuditState& s = Audit();
  if (s.slot < 0) return;
  plat::File f = OpenAudit(false);
  if (!f.IsOpen()) return;
  // Only the first 16 bytes of the slot, in AudSlot's order: duration, deleted, edited, added.
  // User, computer and start stay as Begin wrote them.
  uint8_t buf[16];
  plat::PutI32(buf, 0, int32_t(Now() - s.start));
  plat::PutI32(buf, 4, Global().vouDeleted);
  plat::PutI32(buf, 8, Global().vouEdited);
  plat::PutI32(buf, 12, Global().vouAdded);
  f.WriteAt(buf, sizeof buf, SlotOffset(s.slot));
  FlushStream(f);
}

void CAudit::End() {
  Update();
  Audit().slot = -1;
}

std::vector<AudSlot> CAudit::ReadPeriods() {
  std::vector<AudSlot> out;
  plat::File f = OpenAudit(false);
  if (!f.IsOpen()) return out;
  if (!StartRead()) return out;
  uint8_t head[8] = {};
  f.ReadAt(head, 8, 0);
  int32_t count = plat::GetI32(head, 0), next = plat::GetI32(head, 4);
  if (count < 0 || count > kSlots) count = 0;
  if (next < 0 || next >= kSlots) next = 0;
  for (int i = 0; i < count; ++i) {
    // The oldest period lies count slots behind next. With count 3 and next 3 this gives slots 0,
    // 1, 2; in a full ring with next 7 it starts at 7 and ends at 6. Adding kSlots keeps the left
    // side of % from going negative.
    int slot = (next - count + kSlots + i) % kSlots;
    uint8_t buf[AudSlot::kSize] = {};
    f.ReadAt(buf, sizeof buf, SlotOffset(slot));
    AudSlot a;
    a.Decode(buf);
    out.push_back(a);
  }
  EndRead();
  return out;
}

void CAudit::Show() {
  Update();
  std::vector<AudSlot> periods = ReadPeriods();
  // The read section has ended by now, so it is not held while the viewer runs. The list may be
  // empty.
  if (Audit().viewer) Audit().viewer(periods);
}

}  // namespace core
