// The table of write sections and the scoped section.
#include "core/store/section.h"

#include <algorithm>

#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "core/store/context.h"
#include "core/values/company_context.h"
#include "core/store/sync.h"

namespace core {
namespace {

// Every section with its name and whether it writes the company's books.
// The books are the company's data: vouchers, their marks, audit and
// reconciliation dates, numbering, masters and their openings, prices,
// custom values and voucher types, groups, definitions and formats, and
// what posting derives from them. While the company is closed to writing
// (a read-only open, a user with Read Only Access) a section that writes
// them is refused at its start, whatever door it came through.
//
// The sections that do not write the books are the open's own work and
// the login (open, open repair, login, change user), the usage audit, the
// person's own settings (saved browsers, the header save) and nothing else.
// What a closed company may still write is one list, and the file layer
// refuses everything else in its folder whatever wrote it
// (core/company/company_closed.cpp); here the store refuses first, with
// the closure's words. A write of the books that is no section of its own
// asks the same guard first (RefuseIfBooksClosed): every whole-table save
// at its CRecFile::BeginRewrite, and a record written outside any section
// (CRecFile::WriteClosed, TellBooksClosed).
struct Named {
  SectionId id;
  const char* name;
  bool books;
};

constexpr Named kSections[] = {
    {SectionId::kAccount, "account", true},
    {SectionId::kStockValue, "stock value", true},
    {SectionId::kStockLots, "stock lots", true},
    {SectionId::kAccountLock, "account lock", true},
    {SectionId::kMasterTables, "master tables", true},
    {SectionId::kChangeUser, "change user", false},
    {SectionId::kAudit, "audit trail", false},
    {SectionId::kDeleteMarked, "delete marked vouchers", true},
    {SectionId::kMarkVouchers, "mark vouchers", true},
    {SectionId::kRebuild, "rebuild", true},
    {SectionId::kLogin, "login", false},
    {SectionId::kLoginCanceled, "login canceled", false},
    {SectionId::kOpen, "open", false},
    {SectionId::kOpenRepair, "open repair", false},
    {SectionId::kCustomValues, "custom values", true},
    {SectionId::kGroupDelete, "group delete", true},
    {SectionId::kGroupAdd, "group add", true},
    {SectionId::kGroupEdit, "group edit", true},
    {SectionId::kBulkVouchers, "bulk vouchers", true},
    {SectionId::kScript, "script", true},
    {SectionId::kVoucherMarks, "voucher marks", true},
    {SectionId::kAddVoucher, "add voucher", true},
    {SectionId::kPlaceholder, "placeholder", true},
    {SectionId::kDeleteVoucher, "delete voucher", true},
    {SectionId::kModifyVoucher, "modify voucher", true},
    {SectionId::kReconsolidate, "reconsolidate", true},
    {SectionId::kSavedBrowsers, "saved browsers", false},
    {SectionId::kVoucherFormats, "voucher formats", true},
    {SectionId::kGrowBooks, "grow books", true},
    {SectionId::kSaveHeader, "save header", false},
    {SectionId::kPriceList, "price list", true},
    {SectionId::kImportRun, "import run", true},
    {SectionId::kImportCompany, "import company", true},
    {SectionId::kCashBankPage, "cash and bank page", true},
};

// A refusal of the books closed to writing: told at once when no section
// is held, else when the outermost one has ended.
void TellRefusal(int msg) {
  TellAfterSection([msg] { MsgBoxId(msg); });
}

}  // namespace

bool UndoneWhole(int id) { return id == int(SectionId::kScript); }

const char* SectionName(int id) {
  for (const Named& s : kSections)
    if (int(s.id) == id) return s.name;
  return "section";
}

bool WritesBooks(SectionId id) {
  for (const Named& s : kSections)
    if (s.id == id) return s.books;
  return true;
}

int BooksClosedRefusal() {
  if (!StoreCtx().booksRefusal) return 0;
  if (Sync().WriteDepth() == 0 && StoreCtx().networkFlag) CompanyCtx().TakeUpGuards();
  return StoreCtx().booksRefusal();
}

int RefuseIfBooksClosed() {
  const int msg = BooksClosedRefusal();
  if (msg) TellRefusal(msg);
  return msg;
}

void TellBooksClosed() {
  const int msg = StoreCtx().booksRefusal ? StoreCtx().booksRefusal() : 0;
  if (!msg) return;
  // One box for every write a held section had refused.
  static bool kept = false;
  if (kept) return;
  kept = true;
  TellAfterSection([msg] {
    kept = false;
    MsgBoxId(msg);
  });
}

namespace {

// The sections held now, outermost first (a set-aside walks them), and
// those set aside for a wait, which a set-aside inside that wait leaves be.
std::vector<WriteSection*>& HeldList() {
  static std::vector<WriteSection*> held;
  return held;
}
std::vector<WriteSection*>& AsideList() {
  static std::vector<WriteSection*> aside;
  return aside;
}

// Tells the quiet span whether every section held lets its holder set it
// aside (a handler met there is then part of that holder's work), and
// whether the outermost is a script's own batch (whose waits ask with it
// held).
void Told() {
  bool may = true;
  for (const WriteSection* s : HeldList()) may = may && s->mayAside();
  SetSpanMayAside(may);
  SetSpanIsBatch(!HeldList().empty() && HeldList().front()->id() == SectionId::kScript);
}

void Remember(WriteSection* s) {
  HeldList().push_back(s);
  Told();
}

void Remove(std::vector<WriteSection*>& list, WriteSection* s) {
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] == s) {
      list.erase(list.begin() + std::ptrdiff_t(i));
      return;
    }
}

