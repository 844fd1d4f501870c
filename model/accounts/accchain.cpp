// Member chains of the groups through the rows' next/prev fields, and the
// tree check's walk over them.
#include "model/accounts/acc.h"
#include "model/accounts/accstore.h"
#include "model/books_env.h"
#include "model/groups/grp.h"

namespace model {

int CAccList::GetNext(int index) const {
  return index >= 0 && index < count_ ? next_[size_t(index)] : -1;
}

void CAccList::SetNext(int index, int next) {
  if (index < 0 || index >= count_) return;
  next_[size_t(index)] = next;
  store_->WriteLink(index, kAccNextOffset, next);
}

void CAccList::SetPrev(int index, int prev) {
  if (index < 0 || index >= count_) return;
  prev_[size_t(index)] = prev;
  store_->WriteLink(index, kAccPrevOffset, prev);
}

void CAccList::Unlink(int index) {
  if (index < 0 || index >= count_) return;
  int g = accGrp_[size_t(index)];
  int p = prev_[size_t(index)], n = next_[size_t(index)];
  // Links are patched only where they name this row, so that stale links
  // read from a damaged file cannot cut into another chain.
  if (p >= 0 && p < count_) {
    if (next_[size_t(p)] == index) SetNext(p, n);
  } else if (GrpList().GetFirstMember(g) == index) {
    GrpList().SetFirstMember(g, n);
  }
  if (n >= 0 && n < count_) {
    if (prev_[size_t(n)] == index) SetPrev(n, p);
  } else if (GrpList().GetLastMember(g) == index) {
    GrpList().SetLastMember(g, p);
  }
  SetNext(index, -1);
  SetPrev(index, -1);
}

void CAccList::LinkAtEnd(int index) {
  if (!IsLive(index)) return;
  int g = accGrp_[size_t(index)];
  int last = GrpList().GetLastMember(g);
  if (last == index) return;
  SetPrev(index, last);
  SetNext(index, -1);
  if (last >= 0 && last < count_) SetNext(last, index);
  else GrpList().SetFirstMember(g, index);
  GrpList().SetLastMember(g, index);
}

int CAccList::CountChain(int first) const {
  int n = 0;
  for (int a = first; a >= 0 && a < count_ && n < count_; a = next_[size_t(a)]) ++n;
  return n;
}

void CAccList::RebuildChains() {
  env::ProgressPush("Rebuilding Account List", count_);
  CGrpList& grp = GrpList();
  for (int r = 0; r < count_; ++r) {
    next_[size_t(r)] = -1;
    prev_[size_t(r)] = -1;
    if (!IsLive(r)) continue;
    int g = accGrp_[size_t(r)];
    int last = grp.GetLastMember(g);
    if (last >= 0) next_[size_t(last)] = r;
    else grp.PutFirstMember(g, r);
    prev_[size_t(r)] = last;
    grp.PutLastMember(g, r);
  }
  for (int r = 0; r < count_; ++r) {
    store_->WriteLink(r, kAccNextOffset, next_[size_t(r)]);
    store_->WriteLink(r, kAccPrevOffset, prev_[size_t(r)]);
    env::ProgressStep(r + 1);
  }
  grp.Save();
  env::ProgressPop();
}

// Marks each account of the chain in iMem1. Fails on an account met a
// second time, a link outside the table, a deleted row, or (with `group`)
// a row that belongs to another group than the chain's.
int CAccList::VisitChain(int first, int group) {
  for (int a = first; a != -1; a = next_[size_t(a)]) {
    if (a < 0 || a >= count_ || !IsLive(a)) return 0;
    if (group >= 0 && accGrp_[size_t(a)] != group) return 0;
    if (iMem1_[size_t(a)]++ != 0) return 0;
  }
  return 1;
}

int CAccList::HasUnvisited() const {
  for (int r = 0; r < count_; ++r)
    if (IsLive(r) && iMem1_[size_t(r)] == 0) return 1;
  return 0;
}

}  // namespace model
