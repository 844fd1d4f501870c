// CGrpList: the tree of 500 group slots under which every account, item,
// cost centre and service head hangs, saved as a whole to "groups".
//
// Invariants the tree keeps (CheckTree tests them, RebuildLinks restores
// them from the parent links):
//  1. Every slot in use without flag 4 is reached from Root through the
//     firstChild/nextGroup links, exactly once.
//  2. A group's children are a doubly linked sibling chain (nextGroup,
//     prevGroup); their parent field names the group.
//  3. Every live account is on exactly one member chain, that of its parent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/values/listbox.h"
#include "core/store/recfile.h"
#include "model/groups/grprec.h"
#include "model/lock_refusal.h"

namespace model {

// The member accounts of the groups, as the group tree walks them: each
// group's members form a chain from its firstMember. The account list
// implements it and joins the tree when it is made; until then the tree has
// no members (every count and sum is zero).
class GroupMembers {
 public:
  virtual int GetRecCount() const = 0;
  virtual int GetNext(int index) const = 0;
  virtual int GetMember(int index) const = 0;
  virtual double GetBalAtStart(int account, int32_t date) = 0;
  virtual int CountChain(int first) const = 0;
  virtual int VisitChain(int first, int group) = 0;
  virtual int HasUnvisited() const = 0;
  virtual void ClearMarks() = 0;
  virtual void ClearAccumChain(int first) = 0;
  virtual double SumAccumChain(int first) const = 0;
  virtual void ClearAccum2Chain(int first) = 0;
  virtual double SumAccum2Chain(int first) const = 0;
  virtual double SumPeriodBal(int first, int32_t to, int32_t from) = 0;
  virtual double SumOpeningBal(int first, int32_t date, int32_t from) = 0;
  virtual double SumBalChain(int first, int32_t date) = 0;
  virtual double SumBalAtStartChain(int first, int32_t date) = 0;
  virtual double SumMovementChain(int first, int32_t from, int32_t to) = 0;
  virtual void SumDrCrChain(int first, int32_t from, int32_t to, double& dr, double& cr) = 0;

 protected:
  ~GroupMembers() = default;
};

class CGrpList {
 public:
  CGrpList();
  // The member accounts the tree's counts and sums walk (nullptr: none).
  void SetMembers(GroupMembers* members) { members_ = members; }

  // Table.
  void Clear();           // a fresh table in memory (no file touched)
  void Close();           // company close
  int CreateDefault();    // fresh table, the 43 predefined groups, saved
  int Load();             // company open: empty the table, Read
  int Read();             // 1/0
  int Save();             // whole-table rewrite; 1/0
  // Copies the masks of slots 0-42 from the static table; with the journal
  // option on, Journal (1) joins all masks of groups 23, 24 and 32.
  void RefreshMasks(bool journalCashBank);
  void RefreshMasks();  // with the open company's option

  // Definitions.
  static void InitGrpDef(GrpDef& def);
  int GetGrpDef(int index, GrpDef& out) const;
  int AddGrp(const GrpDef& def, int predefined);
  // Renames a group, changes its split and moves it under another parent:
  // 1 done, -1 refused. While the data is locked a user group keeps its
  // parent: that refusal is told once the section has ended, or put in
  // `keep` for a caller that holds a section of its own.
  int ModifyGrp(int index, const GrpDef& def, MasterRefusal* keep = nullptr);
  int CanDelete(int index) const;
  int DeleteGrp(int index);
  int CheckUnique(int kind, int selfIndex, const GrpDef& def) const;

  // Lookups; an index outside 0..499 reads as a free slot. By name as a
  // master's: both names kept (cut, no blanks at the end), case ignored.
  int FindByName(const std::string& name, int kind) const;
  void GetName(int index, std::string& out) const;
  std::string GetName(int index) const;
  int GetKind(int index) const;
  int GetParent(int index) const;
  int IsUnder(int group, int ancestor) const;
  int GetTopGroup(int index) const;
  static int IsPredefined(int index) { return index >= 0 && index < kFirstUserGrp; }
  int IsInUse(int index) const;
  uint32_t GetFlags(int index) const;
  int HasVouBit(int group, int vouType, int side) const;
  int HasVouBit2(int group, int vouType, int side) const;
  void GetCcSplit(int index, CcSplit& out) const;
  void GetHint(int index, std::string& out) const;
  void GetHint(int index, std::string& out, size_t maximum) const;
  int CountAccs(int index) const;
  int GetFirstMember(int index) const;
  int GetLastMember(int index) const;
  void SetFirstMember(int index, int account);  // writes the slot
  void SetLastMember(int index, int account);   // writes the slot
  void PutFirstMember(int index, int account);  // memory only
  void PutLastMember(int index, int account);   // memory only
  const GrpRec& Slot(int index) const;

  // Recursive sums over the subtree of `group`; `skip` leaves out the
  // predefined subgroups directly under it.
  double SumBal(int group, int32_t date, int skip) const;
  double SumBalAtStart(int group, int32_t date, int skip) const;
  double SumMovement(int group, int32_t from, int32_t to, int skip) const;
  void SumDrCr(int group, int32_t from, int32_t to, double& dr, double& cr, int skip) const;
  double SumPeriodBal(int group, int32_t to, int32_t from, int skip) const;
  double SumOpeningBal(int group, int32_t date, int32_t from, int skip) const;
  double SumAccum(int group, int skip) const;
  double SumAccum2(int group, int skip) const;
  void ClearAccum(int group) const;
  void ClearAccum2(int group) const;

