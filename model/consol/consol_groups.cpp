// The member's user groups to "expgrp" and back under names that carry the
// member's short name; clashes take a number and are remembered in the
// rename map for the same member's later groups and accounts.
#include <cstdio>
#include <vector>

#include "core/values/textutil.h"
#include "model/consol/consol_file.h"
#include "model/consol/consolrec.h"
#include "model/groups/grp.h"

namespace model {

namespace {

// The member list keeps short names of at most 5 characters.
constexpr size_t kMaxShortName = 5;
constexpr size_t kMaxImportName = 50;
constexpr size_t kMaxMapEntries = 500;

}  // namespace

int CGrpList::ExportTree(const std::string& path) const {
  ConsolWriter out(path, ExpGrpRow::kSize);
  if (!out.ok()) return 0;
  uint8_t buf[ExpGrpRow::kSize];
  auto put = [&](int g) {
    if (g < kFirstUserGrp || !IsInUse(g)) return;
    ExpGrpRow row;
    row.name = slots_[size_t(g)].name;
    row.parent = GetName(slots_[size_t(g)].parent);
    row.parentPredef = IsPredefined(slots_[size_t(g)].parent) ? 1 : 0;
    row.kind = slots_[size_t(g)].kind;
    row.Store(buf);
    out.Put(buf);
  };
  // A parent's row always precedes its children's: each top user group,
  // then its subtree depth-first in sibling order.
  for (int g = kFirstUserGrp; g < kGrpSlots; ++g) {
    if (IsInUse(g) && IsPredefined(slots_[size_t(g)].parent)) ForSubtree(g, 0, put);
  }
  return out.Finish() ? 1 : 0;
}

std::string CGrpList::ImportName(const std::string& nameIn, const std::string& shortIn, std::string* cutName) {
  const std::string shortName = shortIn.substr(0, kMaxShortName);
  std::string name = nameIn;
  if (name.size() + shortName.size() + 3 > kMaxImportName) name.resize(kMaxImportName - 3 - shortName.size());
  if (cutName) *cutName = name;
  return name + " (" + shortName + ")";
}

int CGrpList::MapImportName(const std::string& nameIn, std::string& out, const std::string& shortIn, int kind,
                            int isParent) {
  const std::string uncut = nameIn;  // `out` may be the caller's `nameIn`
  const std::string shortName = shortIn.substr(0, kMaxShortName);
  std::string name;
  out = ImportName(uncut, shortName, &name);
  if (isParent) {
    for (const auto& [from, to] : importMap_) {
      if (core::EqualNoCase(from, uncut)) {
        out = to;
        break;
      }
    }
    return FindByName(out, kind);
  }
  if (FindByName(out, kind) < 0) return 1;
  for (int n = 0; n < 1000; ++n) {
    char number[16];
    snprintf(number, sizeof number, "%03d", n);
    // The number takes the last three characters of the name; a shorter
    // name gets it appended.
    std::string numbered = name.size() >= 3 ? name.substr(0, name.size() - 3) + number : name + number;
    std::string candidate = numbered + " (" + shortName + ")";
    if (FindByName(candidate, kind) >= 0) continue;
    out = candidate;
    if (importMap_.size() < kMaxMapEntries) importMap_.emplace_back(uncut, out);
    return 1;
  }
  return -1;
}

int CGrpList::FindImportParent(const std::string& name, int predefined, const std::string& shortName, int kind) {
  if (predefined) return FindByName(name, kind);
  std::string mapped;
  return MapImportName(name, mapped, shortName, kind, 1);
}

int CGrpList::ImportTree(const std::string& path, const std::string& shortName, int member) {
  (void)member;
  importMap_.clear();
  ConsolReader in(path, ExpGrpRow::kSize);
  if (!in.ok()) return 0;
  std::vector<uint8_t> buf;
  for (int got; (got = in.Next(buf)) != 0;) {
    if (got < 0) return 0;  // a torn row ends the import
    ExpGrpRow row;
    row.Load(buf.data());
    GrpDef def;
    InitGrpDef(def);
    if (MapImportName(row.name, def.name, shortName, row.kind, 0) != 1) return 0;
    def.parent = FindImportParent(row.parent, row.parentPredef, shortName, row.kind);
    if (def.parent < 0) return 0;
    if (AddGrp(def, 0) < 0) return 0;
  }
  return 1;
}

}  // namespace model