void Forget(WriteSection* s) {
  Remove(HeldList(), s);
  Remove(AsideList(), s);
  Told();
}

}  // namespace

const std::vector<WriteSection*>& WriteSection::Held() { return HeldList(); }

WriteSection::WriteSection(SectionId id, Refused refused, Aside aside) : id_(id), aside_(aside) {
  if (Enter(refused)) Remember(this);
}

bool WriteSection::Enter(Refused refused) {
  held_ = Sync().StartCritical({}, int(id_)) != 0;
  refusal_ = 0;
  // Asked inside the section, once its start took up the header as it is
  // on disk: the user's rights as another computer may have changed them.
  if (held_ && WritesBooks(id_) && StoreCtx().booksRefusal) refusal_ = StoreCtx().booksRefusal();
  if (!refusal_) return held_;
  // Nothing was written: the section ends at once, and the refusal is told
  // once no section is held.
  held_ = false;
  Sync().EndCritical({});
  if (refused == Refused::kTell) TellRefusal(refusal_);
  return false;
}

bool WriteSection::End() {
  if (!held_) return true;
  held_ = false;
  Forget(this);
  const bool durable = Sync().EndCritical({}) != 0;
  // Nothing while an outer section still holds the lock.
  TellKept();
  return durable;
}

void WriteSection::Leave() {
  Forget(this);
  AsideList().push_back(this);
  Sync().EndCritical({});
}

bool WriteSection::IsSetAside(const WriteSection* s) {
  const std::vector<WriteSection*>& aside = AsideList();
  return std::find(aside.begin(), aside.end(), s) != aside.end();
}

void WriteSection::Drop() {
  held_ = false;
  Forget(this);
}

bool WriteSection::Reenter() {
  Forget(this);
  if (!Enter(Refused::kTell)) return false;
  Remember(this);
  return true;
}

WriteSection& SectionSlot::emplace(SectionId id, Aside aside) {
  reset();
  return section_.emplace(id, Refused::kTell, aside);
}

void SectionSlot::reset() {
  if (!section_) return;
  // Gone however its end comes out.
  struct Drop {
    std::optional<WriteSection>& section;
    ~Drop() { section.reset(); }
  } drop{section_};
  section_->End();
}

}  // namespace core
