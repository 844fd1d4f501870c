// The file "vprn": its layout (the 100 fixed slots, then each used slot's
// strings part), reading it with every length and count checked, Load,
// Save and Create over the record-file engine, and changes made on the file
// as read again inside the formats' change section.
//
// Load never writes over a "vprn" it could not read: a file held elsewhere
// is left alone and saving is refused until the next open; a damaged one is
// renamed aside first and the user told, then an empty store is written.
#include <cstring>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"
#include "vouprint/vouprn.h"

namespace vouprint {
namespace {

void PutString(std::vector<uint8_t>& out, const std::string& s) {
  uint8_t len[4];
  plat::PutI32(len, 0, int32_t(s.size()));
  out.insert(out.end(), len, len + 4);
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

void PutSection(std::vector<uint8_t>& out, const VPrnSection& s) {
  uint8_t b[VPrnText::kSize];
  s.Encode(b);
  out.insert(out.end(), b, b + VPrnSection::kSize);
  for (const VPrnText& t : s.texts) {
    t.Encode(b);
    out.insert(out.end(), b, b + VPrnText::kSize);
    PutString(out, t.text);
  }
}

// A bounded reader over the strings part.
struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t pos;
  bool ok = true;

  const uint8_t* Take(size_t n) {
    if (!ok || bytes.size() - pos < n) {
      ok = false;
      return nullptr;
    }
    const uint8_t* p = bytes.data() + pos;
    pos += n;
    return p;
  }
  // A string of at most `max` characters (longer ones are cut, their bytes skipped).
  std::string String(size_t max) {
    const uint8_t* l = Take(4);
    if (!l) return {};
    const int32_t n = plat::GetI32(l, 0);
    if (n < 0) {
      ok = false;
      return {};
    }
    const uint8_t* p = Take(size_t(n) + 1);
    if (!p) return {};
    size_t len = 0;
    while (len < size_t(n) && p[len]) ++len;
    return std::string(reinterpret_cast<const char*>(p), len < max ? len : max);
  }
  void Section(VPrnSection& s, bool loops) {
    const uint8_t* p = Take(VPrnSection::kSize);
    if (!p) return;
    int32_t count = 0;
    s.Decode(p, count);
    if (!loops) s.loopType = kLoopNone;
    if (count < 0 || count > VPrnSection::kMaxTexts) {
      ok = false;
      return;
    }
    s.texts.resize(size_t(count));
    for (VPrnText& t : s.texts) {
      const uint8_t* tp = Take(VPrnText::kSize);
      if (!tp) return;
      t.Decode(tp);
      t.text = String(kTextMax);
    }
  }
  static constexpr size_t kTextMax = 100000;
};

std::vector<VPrnFmt> TakeSlots(const CVouPrn& store) {
  std::vector<VPrnFmt> out(size_t(CVouPrn::kSlots));
  for (int i = 0; i < CVouPrn::kSlots; ++i) out[size_t(i)] = store.Slot(i);
  return out;
}

void PutSlots(CVouPrn& store, std::vector<VPrnFmt>& slots) {
  for (int i = 0; i < CVouPrn::kSlots; ++i) store.Slot(i) = std::move(slots[size_t(i)]);
}

}  // namespace

std::vector<uint8_t> CVouPrn::Serialize() const {
  std::vector<uint8_t> out(size_t(kFixedBytes), 0);
  for (int s = 0; s < kSlots; ++s)
    if (slots_[size_t(s)].inUse) slots_[size_t(s)].Encode(out.data() + size_t(s) * VPrnFmt::kSize);
  for (const VPrnFmt& f : slots_) {
    if (!f.inUse) continue;
    for (const std::string& h : f.html) PutString(out, h);
    for (const VPrnSection* s : {&f.header, &f.footer, &f.headerFirst, &f.footerLast}) PutSection(out, *s);
    for (const VPrnSection& s : f.surface) PutSection(out, s);
    for (const VPrnColumn& c : f.column) {
      PutString(out, c.title);
      PutString(out, c.total);
      PutString(out, c.carry);
    }
  }
  return out;
}

int CVouPrn::Parse(const std::vector<uint8_t>& bytes) {
  for (VPrnFmt& f : slots_) f = VPrnFmt{};
  if (bytes.size() < size_t(kFixedBytes)) return 0;
  std::array<VPrnFmt, kSlots> read{};
  Reader r{bytes, size_t(kFixedBytes)};
  for (int s = 0; s < kSlots && r.ok; ++s) {
    VPrnFmt& f = read[size_t(s)];
    VPrnFmt::Counts counts;
    f.Decode(bytes.data() + size_t(s) * VPrnFmt::kSize, counts);
    if (!f.inUse) {
      f = VPrnFmt{};
      continue;
    }
    if (counts.nSurface < 0 || counts.nSurface > VPrnFmt::kMaxSurface || counts.nColumn < 0 ||
        counts.nColumn > VPrnFmt::kMaxColumn)
      return 0;
    for (std::string& h : f.html) h = r.String(Reader::kTextMax);
    for (VPrnSection* sec : {&f.header, &f.footer, &f.headerFirst, &f.footerLast}) r.Section(*sec, false);
    for (VPrnSection& sec : f.surface) r.Section(sec, true);
    for (VPrnColumn& c : f.column) {
      c.title = r.String(Reader::kTextMax);
      c.total = r.String(Reader::kTextMax);
      c.carry = r.String(Reader::kTextMax);
    }
    f.Bound();
  }
  if (!r.ok) return 0;
  slots_ = std::move(read);
  return 1;
}

int CVouPrn::Load() {
  FreeAll();
  writable_ = true;
  core::CRecFile table(kFileName, 0);
  const std::string path = table.DataPath();
  // A company closed to writing makes none and sets none aside: it prints
  // from no saved formats.
  const bool closed = plat::IsClosedToWriting(path);
  if (!plat::FileExists(path)) return closed || !core::Company().MayMakeTables() ? 1 : Create();
  if (!table.Open()) {
    // Held by another computer or unreadable: it stays as it is.
    writable_ = false;
    core::MsgBoxIdWarn(kMsgVprnUnreadable, path.c_str());
    return 0;
  }
  plat::File& f = table.GetFile();
  const int64_t size = f.Size();
  std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
  const bool read = size >= 0 && f.ReadAt(bytes.data(), bytes.size(), 0) == bytes.size();
  table.Close();
  if (read && Parse(bytes)) return 1;
  if (closed) {
    FreeAll();
    core::MsgBoxIdWarn(core::kMsgDamagedLeftAlone, path.c_str());
    return 1;
  }
  // Damaged: kept aside under the first free name "vprn.bad", "vprn.bad2", ...
  std::string aside = path + ".bad";
  for (int n = 2; plat::FileExists(aside) && n < 1000; ++n) aside = path + ".bad" + std::to_string(n);
  if (!plat::RenameFile(path, aside)) {
    writable_ = false;
    core::MsgBoxIdWarn(kMsgVprnUnreadable, path.c_str());
    return 0;
  }
  core::MsgBoxIdWarn(kMsgVprnDamaged, path.c_str(), aside.c_str());
  return Create();
}

int CVouPrn::Save() {
  core::CRecFile table(kFileName, 1);
  if (!writable_) {
    core::MsgBoxIdWarn(kMsgNotSaved, table.DataPath().c_str());
    return 0;
  }
  const std::vector<uint8_t> bytes = Serialize();
  core::BeginNoFlush();
  int ok = (plat::FileExists(table.DataPath()) || table.Create()) && table.BeginRewrite();
  ok = ok && table.PutN(bytes.data(), 0, int32_t(bytes.size()), 0);
  // Only a whole file replaces the saved formats; an abandoned rewrite is
  // cleared by the next open.
  if (ok) ok = table.EndRewrite();
  else table.Close();
  core::EndNoFlush();
  if (!ok) core::MsgBoxIdWarn(kMsgNotSaved, table.DataPath().c_str());
  return ok;
}

int CVouPrn::Create() {
  FreeAll();
  writable_ = true;
  return Save();
}

int CommitChange(CVouPrn& store, const std::function<int(CVouPrn&)>& change) {
  core::WriteSection section(core::SectionId::kVoucherFormats);  // a change to the formats
  if (!section) return 0;
  int ok = 0;
  // The slots are put back when the file cannot be read now (held
  // elsewhere: Load has emptied them and the store stays unwritable until
  // a later Load succeeds) and when the disk refuses the changed store (a
  // change the file does not hold is not kept here).
  std::vector<VPrnFmt> kept = TakeSlots(store);
  if (store.Load()) {
    kept = TakeSlots(store);
    if (change(store)) {
      ok = store.Save();
      if (!ok) PutSlots(store, kept);
    }
  } else if (!store.Writable()) {
    PutSlots(store, kept);
  }
  return ok;
}

}  // namespace vouprint
