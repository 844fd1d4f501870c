// CCcViewVou: one counter sale of the history at a time, with navigation
// and reprinting.
#include <algorithm>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/voulist.h"
#include "vouentry/counter/cchist.h"

namespace vouentry {

namespace cc_view_vou = dlgid::cc_view_vou;

namespace {

std::string Trimmed(const char* text) { return core::Trim(std::string(text)); }
}  // namespace

// Both `ids` and `buffer` are kept as references, so the caller's list and voucher must outlive
// the dialog. `start` is taken as given here and brought into range in OnInitDialog.
CCcViewVou::CCcViewVou(const std::vector<int32_t>& ids, int start, model::CVoucher& buffer, ui::WindowHandle parent)
    : CBaseDlg(cc_view_vou::kDialog, parent, "DLG_CCVIEWVOU.HTM", {.arrowList = &m_list}),
      m_ids(ids), m_pos(start), m_vou(buffer) {}

bool CCcViewVou::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_list.Attach(*this, cc_view_vou::List);
  m_list.SetCellText([this](int row, int, int col) { return Cell(row, col); });
  m_list.Init(nullptr, -1,
              {{"Item", 35, false}, {"Quantity", 15, true}, {"Unit", 15, false}, {"Rate", 15, true},
               {"Amount", 20, true}});
  const int n = int(m_ids.size());
  // An empty list is handled apart because std::clamp needs its upper bound not below its lower
  // one, and n - 1 would be -1. With 5 sales a start of 9 becomes 4.
  m_pos = n ? std::clamp(m_pos, 0, n - 1) : 0;
  ShowVoucher();
  OnClick(cc_view_vou::First, [this] { MoveTo(0); });
  // With no sales this passes -1, which MoveTo turns away.
  OnClick(cc_view_vou::Last, [this] { MoveTo(int(m_ids.size()) - 1); });
  OnClick(cc_view_vou::Prev, [this] {
    if (m_pos > 0) MoveTo(m_pos - 1);
  });
  OnClick(cc_view_vou::Next, [this] {
    if (m_pos < int(m_ids.size()) - 1) MoveTo(m_pos + 1);
  });
  OnClick(cc_view_vou::TenBack, [this] {
    // A jump that would pass the start stops at the first sale: from position 23 it goes to 13,
    // from 7 to 0. At position 0 the guard saves reading the same voucher again.
    if (m_pos > 0) MoveTo(std::max(0, m_pos - 10));
  });
  OnClick(cc_view_vou::TenOn, [this] {
    if (m_pos < int(m_ids.size()) - 1) MoveTo(std::min(int(m_ids.size()) - 1, m_pos + 10));
  });
  OnClick(cc_view_vou::Print, [this] {
    // With an empty list m_pos is 0 but there is no id to index, hence the upper bound test.
    if (m_pos >= 0 && m_pos < int(m_ids.size())) PrintCounterSale(m_ids[size_t(m_pos)]);
  });
  OnClick(dialogs::kNextFieldId, [this] { OnOK(); });
  return true;
}

void CCcViewVou::MoveTo(int pos) {
  if (pos < 0 || pos >= int(m_ids.size())) return;
  m_pos = pos;
  ShowVoucher();
}

// Refills the one shared buffer for m_pos. m_read tells whether the buffer holds the parts of a
// successful read; they have to be freed before InitVoucher starts the buffer afresh, and the flag
// is then set anew by the read.
void CCcViewVou::ShowVoucher() {
  if (m_read) model::CVouList::FreeParts(m_vou);
  model::CVouList::InitVoucher(m_vou);
  // The position test comes first so that an empty list never reaches the indexing.
  m_read = m_pos < int(m_ids.size()) && model::VouList().Read(m_ids[size_t(m_pos)], m_vou, model::kVpAll);
  if (m_read) {
    SetText(cc_view_vou::Number, m_vou.hdr.vNum);
    SetText(cc_view_vou::Date, core::DateText(m_vou.hdr.date));
    // The first value is the name, the second the first address line.
    const std::string& info = m_vou.addInfo;
    // For "A\tB\tC" the name is "A" and the address "B". Without a tab the whole text is the name,
    // as substr(0, npos) takes everything, and the address stays blank.
    const size_t tab1 = info.find('\t');
    const size_t tab2 = tab1 == std::string::npos ? std::string::npos : info.find('\t', tab1 + 1);
    SetText(cc_view_vou::Name, info.substr(0, tab1));
    SetText(cc_view_vou::Address, tab1 == std::string::npos
                          ? std::string()
                          : info.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1));
  } else {
    // A sale deleted since the list was made shows nothing: a failed read
    // leaves its header (counts, amount) over the lines of the sale before.
    model::CVouList::InitVoucher(m_vou);
    for (int id : {cc_view_vou::Number, cc_view_vou::Date, cc_view_vou::Name, cc_view_vou::Address}) SetText(id, "");
  }
  m_list.SetRowCount(m_vou.hdr.cISplit);
  SetText(cc_view_vou::Position, std::to_string(m_pos + 1) + " / " + std::to_string(m_ids.size()));
  double discount = 0;
  for (int n = 1; n < m_vou.hdr.cASplit; ++n)
    if (!m_vou.lines[size_t(n)].isCoocked) discount += m_vou.lines[size_t(n)].amt;
  const int d = core::CompanyCtx().decimals;
  SetText(cc_view_vou::Total, Trimmed(core::AmtText(m_vou.hdr.amtParty, d)));
  SetText(cc_view_vou::Discount, Trimmed(core::AmtText(discount, d)));
}

std::string CCcViewVou::Cell(int row, int col) const {
  if (row < 0 || row >= m_vou.hdr.cISplit) return {};
  const model::ISplit& l = m_vou.items[size_t(row)];
  model::AccRec rec;
  // An item that can't be found leaves the name and unit blank and shows the quantity without
  // decimals; the rate and amount still come from the voucher line.
  const bool known = model::AccList().GetAcc(l.item, rec);
  const int d = core::CompanyCtx().decimals;
  switch (col) {
    case 0: return known ? rec.name : std::string();
    // Build stores quantities negated, so the sign is turned back here: a stored -3 shows as 3,
    // and a return stored as 2 shows as -2.
    case 1: return Trimmed(core::AmtTextSigned(-l.qty, known ? rec.Item().unit[0].digits : 0));
    case 2: return known ? rec.Item().unit[0].name : std::string();
    case 3: return Trimmed(core::AmtText(l.rate, d));
    default: return Trimmed(core::AmtTextSigned(-l.amt, d));  // as stored
  }
}

// Frees the parts of the last voucher shown but not the buffer itself, which is the caller's.
// Clearing m_read keeps a later call from freeing them twice.
void CCcViewVou::OnDestroy() {
  if (m_read) model::CVouList::FreeParts(m_vou);
  m_read = false;
  CBaseDlg::OnDestroy();
}

}  // namespace vouentry
