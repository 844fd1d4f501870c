// CStatDlg (Statistics, 274): per voucher type the count and total of the
// vouchers of a period; Details opens the type's register browser.
#pragma once

#include "browsers/ui/ratiodlg.h"
#include "core/values/date.h"
#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "model/vouchers/buffer/vourec.h"

namespace browsers {

class CStatDlg : public dialogs::CBaseDlg {
 public:
  explicit CStatDlg(ReportOpener open = ScriptReportOpener(), const core::DateRange* range = nullptr);

  const model::RegTotRec& Totals() const { return totals_; }

 protected:
  bool OnInitDialog() override;

 private:
  void Compute();
  void Details();

  ReportOpener open_;
  core::DateRange range_{};
  model::RegTotRec totals_;
  core::ListboxServer types_;  // the type names, sorted (entry id = type)
  dialogs::CSearchView list_;
};

}  // namespace browsers
