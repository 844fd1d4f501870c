// VouChecks: what the voucher store checks before it writes a voucher, the
// first stop of a voucher's route after its dialog (the record store and the
// posting follow: vourecords.h, vouposting.h). The fit of the voucher itself
// (CheckFit: counts, dates, amounts, the line rules of linerules.h), the checks
// that must see the store as the write does (RefuseInSection, run inside the
// write section), the masters as picked, and the refusals of an edit or a
// delete that would leave another voucher's link dangling.
//
// The checks read the store's files (voufiles.h) and its records; they change
// nothing but the picks a refusal records as renamed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/voucher.h"

namespace model {

struct VouFiles;

// Why CheckFit refuses a voucher (VouChecks::FitRefusal turns it into the
// store's message).
enum class VouFit {
  kFits,
  kInvalid,     // counts, type, date, amounts or header party out of range
  kNoMaster,    // line `line` names no live account or item
  kUnbalanced,  // the account lines of a type whose lines post do not balance
  kWrongKind,   // line `line` names a master of another kind than its place asks
  kBadParty,    // the header's party is not live or of a kind a party may not be
};

// The way of entry a new voucher names that the company does not hold (its
// custom voucher type or cash counter, by `id`): the type missing or of
// another base type, the counter missing, or both kinds named at once.
struct UnheldWay {
  enum class Kind { kNone, kCustomType, kCounter, kBoth };
  Kind kind = Kind::kNone;
  int32_t id = -1;
  explicit operator bool() const { return kind != Kind::kNone; }
};

// Why a voucher may not be written, as the message the store gives: `msg` 0
// when it may; `line` is the message's line number (-1 when it takes none);
// `texts` are the message's arguments after the line number.
struct VouRefusal {
  int msg = 0;
  int line = -1;
  std::vector<std::string> texts;
  void Show() const;
  // The message as Show would put it.
  std::string Text() const;
};

// How an edit of a bill would leave it below what other vouchers adjust
// against it (VouChecks::AdjustedBillChange).
enum class VouBillChange {
  kNone,
  kParty,   // another party: the adjustments are of the old one
  kAmount,  // the amount falls below the adjusted sum
  kDate,    // dated after a voucher that adjusts it
};

class VouChecks {
 public:
  explicit VouChecks(VouFiles& files) : files_(files) {}
  VouChecks(const VouChecks&) = delete;
  VouChecks& operator=(const VouChecks&) = delete;

  // Whether `v` may be stored; `line` the line a line reason names (-1).
  VouFit CheckFit(const CVoucher& v, int isNew, int& line);
  // 1 when the voucher may be stored.
  int Validate(const CVoucher& v, int isNew);
  // The refusal of a CheckFit result for `v`; `invalidMsg` for the reasons
  // without a message of their own.
  static VouRefusal FitRefusal(const CVoucher& v, VouFit fit, int line, int invalidMsg);
  // Why CheckFit refuses `v`, as the message the store gives (msg 0 fits).
  VouRefusal Unfit(const CVoucher& v, int isNew, int invalidMsg);
  // Why `v` (a new voucher, or the edit of `old`) may not be written, found
  // by the checks that must see the store as the write does: run inside the
  // write section. `picks`: the masters as picked, told first when changed.
  VouRefusal RefuseInSection(const CVoucher& v, const CVoucher* old, int importing, int invalidMsg,
                             std::vector<MasterPick>* picks = nullptr);

  // The rows `v` names: its lines' masters (linerules.h) and its party.
  static std::vector<int32_t> NamedRows(const CVoucher& v);
  // Records in v.picks each master `v` names that it holds no record of,
  // as this program's list shows it now: a door calls it when the person
  // or script picks (or keeps a PickWatch that does), Add and Modify for
  // what is left.
  static void NotePicks(CVoucher& v);
  // NotePicks, then the first place of `v` naming a row that holds another
  // master than was picked (61264, 61541: deleted meanwhile, whatever the
  // kind or name of the new one) or the picked one under another name
  // (61265, 61542: renamed; told once, its record then takes the new name).
  static VouRefusal CheckPicks(CVoucher& v);

