// The company block of text command files: the header fields that make a
// new company, written from the open company and read into a new one.
// No password hash leaves the company; one read from an older file is kept
// as the legacy word that the login checks and upgrades.
#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/host.h"
#include "exchange/txtblocks.h"

namespace exchange {

namespace {
// Carries a company's header between the open company and a text command block. On import a fresh
// header takes the block's values, passes the range checks and is used to create and then open the
// new company; a block without its end creates nothing. On export the open header is copied into
// locals and written as one block. Month offsets are split by a division that rounds down below
// zero too: -1 gives -1 and -13 gives -2, where plain division gives 0 and -1.
int32_t FloorDiv12(int32_t v) { return v >= 0 ? v / 12 : -((-v + 11) / 12); }
}  // namespace

int ImportCompanyTxt(CTxtCmd& r) {
  core::GetHost().ProgressPush("Importing company data ...");
  core::CompHdr h;
  core::InitCompHdr(h);
  core::UserRec& admin = h.users[0];
  admin.maskA = core::kRightAdmin;
  admin.maskB = 0;
  admin.pwHash = 0;
  // These locals and the slabs start from the values InitCompHdr left, so a key missing from the
  // block keeps its default. They go back into h after the range checks.
  int32_t year = h.bookStart, month = h.firstMonth, slabCount = h.osbSlabCount, lock = 0, pw = 0;
  int32_t slabs[core::CompHdr::kMaxSlabs] = {};
  for (int i = 0; i < core::CompHdr::kMaxSlabs; ++i) slabs[i] = h.osbSlab[size_t(i)];
  int32_t ignoredDate = -1;
  uint32_t inv = 0;
  int32_t k;
  for (;;) {
    k = TxtCmdRead(r, tk::CompBeg, tk::CompEnd,
                   {{tk::Name, h.name, 49}, {tk::Addr1, h.addr1, 49}, {tk::Addr2, h.addr2, 49},
                    {tk::Addr3, h.addr3, 49}, {tk::Addr4, h.addr4, 49}, {tk::CurncyHi, h.currHigh, 15},
                    {tk::CurncyLo, h.currLow, 15}, {tk::FirstYear, year}, {tk::FirstMon, month},
                    {tk::Digits, h.digits}, {tk::HasInv, h.isInv}, {tk::UseCostCenters, h.isCost},
                    {tk::UseBillByBill, h.useBills}, {tk::FBatch, h.isBatch}, {tk::ShowNote, h.showNote},
                    {tk::Note, h.note, core::CompHdr::kNoteSize - 1}, {tk::CountOsbSlabs, slabCount},
                    {tk::OsbSlabs, slabs, size_t(core::CompHdr::kMaxSlabs)}, {tk::Lockdateint, lock},
                    {tk::Modid, h.compType}, {tk::Adminpw, pw}, {tk::IsInv}, {tk::Lockdate, ignoredDate}});
    if (k == 0 || k == tk::CompEnd) break;
    if (k == tk::IsInv) inv = 1;
  }
  core::GetHost().ProgressPop();
  if (k != tk::CompEnd) return 0;
  // Applied after the loop, so a HasInv of 0 read later in the block cannot undo a bare IsInv.
  if (inv) h.isInv = 1;
  if (year < 1900 || year > 2999) r.Fail("First year out of range");
  if (month < 0 || month > 11) r.Fail("First month out of range");
  if (slabCount < 0 || slabCount > core::CompHdr::kMaxSlabs) r.Fail("Bill slab count out of range");
  if (h.digits < 0 || h.digits > 4) r.Fail("Decimal digits out of range");
  h.bookStart = year;
  h.firstMonth = month;
  h.osbSlabCount = slabCount;
  for (int i = 0; i < core::CompHdr::kMaxSlabs; ++i) h.osbSlab[size_t(i)] = slabs[i];
  h.lockDate = 0;  // the file's lock takes effect once its vouchers are in
  admin.pwHash = pw;
  if (!core::Company().Create(h)) r.Fail("The company could not be created");
  if (!core::Company().Open(h.folder, {.backupClosed = true, .addInternal = true})) r.Fail("The new company could not be opened");
  // Handed over once the company is open, since the header was created with no lock.
  r.pendingLock = lock;
  return 1;
}

void ExportCompanyTxt(CTxtCmd& w, FILE* f, int kind) {
  const core::CompHdr& h = core::Company().hdr;
  int32_t year = h.bookStart;
  // A book start of 2020 with first month 3 gives 2021; with first month 14 it gives 2020 + 1 + 1
  // = 2022.
  if (kind == kExpNextYear) year = h.bookStart + FloorDiv12(h.firstMonth) + 1;
  // Brings the month into the 0-11 that the import accepts: 14 becomes 2, -1 becomes 11.
  int32_t month = h.firstMonth - FloorDiv12(h.firstMonth) * 12;
  int32_t slabs[core::CompHdr::kMaxSlabs];
  for (int i = 0; i < core::CompHdr::kMaxSlabs; ++i) slabs[i] = h.osbSlab[size_t(i)];
  // The count is also the length of the slab list below, where a negative value would turn into a
  // huge size_t.
  int32_t slabCount = std::clamp(h.osbSlabCount, 0, core::CompHdr::kMaxSlabs);
  std::string name = h.name, a1 = h.addr1, a2 = h.addr2, a3 = h.addr3, a4 = h.addr4, hi = h.currHigh,
              lo = h.currLow, note = h.note;
  int32_t digits = h.digits, inv = h.isInv, cost = h.isCost, bills = h.useBills, batch = h.isBatch,
          showNote = h.showNote, lock = h.lockDate, type = h.compType;
  // Ending with ListEnd leaves the block open for the IsInv command; PutEnd closes it.
  TxtCmdWrite(w, f, tk::CompBeg, tk::ListEnd,
              {{tk::Name, name, 49}, {tk::Addr1, a1, 49}, {tk::Addr2, a2, 49}, {tk::Addr3, a3, 49},
               {tk::Addr4, a4, 49}, {tk::CurncyHi, hi, 15}, {tk::CurncyLo, lo, 15}, {tk::FirstYear, year},
               {tk::FirstMon, month}, {tk::Digits, digits}, {tk::HasInv, inv}, {tk::UseCostCenters, cost},
               {tk::UseBillByBill, bills}, {tk::FBatch, batch}, {tk::ShowNote, showNote},
               {tk::Note, note, core::CompHdr::kNoteSize - 1}, {tk::CountOsbSlabs, slabCount},
               {tk::OsbSlabs, slabs, size_t(slabCount)}, {tk::Lockdateint, lock}, {tk::Modid, type}});
  if (inv) w.PutCmd(f, tk::IsInv);
  w.PutEnd(f, tk::CompEnd);
}

}  // namespace exchange
