// Write sections as scoped objects, named from one table. The number of a
// section is what the "sync" file records while it is held, so a stopped
// writer's crash report names it ("id [23 add voucher]").
//
// Every section is quiet (core/host/quiet.h): every other computer's write
// waits on it, so nothing that waits on a person and no script handler runs
// while it is held. Refusals found inside are kept as values and told by
// the caller once the section is gone; a question is asked before the
// section begins, or the section is set aside for it (core/store/aside.h).
#pragma once

#include <optional>
#include <vector>

namespace core {

enum class SectionId : int {
  kAccount = 1,
  kStockValue = 2,
  kStockLots = 3,
  kAccountLock = 4,
  kMasterTables = 5,
  kChangeUser = 6,
  kAudit = 7,
  kDeleteMarked = 8,
  kMarkVouchers = 9,
  kRebuild = 10,
  kLogin = 11,
  kLoginCanceled = 12,
  kOpen = 13,
  kOpenRepair = 14,
  kCustomValues = 15,
  kGroupDelete = 16,
  kGroupAdd = 17,
  kGroupEdit = 18,
  kBulkVouchers = 19,
  kScript = 20,
  kVoucherMarks = 21,
  // 22 was a voucher's write nested in its add; it is written in the add's own.
  kAddVoucher = 23,
  kPlaceholder = 24,
  kDeleteVoucher = 25,
  kModifyVoucher = 26,
  kReconsolidate = 27,
  kSavedBrowsers = 28,
  kVoucherFormats = 29,
  kGrowBooks = 30,
  kSaveHeader = 31,
  kPriceList = 32,
  kImportRun = 33,
  kImportCompany = 34,
  kCashBankPage = 35,
};

// The name of section `id` ("add voucher"); "section" for a number outside
// the table (a record written by another build).
const char* SectionName(int id);

// Whether section `id` writes the company's books (the table in
// section.cpp says which do not). Such a section is refused at its start
// while the company is closed to writing: a read-only open, a user with
// Read Only Access (StoreContext::booksRefusal).
bool WritesBooks(SectionId id);

// Whether the undo of section `id`, when outermost, keeps all it replaced
// whatever its size (core/store/undo.h): a script's section, which holds a
// script's own batch that the person may stop after any length of work and
// which is then rolled back whole.
bool UndoneWhole(int id);

// The same guard for a write of the books that is no section of its own (a
// whole-table save, a company-wide pass under exclusive use), asked before
// its first write: 0 when the books may be written, else the refusal
// (57726, 57727), told as a refused section's is. Outside any section the
// rights are first taken up from the disk, as a section's start takes them.
int RefuseIfBooksClosed();
// The same judgement, taken up the same way, told to nobody: for a door
// that tells it its own way (a script tells it once per run).
int BooksClosedRefusal();

// A write of the books that reached the store in a company closed to
// writing with no refused section before it (a record written outside any
// section): the closure's words (57726, 57727), told once when the
// outermost section ends, at once outside one. Nothing while the company
// is still opening (it has no closure yet to name).
void TellBooksClosed();

// What a section refused at its start does with the refusal: tells it (at
// once when no section is held, else when the outermost one ends), or
// leaves it to the caller (refusal()), who keeps it for later.
enum class Refused : bool { kTell = false, kKeep = true };

// Whether the holder of a section lets it be set aside for a wait on the
// person or a script handler (core::SetAside, core/store/aside.h): its
// work goes on once the section is had again, and asks held() before each
// write, since it may not be had again.
enum class Aside : bool { kNever = false, kMay = true };

// Enters write section `id` (StartCritical); its end (EndCritical) runs on
// every return. Test `held()` (or the object) before writing: a section
// that could not be had holds nothing, and has been told already unless
// the caller keeps its refusal.
//
// The end of the outermost section tells what was kept while it held the
// lock (core::TellKept). A box that throws there (a host that stops the
// work so) is dropped, the rest are told, and its exception comes out of
// End() or the end of the scope, unless another one is already on its way.
class WriteSection {
 public:
  explicit WriteSection(SectionId id, Refused refused = Refused::kTell, Aside aside = Aside::kNever);
  ~WriteSection() noexcept(false) { End(); }
  WriteSection(const WriteSection&) = delete;
  WriteSection& operator=(const WriteSection&) = delete;

  bool held() const { return held_; }
  explicit operator bool() const { return held_; }
  // The message that refused the section at its start because the books
  // are closed to writing (57726 a read-only open, 57727 a user with Read
  // Only Access); 0 when it was not refused so.
  int refusal() const { return refusal_; }
  // Ends the section early (the commit point of an outermost one); a second
  // call does nothing. False when the commit could not be made durable.
  bool End();

  // The sections this program holds, outermost first.
  static const std::vector<WriteSection*>& Held();
  bool mayAside() const { return aside_ == Aside::kMay; }
  SectionId id() const { return id_; }

 private:
  friend class SetAside;
  // For SetAside: ends the section, which stays the holder's; enters it
  // again (false when it could not be had: held() is false from then on).
  void Leave();
  bool Reenter();
  // No longer held, without an end (one outside it was not had again).
  void Drop();
  // Whether `s` is set aside now (not ended or gone meanwhile).
  static bool IsSetAside(const WriteSection* s);
  // Enters the section and asks the guard of the books; false when not had.
  bool Enter(Refused refused);

  SectionId id_;
  Aside aside_;
  bool held_ = false;
  int refusal_ = 0;
};

// A section a callee may end and enter again under another id (the open's
// section, which the login leaves for its dialog): reset() ends it,
// emplace() enters one.
class SectionSlot {
 public:
  SectionSlot() = default;
  ~SectionSlot() noexcept(false) { reset(); }
  SectionSlot(const SectionSlot&) = delete;
  SectionSlot& operator=(const SectionSlot&) = delete;

  // Ends the section held (if any), then enters `id`.
  WriteSection& emplace(SectionId id, Aside aside = Aside::kNever);
  void reset();
  bool has_value() const { return section_.has_value(); }
  explicit operator bool() const { return section_.has_value(); }
  WriteSection& operator*() { return *section_; }
  WriteSection* operator->() { return &*section_; }

 private:
  std::optional<WriteSection> section_;
};

}  // namespace core
