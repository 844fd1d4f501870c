// COsPicker with CLstOsDoc and CLstOsItem.
#include "vouentry/docs/lstosdoc.h"

#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/recsort.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/vouentry.h"
#include "masters/edlstcol.h"
#include "model/accounts/acc.h"
#include "model/bills/osdoc.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/ui/keys.h"

namespace vouentry {

namespace os_picker = dlgid::os_picker;
namespace lst_os_item = dlgid::lst_os_item;

namespace {

int Dec() { return core::CompanyCtx().decimals; }
std::string DrCr(double x) { return core::Trim(core::AmtTextDrCr(x, Dec())); }


// Column numbers of each list (custom-field columns last).
enum DocCol : int { kDDate, kDNumber, kDType, kDAmount, kDRef, kDRemark, kDCustom };
// The order here must match the column definitions built in Defs, because the same number picks
// the title, the sort key and the cell text. The custom value has to stay last: Cell treats that
// number and everything above it as a custom field.
enum ItemCol : int { kIDate, kINumber, kIType, kIItem, kIPending, kITake, kIRef, kIRemark, kICustom };

std::vector<dialogs::ListColDef> Defs(bool items) {
  std::vector<dialogs::ListColDef> d;
  if (!items)
    d = {{"Date", 15}, {"Vou Number", 15}, {"Type", 20}, {"Amount", 15}, {"Reference", 15}, {"Remark", 40}};
  else
    d = {{"Date", 15},    {"Vou Number", 15}, {"Type", 10},      {"Item", 10},
         {"O.S.Qty", 10}, {"Adj. Qty", 10},   {"Reference", 10}, {"Remark", 20}};
  // These four land at columns 6 to 9 of the document list and 8 to 11 of the item list, directly
  // after the fixed ones, which is where Cell expects them.
  for (int i = 1; i <= 4; ++i) {
    dialogs::ListColDef c;
    c.title = "Custom Field " + std::to_string(i);
    c.width = 20;
    c.hiddenByDefault = true;
    c.titleFromLayout = true;
    d.push_back(c);
  }
  return d;
}

// Reads one fixed-size record by byte offset. The offsets must agree with what COsDoc writes to
// the file, and the take at 80 also with PutRow. Fields that a list lacks keep their defaults, so
// a document row has line and item -1.
OsPickRow DecodeRow(const uint8_t* p, bool items) {
  OsPickRow r;
  r.doc = plat::GetI32(p, 0);
  if (!items) {
    r.date = plat::GetI32(p, 4);
    r.number = plat::GetStr(p, 8, 26);
    r.ref = plat::GetStr(p, 34, 26);
    r.type = plat::GetI32(p, 60);
    r.amount = plat::GetF64(p, 64);
    r.remark = plat::GetStr(p, 72, 501);
  } else {
    r.line = plat::GetI32(p, 4);
    r.date = plat::GetI32(p, 8);
    r.number = plat::GetStr(p, 12, 26);
    r.ref = plat::GetStr(p, 38, 26);
    r.type = plat::GetI32(p, 64);
    r.item = plat::GetI32(p, 68);
    r.pending = plat::GetF64(p, 72);
    r.take = plat::GetF64(p, 80);
    r.remark = plat::GetStr(p, 589, 501);
  }
  return r;
}

int CompareAmt(double a, double b) { return core::AmtCompare(a, b, Dec()); }

// The check guards the table index: a type outside the table gives an empty name, in the cell as
// well as in the sort.
const char* TypeName(int type) { return model::IsVouType(type) ? model::kVouType[type].name : ""; }

// Orders two rows by a column of either list; custom-field columns give no order.
int CompareBy(bool items, int col, const OsPickRow& a, const OsPickRow& b) {
  // The two lists number their columns differently from 3 on (3 is the amount of a document but
  // the item of a line), so the list must be known before the column means anything.
  if (!items) {
    switch (col) {
      case kDDate: return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
      case kDNumber: return plat::CompareNoCase(a.number, b.number);
      case kDType: return plat::CompareNoCase(TypeName(a.type), TypeName(b.type));
      case kDAmount: return CompareAmt(a.amount, b.amount);
      case kDRef: return plat::CompareNoCase(a.ref, b.ref);
      case kDRemark: return plat::CompareNoCase(a.remark, b.remark);
      default: return 0;
    }
  }
  switch (col) {
    case kIDate: return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
    case kINumber: return plat::CompareNoCase(a.number, b.number);
    case kIType: return plat::CompareNoCase(TypeName(a.type), TypeName(b.type));
    // Items by name, the order the user reads.
    case kIItem: return plat::CompareNoCase(model::AccList().GetAccName(a.item), model::AccList().GetAccName(b.item));
    case kIPending: return CompareAmt(a.pending, b.pending);
    case kITake: return CompareAmt(a.take, b.take);
    case kIRef: return plat::CompareNoCase(a.ref, b.ref);
    case kIRemark: return plat::CompareNoCase(a.remark, b.remark);
    default: return 0;
  }
}

}  // namespace

COsPicker::COsPicker(bool items, int party, int type, int32_t mask, model::CVoucher& vou, model::CVoucher* orig,
                     ui::WindowHandle parent)
    : CRowPickDlg(items ? lst_os_item::kDialog : os_picker::kDialog, parent, items ? "DLG_LST_OSITEM.HTM" : "DLG_LST_OSDOC.HTM"),
      items_(items),
      party_(party),
      type_(type),
      mask_(mask),
      baseMask_(model::IsVouType(type) ? model::kVouType[type].baseMask : 0),
      vou_(vou),
      orig_(orig),
      defs_(Defs(items)) {}

// Reads the record from the file on each call, so a change made by PutRow shows at once. A number
// out of range or a short read gives a default row, whose doc is -1.
OsPickRow COsPicker::Row(int n) const {
  const size_t size = items_ ? model::kOsItemRowSize : model::kOsDocRowSize;
  std::vector<uint8_t> rec(size);
  if (n < 0 || n >= rows_ || file_.ReadAt(rec.data(), size, int64_t(n) * int64_t(size)) != size)
    return OsPickRow{};
  return DecodeRow(rec.data(), items_);
}

// Reads the whole record first and replaces only the eight bytes of the take, so the other fields
// go back unchanged. Document rows have no take, and for them nothing is written.
void COsPicker::PutRow(int n, const OsPickRow& r) {
  const size_t size = model::kOsItemRowSize;
  std::vector<uint8_t> rec(size);
  if (!items_ || file_.ReadAt(rec.data(), size, int64_t(n) * int64_t(size)) != size) return;
  plat::PutF64(rec.data(), 80, r.take);
  file_.WriteAt(rec.data(), size, int64_t(n) * int64_t(size));
}

// Fills the temporary file, sets the starting sort and search columns, attaches the list and only
// then calls Resort, which needs all of these to build the visible rows.
bool COsPicker::OnInitDialog() {
  file_ = core::OpenTempFile();
  model::COsDoc& docs = model::OsDoc();
  if (file_.IsOpen())
    rows_ = items_ ? docs.ListItems(file_, party_, mask_, vou_, orig_)
                   : docs.ListForParty(file_, party_, mask_, vou_, orig_);
  // With nothing pending, or no temporary file, the dialog ends as cancelled before a control is
  // attached. The derived classes test rows_ again for this case and add no handlers.
  if (rows_ <= 0) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  sortCol_ = 0;  // Date, descending
  ascending_ = false;
  quickCol_ = items_ ? int(kIRef) : int(kDRef);
  std::vector<std::string> titles;
  for (const dialogs::ListColDef& d : defs_) titles.push_back(d.title);
  InitOrderControls(titles);
  list_.Attach(*this, os_picker::List);
  list_.SetLayoutId(items_ ? type_ : type_ + 24);
  list_.LoadLayout(defs_, layout_, columns_);
  // A list entry is not a record number: quick_ holds the record number behind each entry, and Row
  // then reads that record.
  list_.SetCellText([this](int, int entry, int col) { return Cell(Row(quick_.IdOfEntry(entry)), col); });
  list_.Init(&quick_, -1, columns_);
  Resort();
  if (quick_.VisibleCount() > 0) list_.SelectRow(0);
  SetText(os_picker::Party, model::AccList().GetAccName(party_));
  // Bits of mask_ are voucher types. Either bit of a pair is enough: a mask of 0x200 has bit 9
  // alone, so Quotes is enabled and ticked while Orders is disabled and clear.
  const bool quotes = (mask_ >> 9 & 1) || (mask_ >> 10 & 1), orders = (mask_ >> 11 & 1) || (mask_ >> 12 & 1);
  Enable(os_picker::Quotes, quotes);
  SetCheck(os_picker::Quotes, quotes ? 1 : 0);
  Enable(os_picker::Orders, orders);
  SetCheck(os_picker::Orders, orders ? 1 : 0);
  WireListControls();
  OnClick(os_picker::Quotes, [this] { OnTypeBox(os_picker::Quotes, 9, 10); });
  OnClick(os_picker::Orders, [this] { OnTypeBox(os_picker::Orders, 11, 12); });
  OnClick(os_picker::Columns, [this] { OnColumns(); });
  CBaseDlg::OnInitDialog();
  SetFocus(os_picker::List);
  return false;
}

// Reads the voucher from the store for each cell asked for, so visible custom columns cost far
// more than the fixed ones. A voucher that can't be read or a field not defined for the place
// gives an empty cell.
std::string COsPicker::CustomValue(const OsPickRow& r, const std::string& name) const {
  model::CVoucher v;
  if (!model::VouList().Read(r.doc, v, model::kVpItems | model::kVpCusData)) return {};
  int place = 60 + r.type;
  const std::string* block = &v.cusData;
  if (items_) {
    // The line number comes from the list file, so it is checked against the voucher just read
    // before it indexes the items and their custom data.
    if (r.line < 0 || r.line >= v.hdr.cISplit) return {};
    // The place depends on the sign of the quantity as well as the type. For type 3 a line of -5
    // looks in 159 and a line of 5 in 135, while the document list uses 63.
    place = (core::AmtLt(v.items[size_t(r.line)].qty, 0, 4) ? 156 : 132) + r.type;
    block = &v.itemCusData[size_t(r.line)];
  }
  int index = -1;
  if (!model::CusData().FindField(place, name, index) || index < 0) return {};
  return model::CCusData::ValueOf(*block, index);
}

std::string COsPicker::Cell(const OsPickRow& r, int col) const {
  const int custom = items_ ? int(kICustom) : int(kDCustom);
  if (col >= custom) {
    const size_t c = size_t(col);
    // The title in the layout doubles as the name by which the custom field is looked up.
    return c < layout_.size() ? CustomValue(r, layout_[c].title) : std::string();
  }
  if (col == 0) return core::DateText(r.date);
  if (col == 1) return r.number;
  if (col == 2) return TypeName(r.type);
  if (!items_) {
    if (col == kDAmount) return DrCr(r.amount);
    return col == kDRef ? r.ref : r.remark;
  }
  switch (col) {
    case kIItem: return model::AccList().GetAccName(r.item);
    case kIPending: return DrCr(r.pending);
    case kITake: return DrCr(r.take);
    case kIRef: return r.ref;
    default: return r.remark;
  }
}

// Sorts the file itself, so record numbers change and quick_ must be rebuilt from the new order.
// Anything that alters the sort, the mask or the search column has to come through here to show.
void COsPicker::Resort() {
  const int col = sortCol_;
  const bool items = items_;
  SortRows(items ? model::kOsItemRowSize : model::kOsDocRowSize, [col, items](const uint8_t* a, const uint8_t* b) {
    return CompareBy(items, col, DecodeRow(a, items), DecodeRow(b, items));
  });
  quick_.Free();
  quick_.Alloc(rows_);
  for (int n = 0; n < rows_; ++n) {
    const OsPickRow r = Row(n);
    // Hidden rows stay in the file and are only left out of quick_, so ticking a box again brings
    // them back with their takes. The type is checked first because it is used as a shift count.
    if (!model::IsVouType(r.type) || !((mask_ >> r.type) & 1)) continue;
    std::string text;
    // Column 2 is the type in both lists. A custom column leaves the search text empty, yet the
    // row is still added and shown.
    if (quickCol_ == 2) text = TypeName(r.type);
    else if (items_ && (quickCol_ == kIPending || quickCol_ == kITake)) text = Cell(r, quickCol_);
    else if (items_ && quickCol_ == kIItem) text = model::AccList().GetAccName(r.item);
    else if (!items_ && quickCol_ == kDAmount) text = DrCr(r.amount);
    else if (quickCol_ < (items_ ? int(kICustom) : int(kDCustom))) text = Cell(r, quickCol_);
    quick_.Add(text, n);
  }
  ShowRows();
  SetFocus(os_picker::List);
}

void COsPicker::OnTypeBox(int box, int bitA, int bitB) {
  // The base mask of the voucher type limits what a box can switch: for bits 9 and 10 (0x600) and
  // a base mask holding only 0x200, the box changes bit 9 alone.
  const int32_t bits = ((1 << bitA) | (1 << bitB)) & baseMask_;
  mask_ = GetCheck(box) ? (mask_ | bits) : (mask_ & ~bits);
  Resort();
}

void COsPicker::OnColumns() {
  // The column dialog edits a copy, so cancelling leaves the current layout as it was.
  std::vector<dialogs::ListColLayout> edited = layout_;
  masters::CEdLstCol dlg(defs_, edited, items_ ? 0x100000u : 0x40000u, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  layout_ = edited;
  SaveLayout();
  list_.Init(&quick_, -1, columns_);
  Resort();
}

void COsPicker::SaveLayout() { list_.SaveLayout(defs_, layout_, columns_); }

// ---- Outstanding Documents

CLstOsDoc::CLstOsDoc(int party, int type, int32_t mask, model::CVoucher& vou, model::CVoucher* orig,
                     ui::WindowHandle parent)
    : COsPicker(false, party, type, mask, vou, orig, parent) {}

bool CLstOsDoc::OnInitDialog() {
  const bool r = COsPicker::OnInitDialog();
  if (rows_ <= 0) return r;
  // Ends with the button's own code, which tells the caller to open the other picker. picked_
  // stays unset, but the column layout is kept.
  OnClick(kShowItems, [this] {
    SaveLayout();
    EndDialog(kShowItems);
  });
  On(os_picker::List, ui::kDblClick, [this] { OnOK(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk || FocusId() == os_picker::List) OnOK();
    else NextDlgCtrl();
  });
  return r;
}

void CLstOsDoc::OnOK() {
  const int n = SelectedRecord();
  // Without a selected row the dialog stays open.
  if (n < 0) return;
  picked_ = Row(n).doc;
  SaveLayout();
  EndDialog(ui::kIdOk);
}

// ---- Outstanding Items

CLstOsItem::CLstOsItem(int party, int type, int32_t mask, model::CVoucher& vou, model::CVoucher* orig,
                       ui::WindowHandle parent)
    : COsPicker(true, party, type, mask, vou, orig, parent) {}

bool CLstOsItem::OnInitDialog() {
  const bool r = COsPicker::OnInitDialog();
  if (rows_ <= 0) return r;
  OnClick(kShowVouchers, [this] {
    SaveLayout();
    EndDialog(kShowVouchers);
  });
  OnClick(lst_os_item::EditQty, [this] { OnEditQty(); });
  On(os_picker::List, ui::kDblClick, [this] { OnEditQty(); });
  // Unlike in the document list, the key on a list row asks for a quantity and does not close the
  // dialog; Ctrl or focus on OK closes it.
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else if (FocusId() == os_picker::List) OnEditQty();
    else NextDlgCtrl();
  });
  return r;
}

