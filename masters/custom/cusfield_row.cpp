// One row of a custom-field page.
#include "masters/custom/cusfield_row.h"

#include <algorithm>
#include <vector>

#include "core/values/textutil.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvalue.h"

namespace masters {

// Prepares the control of one custom field and reports which of the three it used. The field's
// type makes the choice: strings take a combo or a drop-down list filled from the history, flags a
// two-entry list, and other types the number edit. The lists then share one selection step at the
// end, while the other cases have their text set directly.
CusRowFill FillCusFieldRow(dialogs::CBaseDlg& dlg, dialogs::CNumEdit& num, const CusRowIds& ids, int place,
                           int field, const model::CusFldDef& def, const std::string& value,
                           const CusRowStyle& style) {
  using core::EqualNoCase;
  CusRowFill fill{CusRowCtl::kNumber, ids.number};
  bool pick = false;
  if (def.type == model::kCftString) {
    std::vector<std::string> hist;
    model::CusData().FillHistCombo(place, field, hist);
    if (style.sortedLists) std::sort(hist.begin(), hist.end());
    // An empty value counts as present, so an empty list field still gets the drop-down list.
    const bool inHist = value.empty() || std::any_of(hist.begin(), hist.end(),
                                                     [&](const std::string& h) { return EqualNoCase(h, value); });
    const bool isList = (def.flags & model::kCffList) != 0;
    const bool drop = isList && inHist;
    fill = drop ? CusRowFill{CusRowCtl::kDropList, ids.dropList} : CusRowFill{CusRowCtl::kCombo, ids.combo};
    pick = style.listFieldPicks ? isList : drop;
    dlg.SetStrings(fill.id, hist);
    if (!pick) dlg.SetText(fill.id, value);
  } else if (def.type == model::kCftFlag) {
    fill = CusRowFill{CusRowCtl::kDropList, ids.dropList};
    if (style.sortedLists) dlg.SetStrings(fill.id, {"No", "Yes"});
    else dlg.SetStrings(fill.id, {"Yes", "No"});
    pick = true;
  } else {
    const int dec = model::CusFieldDecimals(def.type);
    num.Setup(dec < 0, dec);
    dlg.SetText(fill.id, model::CusValueShown(def, value));
  }
  if (pick) {
    int sel = 0;
    // The entries are read back from the control, so one search serves history and flag entries in
    // whichever order they were put in.
    for (int i = 0; i < dlg.GetCount(fill.id); ++i)
      if (EqualNoCase(dlg.GetItemText(fill.id, i), value)) {
        sel = i;
        break;
      }
    if (dlg.GetCount(fill.id) > 0) dlg.SetCurSel(fill.id, sel);
  }
  return fill;
}

}  // namespace masters
