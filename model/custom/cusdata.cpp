// CCusData: life cycle, definitions, value blocks and the value histories.
#include "model/custom/cusdata.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/store/section.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/custom/cusfiles.h"
#include "model/vouchers/records/cusheap.h"
#include "platform/sys/fs.h"

namespace model {

// Holds the open company's field definitions in places_ and the value histories in the record file
// hist_, and hands value blocks to CusHeap(). A field's histId joins the first two: it is the
// number of the field's record in hist_, so numbering fields also means growing that file. Open
// loads the heap, the histories and then the definitions, and the definition lookups work on
// places_ alone. AddField and PutPlace alter places_, let SaveDefs number new fields and write all
// places at once, and put the old place back if that fails.
CCusData& CusData() {
  static CCusData data;
  return data;
}

CCusData::CCusData() : hist_("cushist", int32_t(CusHist::kSize)) {}

// ---- Life cycle ----------------------------------------------------------------

int CCusData::Create() {
  if (!CusHeap().Create()) return 0;
  if (!hist_.Create() || !hist_.Open()) return 0;
  // With the next id at 1, ExtendHist appends just record 0, which belongs to no field; fields get
  // records from 1 on.
  nextHistId_ = 1;
  const int ok = ExtendHist();
  hist_.Close();
  return ok;
}

int CCusData::Open() {
  Close();
  if (!CusHeap().Open()) {
    // The heap of values is never remade here: losing it loses every value.
    const bool missing = !plat::FileExists(plat::JoinPath(core::Global().CompanyPath(), "cusdata"));
    core::MsgBoxIdWarn(missing ? core::kMsgFileMissing : kMsgFileWontOpen, "cusdata");
    return 0;
  }
  // The history file is opened first because ReadDefs ends by numbering fields and growing that
  // file, and ExtendHist does nothing while it is closed.
  if (!OpenOrCreate(hist_) || !ReadDefs()) {
    Close();
    return 0;
  }
  return 1;
}

// Reads the definitions of every place from "cusdef" and assigns missing
// history ids. A missing file leaves every place empty; one that exists but
// does not open is reported (61270) and nothing is read: 0, since saving the
// empty places over it would lose every definition.
int CCusData::ReadDefs() {
  // Read through the record file so that a rewrite cut short is finished
  // first; whole records only, at most 180.
  core::CRecFile defs("cusdef", int32_t(CusPlace::kSize));
  // Filled apart from places_, so a return on failure leaves the definitions in memory as they
  // were, which matters when AddField rereads in the middle of a session.
  std::array<CusPlace, kCusPlaces> read{};
  if (plat::FileExists(defs.DataPath())) {
    if (!defs.Open()) {
      core::MsgBoxIdWarn(kMsgFileWontOpen, defs.Name());
      return 0;
    }
    const int32_t n = std::min<int32_t>(defs.GetCount(), kCusPlaces);
    std::vector<uint8_t> buf(CusPlace::kSize);
    for (int32_t p = 0; p < n; ++p) {
      if (!defs.Get(buf.data(), p, 0)) break;
      read[size_t(p)].Load(buf.data());
    }
    defs.Close();
  }
  places_ = read;
  // History ids from a damaged file (negative, beyond any possible id, or
  // given twice) are dropped and assigned afresh.
  std::set<int32_t> seen;
  for (CusPlace& place : places_) {
    for (int i = 0; i < place.count; ++i) {
      CusFldDef& d = place.defs[size_t(i)];
      d.order = std::clamp(d.order, 0, kCusMaxOrder);
      if (d.histId == 0) continue;
      // The first field to show an id keeps it, since insert reports false for a later one. Ids 5,
      // 5 and -1 become 5, 0 and 0, and with 5 the highest, AssignHistIds then gives 6 and 7.
      if (d.histId < 0 || d.histId >= kCusMaxHistId || !seen.insert(d.histId).second) d.histId = 0;
    }
  }
  AssignHistIds();
  return 1;
}

void CCusData::Close() {
  hist_.Close();
  CusHeap().Close();
}

// ---- Definitions -----------------------------------------------------------------

int CCusData::GetFieldCount(int place) const { return IsPlace(place) ? places_[size_t(place)].count : 0; }

// The pointer leads into places_, so ReadDefs or a saved change can alter what it shows. Copy the
// definition if it must outlast such a call.
const CusFldDef* CCusData::GetField(int place, int i) const {
  if (!IsPlace(place) || i < 0 || i >= places_[size_t(place)].count) return nullptr;
  return &places_[size_t(place)].defs[size_t(i)];
}

std::string CCusData::GetFieldName(int place, int i) const {
  const CusFldDef* d = GetField(place, i);
  return d ? d->name : std::string();
}

int CCusData::IsHidden(int place, int i) const {
  const CusFldDef* d = GetField(place, i);
  return d && (d->flags & kCffHidden) ? 1 : 0;
}

int CCusData::CountVisible(int place) const {
  int n = 0;
  for (int i = 0; i < GetFieldCount(place); ++i) n += IsHidden(place, i) ? 0 : 1;
  return n;
}

int CCusData::FindFieldIn(const CusPlace& place, const std::string& name, int& index) {
  for (int i = 0; i < std::clamp(place.count, 0, kCusMaxFields); ++i) {
    if (core::EqualNoCase(place.defs[size_t(i)].name, name)) {
      index = i;
      return 1;
    }
  }
  index = -1;
  return 0;
}

int CCusData::FindField(int place, const std::string& name, int& index) const {
  if (!IsPlace(place)) {
    index = -1;
    return 0;
  }
  return FindFieldIn(places_[size_t(place)], name, index);
}

const CusFldDef* CCusData::FieldNamed(int place, const std::string& name, int& index) const {
  return FindField(place, name, index) ? &places_[size_t(place)].defs[size_t(index)] : nullptr;
}

void CCusData::InitField(CusFldDef& def, int32_t order) {
  def = CusFldDef{};
  def.order = order;
}

int CCusData::AddField(int place, const std::string& name, int32_t type) {
  if (!IsPlace(place) || type < kCftString || type > kCftAmtDig4) return 0;
  // Scripts add fields while others have the company open: append to what
  // "cusdef" holds now, not to what this program read at its open, or a
  // field another user added would be overwritten (and its values read as
  // this one's).
  core::WriteSection section(core::SectionId::kCustomValues);
  if (!section) return 0;
  // ReadDefs refreshes all places, not only this one, because SaveDefs writes them all back and
  // would otherwise undo what others changed elsewhere.
  return ReadDefs() ? AppendField(place, name, type) : 0;
}

int CCusData::AppendField(int place, const std::string& name, int32_t type) {
  CusPlace& p = places_[size_t(place)];
  // Cut before the lookup, so a longer name whose first 50 characters match an existing field is
  // refused instead of becoming a second field of that name.
  const std::string cut = name.substr(0, kCusNameMax);
  int existing;
  if (p.count >= kCusMaxFields || core::Trim(cut).empty() || FindFieldIn(p, cut, existing)) return 0;
  const CusPlace before = p;
  CusFldDef& d = p.defs[size_t(p.count)];
  // The slot is the count before it grows: in a place with 3 fields the new one takes slot 3 and
  // order 3, and the count becomes 4.
  InitField(d, p.count);
  d.name = cut;
  d.type = type;
  ++p.count;
  if (SaveDefs()) return 1;
  p = before;  // not stored: keep what "cusdef" holds
  return 0;
}

int CCusData::PutPlace(int place, const CusPlace& defs) {
  if (!IsPlace(place)) return 0;
  CusPlace p = defs;
  p.count = std::clamp(p.count, 0, kCusMaxFields);
  for (int i = 0; i < kCusMaxFields; ++i) {
    CusFldDef& d = p.defs[size_t(i)];
    if (i >= p.count) {
      d = CusFldDef{};
      continue;
    }
    if (d.name.size() > kCusNameMax) d.name.resize(kCusNameMax);
    d.order = std::clamp(d.order, 0, kCusMaxOrder);
  }
  const CusPlace before = places_[size_t(place)];
  places_[size_t(place)] = p;
  if (SaveDefs()) return 1;
  places_[size_t(place)] = before;  // not stored: keep what "cusdef" holds
  return 0;
}

void CCusData::AssignHistIds() {
  // Starting at 0 makes 1 the lowest id handed out, which leaves 0 free to mean no id yet. Ids 4,
  // 0, 2, 0 become 4, 5, 2, 6, and nextHistId_ ends at 7.
  int32_t top = 0;
  for (const CusPlace& p : places_)
    for (int i = 0; i < p.count; ++i) top = std::max(top, p.defs[size_t(i)].histId);
  nextHistId_ = top + 1;
  for (CusPlace& p : places_)
    for (int i = 0; i < p.count; ++i)
      if (p.defs[size_t(i)].histId == 0) p.defs[size_t(i)].histId = nextHistId_++;
  ExtendHist();
}

// Appends empty history records up to the next id ("cushist" must be open).
int CCusData::ExtendHist() {
  if (!hist_.IsOpen()) return 0;
  const int32_t have = hist_.GetCount();
  // More records than ids is fine, as the file only grows here. With 5 records and a next id of 8,
  // the call below adds 3, numbers 5 to 7.
  if (have >= nextHistId_) return 1;
  uint8_t empty[CusHist::kSize];
  CusHist{}.Store(empty);
  return hist_.InitData(empty, have, nextHistId_ - have);
}

int CCusData::SaveDefs() {
  // Refused before the history grows for new fields.
  if (core::RefuseIfBooksClosed()) return 0;
  // Must come before the buffer is filled, or new fields would be written without their ids.
  AssignHistIds();
  std::vector<uint8_t> buf(kCusDefFileSize);
  for (size_t p = 0; p < places_.size(); ++p) places_[p].Store(buf.data() + CusPlace::kSize * p);
  core::CRecFile defs("cusdef", int32_t(CusPlace::kSize));
  if (!plat::FileExists(defs.DataPath()) && !defs.Create()) return 0;
  core::BeginNoFlush();
  int ok = defs.BeginRewrite();
  if (ok) ok = defs.PutN(buf.data(), 0, kCusPlaces, 0);
  const int done = ok ? defs.EndRewrite() : 0;
  core::EndNoFlush();
  return ok && done;
}

// ---- Values ------------------------------------------------------------------------

int CCusData::GetValues(int32_t handle, std::string& out) { return CusHeap().GetValues(handle, out); }

int32_t CCusData::PutValues(int32_t handle, const std::string& block) {
  if (block.empty() || block.size() > size_t(kMaxBlock)) return -1;
  return CusHeap().PutValues(handle, block);
}

// Pieces are counted from 0: in a block of three values, index 1 gives the second and index 3
// gives an empty string.
std::string CCusData::ValueOf(const std::string& block, int i) {
  std::string out;
  if (i < 0 || !core::GetTabField(block.c_str(), i, out)) out.clear();
  return out;
}

const char* CCusData::GetStr(int32_t handle, int i) {
  std::string block;
  // str_ is one buffer for GetStr and the typed getters that call it, so reading a number or a
  // date also overwrites the text an earlier GetStr returned.
  str_ = GetValues(handle, block) ? ValueOf(block, i) : std::string();
  if (str_.size() > kCusValueMax) str_.resize(kCusValueMax);
  return str_.c_str();
}

int32_t CCusData::GetInt(int32_t handle, int i) { return int32_t(std::strtol(GetStr(handle, i), nullptr, 10)); }

double CCusData::GetAmt(int32_t handle, int i) { return std::strtod(GetStr(handle, i), nullptr); }

int32_t CCusData::GetDate(int32_t handle, int i) {
  core::PackedDate date = -1;
  return core::ParseDate(GetStr(handle, i), date, 0, 1) ? date : -1;
}

int CCusData::GetBool(int32_t handle, int i) { return std::string(GetStr(handle, i)) == "Yes" ? 1 : 0; }

// ---- History -----------------------------------------------------------------------

int CCusData::ReadHist(int32_t n, CusHist& out) {
  if (!hist_.IsOpen() || n < 1) return 0;
  return core::GetRecord<CusHist::kSize>(hist_, n, out);
}

int CCusData::PutHist(const CusHist& rec, int32_t n) {
  // A write must hit a record that exists; new ones come only from ExtendHist. No section is taken
  // here, so a caller that reads, changes and writes a record must hold it, as AddHistory does.
  if (!hist_.IsOpen() || n < 1 || n >= hist_.GetCount() || core::RefuseIfBooksClosed()) return 0;
  return core::PutRecord<CusHist::kSize>(hist_, n, rec);
}

int CCusData::IsInHistory(int place, int field, const std::string& text) {
  if (text.empty()) return 1;
  const CusFldDef* d = GetField(place, field);
  CusHist h;
  if (!d || d->histId <= 0 || !ReadHist(d->histId, h)) return 0;
  for (int k = 0; k < h.count; ++k)
    if (core::EqualNoCase(h.values[size_t(k)], text)) return 1;
  return 0;
}

void CCusData::FillHistCombo(int place, int field, std::vector<std::string>& out) {
  out.clear();
  const CusFldDef* d = GetField(place, field);
  CusHist h;
  if (!d || d->histId <= 0 || !ReadHist(d->histId, h)) return;
  // Slot order is not age order once the ring has wrapped: a 41st value sits in slot 0 and comes
  // out first.
  for (int k = 0; k < h.count; ++k) out.push_back(h.values[size_t(k)]);
}

void CCusData::AddHistory(int place, const std::string& block) {
  if (!IsPlace(place)) return;
  core::WriteSection section(core::SectionId::kCustomValues);
  if (!section) return;
  const CusPlace& p = places_[size_t(place)];
  for (int i = 0; i < p.count; ++i) {
    const CusFldDef& d = p.defs[size_t(i)];
    if (d.histId <= 0 || (d.flags & kCffNoUpdate)) continue;
    std::string value = ValueOf(block, i);
    // Cut first, so the comparison sees the text as it would be stored; a long value entered again
    // is then found and not added twice.
    if (value.size() > kCusValueMax) value.resize(kCusValueMax);
    CusHist h;
    if (!ReadHist(d.histId, h)) continue;
    if (onHistoryRead) onHistoryRead();
    bool known = false;
    for (int k = 0; k < h.count && !known; ++k) known = core::EqualNoCase(h.values[size_t(k)], value);
    if (known) continue;
    if (h.count < kCusHistValues) ++h.count;
    // next is the slot to fill, and in a full ring it holds the oldest value. With 40 values and
    // next at 39, the new one replaces slot 39 and next returns to 0.
    h.values[size_t(h.next)] = value;
    h.next = (h.next + 1) % kCusHistValues;
    PutHist(h, d.histId);
  }
}

}  // namespace model