bool CLstOsItem::OnListChar(int ch) {
  // A digit typed on the list opens the prompt and is handed on as its first key, so the user can
  // type quantities straight away.
  if (ch >= '0' && ch <= '9') {
    OnEditQty(ch);
    return true;
  }
  return COsPicker::OnListChar(ch);
}

void CLstOsItem::OnEditQty(int firstKey) {
  const int n = SelectedRecord();
  if (n < 0) return;
  OsPickRow r = Row(n);
  // Proposes the quantity taken earlier or, if there is none, all that is pending. The prompt
  // works with magnitudes.
  double proposal = std::fabs(core::AmtEq(r.take, 0, 4) ? r.pending : r.take);
  double entered = 0;
  for (;;) {
    entered = proposal;
    if (!dialogs::AskAmount("Enter Amount", entered, false, Dec(), firstKey)) return;
    entered = std::fabs(entered);
    // The take gets the sign of the pending quantity: with -10 pending, an entry of 4 is stored as
    // -4.
    if (core::AmtLt(r.pending, 0, 4)) entered = -entered;
    // Compared without signs, so with -10 pending an entry of 12 is refused and proposed again for
    // correction. Zero passes and clears the take.
    if (!core::AmtGt(std::fabs(entered), std::fabs(r.pending), Dec())) break;
    core::MsgBoxIdWarn(1373);
    proposal = std::fabs(entered);
    // The typed digit belongs to the first prompt only; kept, it would be passed to the repeated
    // one too.
    firstKey = 0;
  }
  r.take = entered;
  PutRow(n, r);
  ReloadToNextRow();
}

void CLstOsItem::OnOK() {
  if (SelectedRecord() < 0) return;
  picked_.clear();
  // Goes through the file, not the visible entries, so takes on rows hidden by the type boxes are
  // returned too. If no line has a take, the dialog still ends with OK and an empty list.
  for (int n = 0; n < rows_; ++n) {
    const OsPickRow r = Row(n);
    if (!core::AmtEq(r.take, 0, 4)) picked_.push_back({r.doc, r.line, r.take});
  }
  SaveLayout();
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