  // 1 when a bill adjustment may name voucher `bill` (listing.h); while
  // importing, any voucher but a pending document.
  int AdjustableBill(int32_t bill, int importing);
  // 1 when the edit `nv` adds an adjustment naming a voucher that may not
  // be adjusted (one its stored version `old` names already is kept; null
  // for a new voucher). An import keeps adjustments of bills canceled since.
  int NewUnlistableAdjustment(const CVoucher& nv, const CVoucher* old, int importing = 0);
  // A new voucher names a custom voucher type the company does not hold or
  // of another base type, a cash-counter configuration it does not hold, or
  // both kinds at once: its number would come from no series of its own,
  // and the type's use count and printing formats would follow nothing.
  UnheldWay UnheldEntryWay(const CVoucher& v) const;
  bool NamesUnheldEntryWay(const CVoucher& v) const { return bool(UnheldEntryWay(v)); }
  // The first item line of `v` based on a voucher that is deleted or does
  // not exist; -1 none.
  int LineOnDeletedBase(const CVoucher& v);
  // The first item line of `v` whose item differs from that of the base
  // line it names (a line of its base voucher); -1 none.
  int LineOffBaseItem(const CVoucher& v);
  // The first account line of `v` adjusting a bill whose voucher is deleted;
  // -1 none.
  int LineOnDeletedBill(const CVoucher& v);
  // The first line of stored voucher `id` (as `old`) that another voucher
  // is based on and that the edit `nv` drops (fewer lines, or another item
  // at its index); -1 none. The other voucher's link would dangle.
  int DroppedBaseLine(int32_t id, const CVoucher& old, const CVoucher& nv);
  // The message refusing an edit that makes stored voucher `id` (`old`)
  // stop posting (canceled or not posted) while other vouchers adjust its
  // bill or take up its items, as its delete is refused; 0 when it may.
  static int StopPostingRefusal(int32_t id, const CVoucher& old, const CVoucher& nv);
  // What the edit `nv` of stored voucher `id` (`old`) changes that other
  // vouchers' adjustments of its bill rely on: its party, its amount below
  // their sum, its date after the first of them. Refused with words of an
  // edit (kMsgEditAdjusted); kNone when nothing adjusts it or nothing of
  // that changes.
  VouBillChange AdjustedBillChange(int32_t id, const CVoucher& old, const CVoucher& nv);
  // The earliest date of the vouchers other than `id` that adjust bill
  // `bill` (its stored header); -1 none.
  int32_t FirstAdjustingDate(int32_t id, const VouHdr& bill);
  // Its messages: a bill others adjust, a voucher others are based on; each
  // for a cancel and for a change to not posted.
  static constexpr int kMsgCancelAdjusted = 61810, kMsgCancelBasedOn = 61811;
  static constexpr int kMsgNoPostAdjusted = 61812, kMsgNoPostBasedOn = 61813;
  // An edit of a bill others adjust that changes what they rely on.
  static constexpr int kMsgEditAdjusted = 61814;
  static int HasAdjustedItems(const CVoucher& v);
  // 1 when a voucher that does not post (canceled, not posted) is based on
  // voucher `id`, 2 when one adjusts it as a bill, 0 otherwise.
  int NamedByIdleVoucher(int32_t id);
  // 1 and the account when a line of `v` names a locked account.
  static int FindLockedAcc(const CVoucher& v, int32_t& acc);

 private:
  // A voucher read while walking the store (the vouchers that name another).
  CVoucher& Scratch();

  VouFiles& files_;
  std::unique_ptr<CVoucher> scratch_;
  std::unique_ptr<CVoucher> baseBuf_;  // the base voucher of the line being checked
};

}  // namespace model
