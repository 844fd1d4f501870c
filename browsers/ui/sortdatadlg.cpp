// The Sort Data dialog: fills the three column lists, keeps the second and
// third keys off while the key before them is "<None>", and stores the keys.
#include "browsers/ui/sortdatadlg.h"

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/browsers.h"

namespace browsers {

namespace sort_data = dlgid::sort_data;

namespace {

// Per sort key: its column list and its Sort Descending box.
constexpr int kCombo[3] = {sort_data::Key1, sort_data::Key2, sort_data::Key3};
constexpr int kCheck[3] = {sort_data::Descending1, sort_data::Descending2, sort_data::Descending3};

}  // namespace

CSortDataDlg::CSortDataDlg(BrDef& def, std::vector<const BrCol*> order)
    : CBaseDlg(sort_data::kDialog, nullptr, nullptr), def_(def), order_(std::move(order)) {}

bool CSortDataDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (int k = 0; k < 3; ++k) {
    const int id = kCombo[k];
    SetItemData(id, AddString(id, "<None>"), -1);
    for (size_t c = 0; c < order_.size(); ++c)
      if (!(order_[c]->flags & kColInternal)) SetItemData(id, AddString(id, order_[c]->title), int64_t(c));
    const SortKey& key = def_.sortKeys[size_t(k)];
    int sel = 0;
    if (key.column >= 0 && size_t(key.column) < order_.size()) {
      // The first entry whose text begins with the key column's title.
      const std::string& title = order_[size_t(key.column)]->title;
      for (int i = 1; i < GetCount(id); ++i) {
        const std::string text = GetItemText(id, i);
        if (text.size() >= title.size() && core::EqualNoCase(text.substr(0, title.size()), title)) {
          sel = i;
          break;
        }
      }
    }
    SetCurSel(id, sel);
    SetCheck(kCheck[k], key.column >= 0 && !key.ascending);
    On(id, ui::kSelChange, [this] { Chain(); });
  }
  Chain();
  return true;
}

int CSortDataDlg::Selected(int key) const {
  const int sel = GetCurSel(kCombo[key]);
  return sel <= 0 ? -1 : int(GetItemData(kCombo[key], sel));
}

void CSortDataDlg::Chain() {
  const bool first = Selected(0) >= 0;
  if (!first) SetCurSel(kCombo[1], 0);
  const bool second = first && Selected(1) >= 0;
  if (!second) SetCurSel(kCombo[2], 0);
  Enable(kCombo[1], first);
  Enable(kCheck[1], first);
  Enable(kCombo[2], second);
  Enable(kCheck[2], second);
  Enable(ui::kIdOk, first);
}

void CSortDataDlg::OnOK() {
  if (Selected(0) < 0) return;
  int s[3];
  for (int k = 0; k < 3; ++k) s[k] = Selected(k);
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b)
      if (s[a] >= 0 && s[a] == s[b]) {
        core::MsgBoxId(1421);
        return;
      }
  for (int k = 0; k < 3; ++k) def_.sortKeys[size_t(k)] = SortKey{s[k], GetCheck(kCheck[k]) ? 0 : 1};
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
