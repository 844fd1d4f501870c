// CCcHist: the day's counter sales and their total; reprinting a sale.
#include "vouentry/counter/cchist.h"

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "vouprint/vouprn.h"

namespace vouentry {

namespace cc_hist = dlgid::cc_hist;

namespace {
// Longest items text in characters, counting the comma and space after each name.
constexpr size_t kItemsTextMax = 99;
constexpr int kMsgNoAccess = 57727;
}  // namespace

// Returns 0 for a negative id, a header that cannot be read, a deleted voucher, a refused sale or
// no format selected; otherwise it returns what PrintById gives. The same leaving object that
// passed the check goes on to PrintById.
int PrintCounterSale(int32_t id) {
  model::VouHdr h;
  if (id < 0 || !model::VouList().GetHdr(id, h) || (h.flags & model::kVfDeleted)) return 0;
  // A sale the user may neither view nor sell at its counter is refused
  // before the formats are asked.
  model::VouLeaving leaving(model::VouLeaving::Door::kCounter);
  if (!leaving.MayLeave(h)) {
    core::MsgBoxId(kMsgNoAccess);
    return 0;
  }
  vouprint::CVouPrn& prn = vouprint::VouPrn();
  prn.ResetPrnMarks();
  prn.MarkFormats(h.type, h.flags, h.cusVouId);
  if (prn.SelectFormats() != 1) return 0;
  return vouprint::PrintById(id, leaving);
}

// Joins the item names in line order, each followed by a comma and a space, so the text ends with
// that separator too.
std::string CounterItemsText(const model::CVoucher& v) {
  std::string text;
  for (int i = 0; i < v.hdr.cISplit; ++i) {
    const std::string piece = model::AccList().GetAccName(v.items[size_t(i)].item) + ", ";
    // Only whole names go in, and the first one that does not fit ends the text, even if a later
    // one is shorter. With 60 characters so far, a 38-character name makes a piece of 40, and 100
    // is over 99, so it is left out.
    if (text.size() + piece.size() > kItemsTextMax) break;
    text += piece;
  }
  return text;
}

CCcHist::CCcHist(core::ListboxServer& cfgList, int curCfg, ui::WindowHandle parent)
    : CBaseDlg(cc_hist::kDialog, parent, "DLG_CCHIST.htm", {.arrowList = &m_list}), m_cfgList(cfgList), m_cfg(curCfg) {}

bool CCcHist::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The day is taken once here, and every later Load uses it.
  m_date = core::CompanyCtx().curDate;
  SetText(cc_hist::Date, core::DateText(m_date));
  m_cfgCombo.Attach(*this, cc_hist::CfgCombo);
  m_cfgCombo.Init(&m_cfgList, m_cfg);
  m_cfgCombo.Fill();
  RegisterCombo(&m_cfgCombo, cc_hist::CfgCombo);
  CheckRadio(cc_hist::OneRadio, cc_hist::AllRadio, cc_hist::AllRadio);
  m_all = true;
  m_list.Attach(*this, cc_hist::List);
  m_list.SetCellText([this](int row, int, int col) { return Cell(row, col); });
  m_list.Init(nullptr, -1, {{"", 15, false}, {"Bill No.", 13, false}, {"Items", 57, false}, {"Amount", 15, true}});
  // This must come before the selection below, because it fills m_ids and sets the row count. The
  // last row is then selected, or -1 when the day has no sales.
  ApplyRadio();
  m_list.SelectRow(int(m_ids.size()) - 1);
  for (int id : {cc_hist::AllRadio, cc_hist::OneRadio}) OnClick(id, [this] { ApplyRadio(); });
  On(cc_hist::CfgCombo, ui::kSelChange, [this] { ApplyRadio(); });
  OnClick(cc_hist::Open, [this] { Open(); });
  On(cc_hist::List, ui::kDblClick, [this] { Open(); });
  OnClick(cc_hist::Print, [this] {
    const int row = m_list.GetSelRow();
    if (row >= 0 && row < int(m_ids.size())) PrintCounterSale(m_ids[size_t(row)]);
  });
  OnClick(dialogs::kNextFieldId, [this] { OnOK(); });
  SetFocus(cc_hist::List);
  return false;
}

// Rebuilds m_ids and the total together. A list row is an index into m_ids, so the row count is
// set from it at the end.
void CCcHist::Load() {
  m_ids.clear();
  m_ids.reserve(100);
  m_total = 0;
  model::CVouList& store = model::VouList();
  model::VouIter it;
  // Cancelled sales are included, so that Cell can mark them in the first column.
  store.IterStart(it, core::DateRange{m_date, m_date}, model::kVtSales, -1, model::kVpHeader, model::kViWithCanceled);
  model::CVoucher v(m_date);
  while (store.IterNext(it, v)) {
    if (!(v.hdr.flags & model::kVfCcVou)) continue;
    // For a counter sale, cusVouId is compared with the chosen configuration.
    if (!m_all && v.hdr.cusVouId != m_cfg) continue;
    m_ids.push_back(it.lastId);
    m_total += v.hdr.amtParty;
  }
  const core::CompanyContext& ctx = core::CompanyCtx();
  SetText(cc_hist::Total, "Total: " + ctx.currHigh + " " + core::Trim(std::string(core::AmtText(m_total, ctx.decimals))));
  m_list.SetRowCount(int(m_ids.size()));
}

void CCcHist::ApplyRadio() {
  m_all = GetCheckedRadio(cc_hist::OneRadio, cc_hist::AllRadio) != cc_hist::OneRadio;
  Enable(cc_hist::CfgCombo, !m_all);
  if (!m_all) {
    const int slot = m_cfgCombo.GetSelId();
    // With nothing selected in the combo, the previous configuration stays in force.
    if (slot >= 0) m_cfg = slot;
  }
  Load();
}

// Reads the voucher from the store for each cell asked for, with its items because the third
// column names them. A voucher that cannot be read gives a blank cell.
std::string CCcHist::Cell(int row, int col) {
  if (row < 0 || row >= int(m_ids.size())) return {};
  // m_rowVou is reused between cells, so it is reset before each read.
  model::CVouList::InitVoucher(m_rowVou);
  if (!model::VouList().Read(m_ids[size_t(row)], m_rowVou, model::kVpItems)) return {};
  switch (col) {
    case 0: return (m_rowVou.hdr.flags & model::kVfCanceled) ? "Cancelled" : "";
    case 1: return m_rowVou.hdr.vNum;
    case 2: return CounterItemsText(m_rowVou);
    default: return core::Trim(std::string(core::AmtText(m_rowVou.hdr.amtParty, core::CompanyCtx().decimals)));
  }
}

void CCcHist::Open() {
  const int row = m_list.GetSelRow();
  if (row < 0 || row >= int(m_ids.size())) return;
  // The viewer gets the whole id list as well as the row, not just the one sale.
  CCcViewVou view(m_ids, row, m_vou, Handle());
  view.DoModal();
}

}  // namespace vouentry
