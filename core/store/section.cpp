// The table of write sections and the scoped section.
#include "core/store/section.h"

#include "core/host/quiet.h"
#include "core/store/sync.h"

namespace core {
namespace {

struct Named {
  SectionId id;
  const char* name;
};

constexpr Named kSections[] = {
    {SectionId::kAccount, "account"},
    {SectionId::kStockValue, "stock value"},
    {SectionId::kStockLots, "stock lots"},
    {SectionId::kAccountLock, "account lock"},
    {SectionId::kMasterTables, "master tables"},
    {SectionId::kChangeUser, "change user"},
    {SectionId::kAudit, "audit trail"},
    {SectionId::kDeleteMarked, "delete marked vouchers"},
    {SectionId::kMarkVouchers, "mark vouchers"},
    {SectionId::kRebuild, "rebuild"},
    {SectionId::kLogin, "login"},
    {SectionId::kLoginCanceled, "login canceled"},
    {SectionId::kOpen, "open"},
    {SectionId::kOpenRepair, "open repair"},
    {SectionId::kCustomValues, "custom values"},
    {SectionId::kGroupDelete, "group delete"},
    {SectionId::kGroupAdd, "group add"},
    {SectionId::kGroupEdit, "group edit"},
    {SectionId::kBulkVouchers, "bulk vouchers"},
    {SectionId::kScript, "script"},
    {SectionId::kVoucherMarks, "voucher marks"},
    {SectionId::kAddVoucher, "add voucher"},
    {SectionId::kPlaceholder, "placeholder"},
    {SectionId::kDeleteVoucher, "delete voucher"},
    {SectionId::kModifyVoucher, "modify voucher"},
    {SectionId::kReconsolidate, "reconsolidate"},
    {SectionId::kSavedBrowsers, "saved browsers"},
    {SectionId::kVoucherFormats, "voucher formats"},
    {SectionId::kGrowBooks, "grow books"},
    {SectionId::kSaveHeader, "save header"},
    {SectionId::kPriceList, "price list"},
    {SectionId::kImportRun, "import run"},
    {SectionId::kImportCompany, "import company"},
    {SectionId::kCashBankPage, "cash and bank page"},
};

}  // namespace

const char* SectionName(int id) {
  for (const Named& s : kSections)
    if (int(s.id) == id) return s.name;
  return "section";
}

WriteSection::WriteSection(SectionId id) { held_ = Sync().StartCritical({}, int(id)) != 0; }

bool WriteSection::End() {
  if (!held_) return true;
  held_ = false;
  const bool durable = Sync().EndCritical({}) != 0;
  // Nothing while an outer section still holds the lock.
  TellKept();
  return durable;
}

WriteSection& SectionSlot::emplace(SectionId id) {
  reset();
  return section_.emplace(id);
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
