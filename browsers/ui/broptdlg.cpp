// Options: one check box per browser option; with fewer than 20 options the
// unused rows are cut off (the space of five rows is always kept).
#include "browsers/ui/broptdlg.h"

#include <algorithm>

#include "ids/dialogs/browsers.h"
#include "script/format/ksb_file.h"
#include "script/script.h"

namespace browsers {

namespace br_opt = dlgid::br_opt;

CBrOptDlg::CBrOptDlg(std::vector<std::string> captions, int32_t* states)
    : CBaseDlg(br_opt::kDialog, nullptr, "DLG_BTOPT.HTM"), captions_(std::move(captions)), states_(states) {}

int CBrOptDlg::Count() const { return std::min<int>(int(captions_.size()), kMaxOptions); }

bool CBrOptDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const int count = Count();
  for (int i = 0; i < kMaxOptions; ++i) {
    if (i < count) {
      SetText(br_opt::FirstBox + i, captions_[size_t(i)]);
      SetCheck(br_opt::FirstBox + i, states_[i] != 0);
    } else {
      Show(br_opt::FirstBox + i, false);
    }
  }
  const int rows = std::max(count, kMinRows);
  if (rows < kMaxOptions) {
    // The distance from the last used row to the last row is the space of
    // the unused rows.
    const int cut = CtrlRect(br_opt::FirstBox + kMaxOptions - 1).top - CtrlRect(br_opt::FirstBox + rows - 1).top;
    ui::Rect g = CtrlRect(br_opt::Group);
    g.bottom -= cut;
    MoveCtrl(br_opt::Group, g);
    ui::Rect w = WindowRect();
    w.bottom -= cut;
    MoveWindow(w);
    CenterOnParent();
  }
  return true;
}

void CBrOptDlg::OnOK() {
  for (int i = 0; i < Count(); ++i) states_[i] = GetCheck(br_opt::FirstBox + i) ? 1 : 0;
  EndDialog(ui::kIdOk);
}

int EditBrOptions(script::CScript& s, int index, std::array<int32_t, kMaxOptValues>& values) {
  const script::KsbFile& f = s.File();
  if (index < 0 || index >= f.Count(script::kTabBrowsers)) return 0;
  const uint8_t* rec = f.Rec(script::kTabBrowsers, index);
  const int count = std::clamp<int32_t>(script::GetWord(rec, script::brw::kOptCount), 0, script::brw::kMaxOpts);
  if (!count) return 0;
  std::vector<std::string> captions;
  for (int i = 0; i < count; ++i)
    captions.push_back(s.StringAt(script::GetWord(rec, script::brw::kOpts + i * script::brw::kOptSize)));
  CBrOptDlg dlg(std::move(captions), values.data());
  return dlg.DoModal() == ui::kIdOk ? 1 : 0;
}

}  // namespace browsers
