// The one view check of vouchers that leave the program (the text and 9.02
// exports, the voucher dump, printing, the exports of a browser's vouchers):
// a voucher leaves only for a user who may view it (its type and its age,
// CCompany::CanViewVou); the others are counted and told once after the work.
//
// Every writer of a leaving voucher takes a LeavingVou, which only VouLeaving
// makes: a new way out cannot write a voucher it did not pass through here.
// Audited vouchers are not hidden: the audited mark makes a voucher
// read-only for a user without Unlock Vouchers, not unseen.
#pragma once

#include <cstdint>
#include <optional>

#include "model/vouchers/buffer/voucher.h"

namespace model {

struct VouIter;

// "%d of the chosen vouchers were left out ..." and its form for one.
inline constexpr int kMsgVouchersLeftOut = 61765, kMsgVoucherLeftOut = 61766;

// A voucher that may leave: read or checked by VouLeaving for the current
// user, or the voucher this user has just saved. A view of the buffer it
// was made from, which must outlive it.
class LeavingVou {
 public:
  const CVoucher& operator*() const { return *v_; }
  const CVoucher* operator->() const { return v_; }

 private:
  friend class VouLeaving;
  explicit LeavingVou(const CVoucher& v) : v_(&v) {}
  const CVoucher* v_;
};

// The check, with the count of the vouchers it left out. One object serves
// one export or print run, whose end tells the count.
class VouLeaving {
 public:
  // Whether a voucher with header `h` may leave; a refusal is counted.
  bool MayLeave(const VouHdr& h);
  // The voucher in `v` (a buffer already in memory) when it may leave.
  std::optional<LeavingVou> Check(const CVoucher& v);
  // Reads voucher `id` with `parts` into `v`: the voucher when it is stored
  // and may leave; nothing when it is not stored (deleted, past the store;
  // not counted) or may not leave (counted).
  std::optional<LeavingVou> Read(int32_t id, CVoucher& v, int32_t parts);
  // The next voucher of a walk by date (CVouList::IterNext) that may leave;
  // those that may not are passed over and counted. Nothing at the walk's end.
  std::optional<LeavingVou> IterNext(VouIter& it, CVoucher& v);

  // The voucher this user has just saved (print on save): his own, it
  // leaves unasked.
  static LeavingVou JustSaved(const CVoucher& v) { return LeavingVou(v); }

  int LeftOut() const { return leftOut_; }

 private:
  int leftOut_ = 0;
};

// Tells how many vouchers were left out, when any (61765; 61766 for one).
// Called after the work, outside any section.
void TellVouchersLeftOut(int count);

}  // namespace model
