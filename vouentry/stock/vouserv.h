// CVouServ (template 228): the service voucher: a service head (line 0,
// with the amount), a party (line 1, amount 0) or none, and a free note.
// The type posts nothing; the voucher is a record of the service given.
#pragma once

#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "vouentry/voudlg.h"

namespace vouentry {

class CVouServ : public CVouDlg {
 public:
  explicit CVouServ(const EntryArgs& args);

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FillHeads();
  void FillParties();
  void OnNewHead();
  void OnNewParty();
  void OnFindParty();
  int ReadHeader(bool silent);

  dialogs::CListCombo head_, party_;
  int headId_ = -1, partyId_ = -1;  // the choices kept over refills
  dialogs::CAmtEdit amount_;
};

}  // namespace vouentry
