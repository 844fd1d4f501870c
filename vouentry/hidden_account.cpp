// HiddenAccountTeller: the words for an account a box leaves out (see
// hidden_account.h).
#include "vouentry/hidden_account.h"

#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"

namespace vouentry {

namespace {
constexpr int kMsgCashBankInJournal = 61500, kMsgCashBankInType = 61501, kMsgNotOnThisLine = 61502,
              kMsgPagesOwn = 61730;
}  // namespace

bool HiddenAccountTeller::Tell(const dialogs::CListCombo& box, int vouType, bool again) {
  const std::string typed = box.Typed();
  if (typed.empty() || box.GetSelId() >= 0) return false;
  // The first account the typed name begins, among those the box leaves out.
  model::CAccList& a = model::AccList();
  const core::ListboxServer& names = a.NameIndex();
  int acc = -1;
  for (int e = 0; e < names.Count() && acc < 0; ++e) {
    const int32_t id = names.IdOfEntry(e);
    // Items, cost centres and services share the list: only an account is
    // an account the box could have taken.
    if (!box.Offers(e) && a.GetKind(id) == model::kKindAccount && names.MatchPrefix(e, typed)) acc = id;
  }
  if (acc < 0) return false;
  // A leave of the box with the same typing (back into it and out again
  // without a key) is told once; a name typed again is told again.
  if (!again && toldFor_ == box.Typings()) return true;
  toldFor_ = box.Typings();
  const std::string name = a.GetAccName(acc);
  const bool cashBank = a.IsUnder(acc, model::kGrpCash) || a.IsUnder(acc, model::kGrpBank) ||
                        a.IsUnder(acc, model::kGrpBankOd);
  const model::VouType* type = model::GetVouType(vouType);
  if (acc == own_) core::MsgBoxIdWarn(kMsgPagesOwn, name);
  else if (cashBank && vouType == model::kVtJournal) core::MsgBoxIdWarn(kMsgCashBankInJournal, name);
  else if (cashBank && type) core::MsgBoxIdWarn(kMsgCashBankInType, name, type->name);
  else core::MsgBoxIdWarn(kMsgNotOnThisLine, name, model::GrpList().GetName(a.GetGroup(acc)));
  return true;
}

void HiddenAccountTeller::OnLeave(ui::Dialog& dialog, dialogs::CListCombo& box, std::function<void()> tell) {
  box.OnLeave([&dialog, tell = std::move(tell)] {
    const int next = dialog.FocusId();
    if (next >= 0 && next != ui::kIdCancel && next != ui::kIdOk) tell();
  });
}

}  // namespace vouentry
