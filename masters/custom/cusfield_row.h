// One row of a custom-field page (the Custom Data dialog, the voucher's
// custom page): the control a field's kind takes, filled and set to the value.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "model/custom/cusrec.h"

namespace masters {

enum class CusRowCtl { kCombo, kDropList, kNumber };

// The row's three controls; the one that serves the field is filled, the
// others are left as they are.
struct CusRowIds {
  int combo;     // editable combo (string fields)
  int dropList;  // drop-down list (list fields, flags)
  int number;    // number edit (amounts, numbers, dates)
};

// How the page's lists behave.
struct CusRowStyle {
  // The lists are sorted: history in order, flag entries "No", "Yes"
  // (else the history as stored and "Yes", "No").
  bool sortedLists;
  // A list field whose value is not in its history still picks from the
  // history (else its combo shows the stored text).
  bool listFieldPicks;
};

struct CusRowFill {
  CusRowCtl ctl;
  int id;  // the control that shows the value
};

// Fills the control of field `field` of `place` (definition `def`) with its
// history or entries and sets it to `value`: a pick list selects the entry
// equal to it without regard to case (the first entry when none is), the
// other controls show the stored text. Showing and enabling are the caller's.
CusRowFill FillCusFieldRow(dialogs::CBaseDlg& dlg, dialogs::CNumEdit& num, const CusRowIds& ids, int place,
                           int field, const model::CusFldDef& def, const std::string& value,
                           const CusRowStyle& style);

}  // namespace masters
