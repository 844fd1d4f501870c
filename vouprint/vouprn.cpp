// CVouPrn's maintenance operations: freeing and copying formats, links to
// custom voucher types and cash-counter configurations, names and lists.
#include "vouprint/vouprn.h"

#include "vouprint/htmlout.h"

#include <algorithm>
#include <cstdio>

#include "core/values/textutil.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouprint/vouout.h"

namespace vouprint {

// Built on the first call, which also makes the built-in formats through the constructor.
CVouPrn& VouPrn() {
  static CVouPrn store;
  return store;
}

// Outputs and printed pages are held by shared pointers, so a copy of the store uses the same
// ones, while its slots and built-in formats are its own.
CVouPrn::CVouPrn() : out_(std::make_shared<Outputs>()), pages_(std::make_shared<PrintedPages>()) { MakeBuiltIns(); }

void CVouPrn::FreeAll() {
  for (int s = 0; s < kSlots; ++s) FreeFormat(s);
}

// A slot number out of range is ignored. Assigning a fresh format also drops the old one's
// sections, columns and strings.
void CVouPrn::FreeFormat(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots_[size_t(slot)] = VPrnFmt{};
}

void CVouPrn::CopySection(VPrnSection& dst, const VPrnSection& src, int forEditing) {
  dst = src;
  // Reserving changes capacity only; the copied contents are the same either way.
  if (!forEditing) return;
  // The designer's working copy: room to grow to the limits.
  dst.texts.reserve(VPrnSection::kMaxTexts);
  for (VPrnText& t : dst.texts) t.text.reserve(100);
}

void CVouPrn::CopyFormat(VPrnFmt& dst, const VPrnFmt& src, int forEditing) {
  if (&dst == &src) return;
  dst = src;
  if (!forEditing) return;
  // Each section is passed as both source and target: the contents are already copied, and this
  // call only adds the editing room.
  for (VPrnSection* s : dst.Sections()) CopySection(*s, *s, 1);
  dst.column.reserve(VPrnFmt::kMaxColumn);
  for (VPrnColumn& c : dst.column) {
    c.title.reserve(100);
    c.total.reserve(100);
    c.carry.reserve(100);
  }
}

void CVouPrn::CheckLinks() {
  // A link is only judged by a neighbour that is part of the program.
  auto lost = [](const CVouPrn& store, const VPrnFmt& f) {
    return f.inUse && ((f.appliesType == 1 && store.links.cusVouExists && !store.links.cusVouExists(f.applId)) ||
                       (f.appliesType == 2 && store.links.ccName && store.links.ccName(f.applId).empty()));
  };
  // Takes the store as a parameter because CommitChange runs it after reloading the slots from the
  // file. Its result tells CommitChange whether a save is needed. If that returns 0, the same
  // function runs on memory alone, so the dead links are gone there at least.
  auto drop = [&lost](CVouPrn& store) {
    int changed = 0;
    for (VPrnFmt& f : store.slots_) {
      if (!lost(store, f)) continue;
      // Only the link is reset; the format stays in use with its name and layout.
      f.appliesType = 0;
      f.applId = 0;
      changed = 1;
    }
    return changed;
  };
  // With no lost link in memory, the file is neither reread nor rewritten.
  if (std::none_of(slots_.begin(), slots_.end(), [&](const VPrnFmt& f) { return lost(*this, f); })) return;
  // Dropped from the file as it stands now, so a format another computer
  // changed meanwhile is not overwritten from memory.
  if (!CommitChange(*this, drop)) drop(*this);
}

std::string CVouPrn::GetLinkName(int slot) const {
  if (slot < 0 || slot >= kSlots || !slots_[size_t(slot)].inUse) return {};
  const VPrnFmt& f = slots_[size_t(slot)];
  switch (f.appliesType) {
    case 1: return links.cusVouName ? links.cusVouName(f.applId) : std::string();
    case 2: return links.ccName ? links.ccName(f.applId) : std::string();
    default: {
      // Other formats hold a voucher type id; an unknown one gives an empty name.
      const model::VouType* t = model::GetVouType(f.applId);
      return t ? t->name : "";
    }
  }
}

// The kind is compared as well as the id, because a custom voucher type may carry the same number
// as a configuration.
int CVouPrn::IsCcLinked(int32_t configuration) const {
  for (const VPrnFmt& f : slots_)
    if (f.inUse && f.appliesType == 2 && f.applId == configuration) return 1;
  return 0;
}

int CVouPrn::IsCusVouLinked(int32_t customType) const {
  for (const VPrnFmt& f : slots_)
    if (f.inUse && f.appliesType == 1 && f.applId == customType) return 1;
  return 0;
}

std::unique_ptr<core::ListboxServer> CVouPrn::MakeList() const {
  auto list = std::make_unique<core::ListboxServer>();
  list->Alloc(kSlots);
  // Each name is added with its slot number, since sorting separates list position from slot.
  for (int s = 0; s < kSlots; ++s)
    if (slots_[size_t(s)].inUse) list->Add(slots_[size_t(s)].name, s);
  list->Sort();
  list->ShowAll();
  return list;
}

// The slot's own name does not count as taken, so a format can keep its name. Case is ignored, and
// an empty name is never free.
int CVouPrn::IsNameFree(int slot, const std::string& name) const {
  if (name.empty()) return 0;
  for (int s = 0; s < kSlots; ++s)
    if (s != slot && slots_[size_t(s)].inUse && core::EqualNoCase(slots_[size_t(s)].name, name)) return 0;
  return 1;
}

void CVouPrn::MakeUniqueName(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  std::string& name = slots_[size_t(slot)].name;
  // Bounds the base so that a suffix always fits the buffer: 45 characters plus " (100)" make 51.
  if (name.size() > 45) name.resize(45);
  const std::string base = name;
  char buf[64];
  // Each try starts from the base, so suffixes do not pile up: "Sales", then "Sales (2)", then
  // "Sales (3)". An empty name becomes " (2)" if that is free. The loop ends because at most 99
  // other slots can hold a name.
  for (int n = 2; !IsNameFree(slot, name); ++n) {
    std::snprintf(buf, sizeof buf, "%s (%d)", base.c_str(), n);
    name = buf;
  }
}

// Nothing is reserved: the same slot is returned until it is marked in use.
int CVouPrn::FreeSlot() const {
  for (int s = 0; s < kSlots; ++s)
    if (!slots_[size_t(s)].inUse) return s;
  return -1;
}

}  // namespace vouprint
