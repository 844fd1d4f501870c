// The remark lists of the bulk entry dialogs (see remarkfill.h).
#include "vouentry/bulk/remarkfill.h"

#include "model/notes/stdrem.h"
#include "model/vouchers/voulist.h"

namespace vouentry {

namespace {
// Lets the standard remark store fill a dialog's combo box without knowing the dialog:
// ComboAdapter forwards each RemarkCombo call to one control id. FillRemarkCombo builds the
// adapter on the stack for a single fill, then appends the last remark of the voucher type itself.
// The adapter holds a reference, so the dialog must outlive it.
class ComboAdapter : public model::RemarkCombo {
 public:
  ComboAdapter(ui::Dialog& d, int id) : d_(d), id_(id) {}
  std::string GetEditText() const override { return d_.GetText(id_); }
  void SetEditText(const std::string& text) override { d_.SetText(id_, text); }
  void ResetContent() override { d_.ResetContent(id_); }
  void AddString(const std::string& text) override { d_.AddString(id_, text); }

 private:
  ui::Dialog& d_;
  int id_;
};
}  // namespace

void FillRemarkCombo(ui::Dialog& dlg, int comboId, int type) {
  ComboAdapter combo(dlg, comboId);
  model::StdRem().FillCombo(type, combo);
  // An empty last remark adds no row to the list.
  const std::string& last = model::VouList().LastRemark(type);
  if (!last.empty()) {
    // The edit text is read after FillCombo and put back after the row is added, so adding cannot
    // change what the box shows.
    const std::string typed = dlg.GetText(comboId);
    dlg.AddString(comboId, last);
    dlg.SetText(comboId, typed);
  }
}

}  // namespace vouentry
