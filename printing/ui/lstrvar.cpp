// Insert Variable: categories offered by the caller's flags, the options a
// variable takes shown for it alone, and the field text rebuilt on each change.
#include "printing/ui/lstrvar.h"

#include <cctype>
#include <iterator>
#include <vector>

#include "ids/dialogs/printing.h"
#include "model/custom/cusdata.h"
#include "printing/ui/rvar_catalog.h"

namespace printing {

namespace lst_r_var = dlgid::lst_r_var;

namespace {

// Choices flow one way: a new category refills the variable list, the chosen variable decides
// which option controls show, and Rebuild then composes the field text from the controls' current
// state. List rows carry catalogue indexes as item data, because a category left out by the flags
// makes row numbers and catalogue indexes differ. OnCategory ends in OnVariable, which ends in
// Rebuild, so a change higher up refreshes the steps below it. InsertVariable runs the dialog and
// hands the text out on OK.
constexpr int kMaxEntry = 500, kMaxCusName = 49;

// The entry number typed: 1 to 500, otherwise -1 (empty, out of range, letters).
int EntryNumber(const std::string& text) {
  // Three characters at most keep n below 1000, so the sum cannot overflow; "007" gives 7, but
  // "0500" is refused for its length.
  if (text.empty() || text.size() > 3) return -1;
  int n = 0;
  for (char c : text) {
    // The cast matters: isdigit is undefined for a negative char other than EOF, which an accented
    // letter can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= kMaxEntry ? n : -1;
}

// Paired by index with kAmountIds: Rebuild finds the checked button there and takes the text here,
// so both arrays must keep the same order and length.
const char* const kAmountFormats[] = {"", "fmt=u", "fmt=q", "fmt=w", "fmt=dr", "fmt=cr"};
constexpr int kAmountIds[] = {dlgid::lst_r_var::WithCrDr, dlgid::lst_r_var::WithoutCrDr, dlgid::lst_r_var::Minus,
                              dlgid::lst_r_var::Words,    dlgid::lst_r_var::OnlyDr,      dlgid::lst_r_var::OnlyCr};

}  // namespace

CLstRVar::CLstRVar(int flags, ui::WindowHandle parent)
    : CBaseDlg(lst_r_var::kDialog, parent, "DLG_LST_RVAR.HTM"), flags_(flags) {}

bool CLstRVar::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const auto cats = RVarCategories();
  for (size_t i = 0; i < cats.size(); ++i) {
    const RVarCategory& c = cats[i];
    // With kVoucher all categories are offered; with kParty alone, the party ones and those that
    // need no voucher; with neither, a party category is left out as well.
    const bool offered = c.party ? (flags_ & (kParty | kVoucher)) != 0 : !c.needsVoucher || (flags_ & kVoucher);
    // The item data holds the catalogue index, which Category() reads back.
    if (offered) SetItemData(lst_r_var::Categories, AddString(lst_r_var::Categories, c.name), int64_t(i));
  }
  SetLimit(lst_r_var::Entry, 3);
  SetLimit(lst_r_var::CusName, kMaxCusName);
  CheckRadio(lst_r_var::WithCrDr, lst_r_var::OnlyCr, lst_r_var::WithCrDr);
  CheckRadio(lst_r_var::Currency, lst_r_var::Digits4, lst_r_var::Currency);
  On(lst_r_var::Categories, ui::kSelChange, [this] { OnCategory(); });
  On(lst_r_var::Variables, ui::kSelChange, [this] { OnVariable(); });
  On(lst_r_var::Entry, ui::kEnChange, [this] { Rebuild(); });
  On(lst_r_var::CusName, ui::kEnChange, [this] { Rebuild(); });
  OnClick(lst_r_var::CusSelect, [this] { OnSelectCustomField(); });
  for (int id : kAmountIds) OnClick(id, [this] { Rebuild(); });
  // Relies on the ids from Currency to Digits4 being consecutive, as do the loop in OnVariable and
  // the radio calls.
  for (int id = lst_r_var::Currency; id <= lst_r_var::Digits4; ++id) OnClick(id, [this] { Rebuild(); });
  if (GetCount(lst_r_var::Categories) > 0) SetCurSel(lst_r_var::Categories, 0);
  // Called directly so that the lists, options and text are set up before the user's first click,
  // even when no category was offered.
  OnCategory();
  return true;
}

int CLstRVar::Category() const {
  const int sel = GetCurSel(lst_r_var::Categories);
  return sel < 0 ? -1 : int(GetItemData(lst_r_var::Categories, sel));
}

// A result of 0 or more implies a valid category too, so callers test the entry alone before
// indexing the catalogue with both.
int CLstRVar::Entry() const {
  const int sel = GetCurSel(lst_r_var::Variables);
  return sel < 0 || Category() < 0 ? -1 : int(GetItemData(lst_r_var::Variables, sel));
}

void CLstRVar::OnCategory() {
  ResetContent(lst_r_var::Variables);
  const int cat = Category();
  // Hidden first and shown again below only if the category takes an entry number and the flags
  // allow it.
  Show(lst_r_var::EntryLabel, false);
  Show(lst_r_var::Entry, false);
  if (cat >= 0) {
    const RVarCategory& c = RVarCategories()[size_t(cat)];
    for (size_t i = 0; i < c.entries.size(); ++i) SetItemData(lst_r_var::Variables, AddString(lst_r_var::Variables, c.entries[i].shown), int64_t(i));
    if (GetCount(lst_r_var::Variables) > 0) SetCurSel(lst_r_var::Variables, 0);
    const char* label = nullptr;
    // The item number takes precedence when a category has both kinds; with kNoItemEntry set, such
    // a category falls through to the account number. Rebuild repeats this choice for its key, so
    // change the two together.
    if (c.itemEntry && !(flags_ & kNoItemEntry)) {
      label = "Item Entry Number : ";
    } else if (c.accountEntry && !(flags_ & kNoAccEntry)) {
      label = "Account Entry Number : ";
    }
    if (label) {
      SetText(lst_r_var::EntryLabel, label);
      Show(lst_r_var::EntryLabel, true);
      Show(lst_r_var::Entry, true);
    }
  }
  OnVariable();
}

void CLstRVar::OnVariable() {
  const int cat = Category(), entry = Entry();
  // Without a chosen variable e stays null, which hides all the option controls.
  const RVarEntry* e = entry < 0 ? nullptr : &RVarCategories()[size_t(cat)].entries[size_t(entry)];
  const bool amount = e && e->amount, custom = e && e->cusKinds != 0;
  for (int id : {lst_r_var::AmountGroup, lst_r_var::WithCrDr, lst_r_var::WithoutCrDr, lst_r_var::Minus, lst_r_var::Words, lst_r_var::OnlyDr, lst_r_var::OnlyCr, lst_r_var::DigitsGroup})
    Show(id, amount);
  for (int id = lst_r_var::Currency; id <= lst_r_var::Digits4; ++id) Show(id, amount);
  Enable(lst_r_var::UnitDigits, e && e->unitDigits);
  for (int id : {lst_r_var::CusLabel, lst_r_var::CusName, lst_r_var::CusSelect}) Show(id, custom);
  Rebuild();
}

// Options come first and the name last, joined by "|". For an item category with entry 12,
// WithoutCrDr checked and the digits button two ids above Digits0, the text is
// {iei=12|fmt=u|dig=2|name}.
void CLstRVar::Rebuild() {
  const int cat = Category(), entry = Entry();
  if (entry < 0) {
    field_ = "Error";
    SetText(lst_r_var::Field, field_);
    return;
  }
  const RVarCategory& c = RVarCategories()[size_t(cat)];
  const RVarEntry& e = c.entries[size_t(entry)];
  std::vector<std::string> parts;
  const char* entryKey = c.itemEntry && !(flags_ & kNoItemEntry)        ? "iei="
                         : c.accountEntry && !(flags_ & kNoAccEntry) ? "aei="
                                                                       : nullptr;
  if (entryKey) {
    const int n = EntryNumber(GetText(lst_r_var::Entry));
    parts.push_back(entryKey + (n < 0 ? std::string("??") : std::to_string(n)));
  }
  if (e.amount) {
    const int fmt = GetCheckedRadio(lst_r_var::WithCrDr, lst_r_var::OnlyCr);
    // A format with no text adds no part, so no stray separator appears.
    for (size_t i = 0; i < std::size(kAmountIds); ++i)
      if (kAmountIds[i] == fmt && *kAmountFormats[i]) parts.push_back(kAmountFormats[i]);
    const int dig = GetCheckedRadio(lst_r_var::Currency, lst_r_var::Digits4);
    if (dig == lst_r_var::UnitDigits) parts.push_back("dig=u");
    // The digit count is the distance from Digits0, so those ids must stay in ascending order
    // without gaps.
    if (dig >= lst_r_var::Digits0 && dig <= lst_r_var::Digits4) parts.push_back("dig=" + std::to_string(dig - lst_r_var::Digits0));
  }
  if (e.cusKinds) {
    std::string name = GetText(lst_r_var::CusName).substr(0, kMaxCusName);
    parts.push_back("cusfld=" + (name.empty() ? std::string("???") : name));
  }
  parts.push_back(e.name);
  field_ = "{";
  for (size_t i = 0; i < parts.size(); ++i) field_ += (i ? "|" : "") + parts[i];
  field_ += "}";
  SetText(lst_r_var::Field, field_);
}

void CLstRVar::OnSelectCustomField() {
  const int cat = Category(), entry = Entry();
  if (entry < 0) return;
  const uint32_t kinds = RVarCategories()[size_t(cat)].entries[size_t(entry)].cusKinds;
  std::string name;
  // Any result other than 1 leaves the typed name as it was.
  if (!kinds || model::CusData().SelectField(kinds, name) != 1) return;
  SetText(lst_r_var::CusName, name.substr(0, kMaxCusName));
  Rebuild();
}

void CLstRVar::OnOK() {
  Rebuild();
  // With no variable chosen the dialog stays open showing "Error", so that word is never returned
  // as a field.
  if (Entry() < 0) return;
  EndDialog(ui::kIdOk);
}

bool InsertVariable(int flags, std::string& text, ui::WindowHandle parent) {
  CLstRVar dlg(flags, parent);
  // Any close other than OK leaves the caller's text untouched.
  if (dlg.DoModal() != ui::kIdOk) return false;
  text = dlg.Field();
  return true;
}

}  // namespace printing
