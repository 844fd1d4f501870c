// The standard remarks: whole reads at open, whole rewrites on change, the
// per-type views shared with the dialog.
#include "model/notes/stdrem.h"

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace model {

void StdRemRec::Load(const uint8_t* p) {
  type = plat::GetI32(p, kOffType);
  text = plat::GetStr(p, kOffText, kTextWidth);
  if (text.size() > kMaxText) text.resize(kMaxText);
}

void StdRemRec::Store(uint8_t* p) const {
  plat::PutI32(p, kOffType, type);
  plat::PutStr(p, kOffText, kTextWidth, text.substr(0, kMaxText));
}

bool StdRemRec::IsValid() const {
  return type >= 0 && type < core::kVouTypes && text.find_first_not_of(" \t\r\n") != std::string::npos;
}

namespace {

core::CRecFile& Table() {
  static core::CRecFile table("stdrem", int32_t(StdRemRec::kSize));
  return table;
}

}  // namespace

int CStdRem::Create() {
  Free();
  return Table().Create();
}

int CStdRem::Open() {
  Free();
  core::CRecFile& t = Table();
  // Only a missing file is created; the company opens without remarks
  // either way. An existing file that cannot be read is never overwritten.
  if (!plat::FileExists(t.DataPath())) {
    // Made by nobody in a company closed to writing: no remarks.
    if (core::Company().MayMakeTables()) t.Create();
    return 1;
  }
  t.SetSavedWhole();
  if (!t.Open()) {
    unreadable_ = true;
    return 1;
  }
  // A counter unlike the data, left as found where the company is closed
  // to writing: no remarks are read from it, and it is named.
  if (t.CountDisagreed()) {
    t.Close();
    unreadable_ = true;
    core::MsgBoxIdWarn(core::kMsgDamagedLeftAlone, t.DataPath());
    return 1;
  }
  // Whole records only: a torn tail is left out (noted) and goes with the
  // next save.
  torn_ = !t.IsSizeWhole();
  int32_t n = t.GetCount();
  std::vector<uint8_t> buf(size_t(n) * StdRemRec::kSize);
  if (n > 0 && !t.GetN(buf.data(), 0, n, 0)) {
    unreadable_ = true;
    n = 0;
  }
  for (int32_t i = 0; i < n; ++i) {
    StdRemRec r;
    r.Load(buf.data() + size_t(i) * StdRemRec::kSize);
    if (r.IsValid())
      recs_.push_back(std::move(r));
    else
      ++dropped_;
  }
  t.Close();
  return 1;
}

int CStdRem::Save() {
  if (unreadable_) return 0;
  core::CRecFile& t = Table();
  std::vector<uint8_t> buf(recs_.size() * StdRemRec::kSize);
  for (size_t i = 0; i < recs_.size(); ++i) recs_[i].Store(buf.data() + i * StdRemRec::kSize);
  if (!t.BeginRewrite()) return 0;
  if (!t.PutN(buf.data(), 0, int32_t(recs_.size()), 0)) {
    t.Close();
    return 0;
  }
  return t.EndRewrite();
}

void CStdRem::Free() {
  recs_.clear();
  dropped_ = 0;
  torn_ = false;
  unreadable_ = false;
}

int CStdRem::CountOfType(int type, const Array& array) {
  int n = 0;
  for (const StdRemRec& r : array) n += r.type == type;
  return n;
}

int CStdRem::IndexOf(int type, int n, const Array& array) {
  if (n < 0) return -1;
  for (size_t i = 0; i < array.size(); ++i)
    if (array[i].type == type && n-- == 0) return int(i);
  return -1;
}

std::string CStdRem::GetNth(int type, int n, const Array& array) {
  int i = IndexOf(type, n, array);
  return i < 0 ? std::string() : array[size_t(i)].text;
}

void CStdRem::FillCombo(int type, RemarkCombo& combo) const {
  std::string typed = combo.GetEditText().substr(0, 199);
  combo.ResetContent();
  for (const StdRemRec& r : recs_)
    if (r.type == type) combo.AddString(r.text);
  combo.SetEditText(typed);
}

int CStdRem::Add(int type, const std::string& text) {
  StdRemRec rec;
  rec.type = type;
  rec.text = core::Trim(text).substr(0, StdRemRec::kMaxText);
  if (!rec.IsValid()) return 0;
  for (const StdRemRec& r : recs_)
    if (r.type == type && r.text == rec.text) return 0;
  if (!core::Sync().BeginExclusive()) return 0;  // it told the user (57659)
  recs_.push_back(rec);
  int ok = Save();
  core::Sync().EndExclusive();
  if (!ok) recs_.pop_back();
  return ok;
}

int CStdRem::Append(int type, const std::string& text) {
  StdRemRec rec;
  rec.type = type;
  rec.text = text.substr(0, StdRemRec::kMaxText);
  if (!rec.IsValid()) return 0;
  recs_.push_back(rec);
  if (Save()) return 1;
  recs_.pop_back();
  return 0;
}

int CStdRem::Edit() {
  if (!editDialog) return 0;
  Array copy = recs_;
  if (!editDialog(copy)) return 0;
  for (StdRemRec& r : copy) {
    r.text = core::Trim(r.text).substr(0, StdRemRec::kMaxText);
    if (!r.IsValid()) return 0;
  }
  Array old = std::move(recs_);
  recs_ = std::move(copy);
  if (Save()) return 1;
  recs_ = std::move(old);
  return 0;
}

CStdRem& StdRem() {
  static CStdRem object;
  return object;
}

}  // namespace model