  // Results (debit positive: a loss is positive).
  double GetGrossResult(int32_t from, int32_t to) const;
  double GetNetResult(int32_t from, int32_t to, int fromAccum) const;
  double GetPLMovement(int32_t from, int32_t to) const;
  double GetResultBefore(int32_t date) const;
  // The result before `date` of the rows of one member company of a
  // consolidated company (-1: the company's own rows). The parts of all
  // members add up to GetResultBefore: each member's Profit & Loss rows
  // carry its own earlier result, and the whole is counted once.
  double GetResultBefore(int32_t date, int member) const;

  // The name list: (slot, name) of every slot in use, sorted, shared by
  // the dialogs; each sets its filter just before it fills a control.
  core::ListboxServer& NameList() { return names_; }
  void ShowAllNames();
  void FilterByKind(int kind);
  void FilterSameMasks(int group);
  void FilterTopByKind(int kind);
  void FilterMainByKind(int kind);
  void FilterAccHolders();
  void FilterUnderGroup(UnderGroup how, int group);
  void FilterByVouMask(int vouType, int side);
  void FilterByVouMask2(int vouType, int side);
  void FilterUnderGroupVou(int group, int vouType, int side, int firstPair);
  void HideUnderGroup(int group);
  // Sets the bit of every ticked group of the list in a 32-word set (after
  // clearing it when asked); the number of visible entries.
  int GetSelSet(uint32_t* bits, int clear);

  // Integrity.
  int CheckTree();
  void ClearMembers();
  int RebuildLinks();

  // Consolidation (model/consol/): the member's user groups to "expgrp",
  // and back into the consolidated company under names carrying the
  // member's short name. The rename map of ImportTree lives until the
  // member's accounts are imported (ClearImportMap).
  int ExportTree(const std::string& path) const;
  int ImportTree(const std::string& path, const std::string& shortName, int member);
  int MapImportName(const std::string& name, std::string& out, const std::string& shortName, int kind,
                    int isParent);
  // "name (short)" of a member's group or account: the short name cut to 5
  // characters and the name cut so that the whole fits 50. `cutName`
  // (optional) receives the name part.
  static std::string ImportName(const std::string& name, const std::string& shortName,
                                std::string* cutName = nullptr);
  // The group a member's group or account goes under: a predefined one by
  // its name, else the member's group through the rename map; -1 none.
  int FindImportParent(const std::string& name, int predefined, const std::string& shortName, int kind);
  void ClearImportMap() { importMap_.clear(); }

  // Record validator of "groups".
  static int ValidateRec(const uint8_t* rec, int32_t index, int32_t value, int mode);
  // The group table of a company folder that is not open, as its open reads
  // it: every slot there, each record passing the validator as a read does.
  // `inUse` (optional) receives which slots are in use.
  static core::FileFault CheckFolder(const std::string& folder, std::vector<bool>* inUse = nullptr);

 private:
  // Calls visit(g) for `group` and every group below it (depth-first, in
  // sibling order); with `skip` the predefined children of `group` and
  // their subtrees are left out. Bounded against damaged links.
  template <typename F>
  void ForSubtree(int group, int skip, F&& visit) const {
    if (group < 0 || group >= kGrpSlots) return;
    VisitSubtree(group, skip, 0, visit);
  }
  template <typename F>
  void VisitSubtree(int group, int skip, int depth, F& visit) const {
    if (depth > kGrpSlots) return;
    visit(group);
    int steps = 0;
    for (int c = slots_[group].firstChild; c >= 0 && c < kGrpSlots && steps < kGrpSlots;
         c = slots_[c].nextGroup, ++steps) {
      if (skip && depth == 0 && c < kFirstUserGrp) continue;
      VisitSubtree(c, 0, depth + 1, visit);
    }
  }
  // Calls visit(members, first) with the member chain of every group of
  // the subtree, as ForSubtree visits them; nothing without members.
  template <typename F>
  void ForMemberChains(int group, int skip, F&& visit) const {
    if (!members_) return;
    ForSubtree(group, skip, [&](int g) { visit(*members_, slots_[g].firstMember); });
  }
  int FirstFree(int from) const;
  void AppendChild(int index, int parent);
  void Unlink(int index);
  int WriteSlot(int index);
  bool Visit(int index, int depth);
  void NameListClear();
  void NameListAdd(int index);
  void NameListRename(int index);

  // Shows exactly the groups that `keep` accepts.
  template <typename F>
  void ShowOnly(F&& keep);

  std::array<GrpRec, kGrpSlots> slots_;
  core::CRecFile file_;
  core::ListboxServer names_;
  bool deferSave_ = false;
  GroupMembers* members_ = nullptr;
  // {member's group name, name taken here} of every group renamed on a clash.
  std::vector<std::pair<std::string, std::string>> importMap_;
};

// The group table of the open company.
CGrpList& GrpList();

}  // namespace model
