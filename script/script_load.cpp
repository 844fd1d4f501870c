// Loading a compiled script, its persistent values (".cnf"), and releasing it.
//
// The ".cnf" file is a sequence of records {name (31 bytes), type, length n,
// n value bytes}. Reading never trusts a length: a record that does not fit
// in what is left of the file ends the reading, and a record whose length does
// not suit its variable's type is skipped whole.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "script/script.h"
#include "platform/sys/text.h"

namespace script {
namespace {

constexpr int kCnfNameSize = 31;
constexpr size_t kMaxNameLength = 27;

bool ReadWhole(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Value types whose value word is a plain number (kept in the ".cnf" file).
bool NumberType(int32_t t) {
  return t == kTypeAmount || t == kTypeBool || t == kTypeInt || t == kTypeAccount || t == kTypeDate ||
         t == kTypeGroup;
}


// "mods\\x" names a file in a subfolder of the program folder.
std::string ToPath(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

CScript::CScript() : prep_(std::make_unique<Prepared>()), active_(&BasePeriod()) {
  nestedParam = 0;
  eventArg1 = -1;
  ResetContext();
  CurrentRun() = RunArgs{};
  loaded_ = false;
}

CScript::~CScript() { FreeTables(); }

Period& CScript::BasePeriod() {
  static Period p;
  return p;
}
Period& CScript::ProgramPeriod() {
  static Period p;
  return p;
}
RunArgs& CScript::CurrentRun() {
  static RunArgs r;
  return r;
}
void CScript::SetPeriod(int32_t from, int32_t to) {
  ProgramPeriod().from = from;
  ProgramPeriod().to = to;
}
void CScript::SetCurAcc(int32_t account) { ProgramPeriod().curAcc = account; }

void CScript::ResetContext() {
  int32_t f = core::CompanyCtx().firstMonth;
  Period& p = ProgramPeriod();
  p.from = core::MakeDate(f, 1);
  p.to = core::MakeDate(f + 11, core::DaysInMonth(f + 11));
  p.yearStart = p.from;
  p.curAcc = -1;
  BasePeriod() = p;
}

int CScript::Load(const std::string& name, int fromProgramFolder) {
  std::string file = ToPath(name) + ".ksb";
  const core::CGlobal& g = core::Global();
  std::string path = fromProgramFolder ? plat::JoinPath(g.ProgramPath(), file) : plat::JoinPath(g.CompanyPath(), file);
  std::vector<uint8_t> bytes;
  name_ = name.substr(0, kMaxNameLength);
  if (!ReadWhole(path, &bytes)) {
    FreeTables();
    loaded_ = false;
    return 0;
  }
  return LoadBytes(name, path, bytes.data(), bytes.size());
}

int CScript::LoadBytes(const std::string& name, const std::string& path, const uint8_t* data, size_t size) {
  name_ = name.substr(0, kMaxNameLength);
  FreeTables();
  loaded_ = false;
  if (size >= 4) {
    int32_t version = plat::GetI32(data, 0);
    if (version != kVersionA && version != kVersionB) return 0;  // not ours: no message
  }
  KsbFile f;
  std::string why;
  if (!f.Parse(data, size, &why) || !VerifyKsb(f, &why)) {
    core::MsgBoxId(kMsgScriptDamaged, path, why);
    return 0;
  }
  file_ = std::move(f);
  loadWord = 0;
  HoldDroppedVars();
  vals_.assign(size_t(file_.Count(kTabVars)), VarValue{});
  for (int i = 0; i < file_.Count(kTabVars); ++i) {
    const uint8_t* rec = file_.Rec(kTabVars, i);
    // Only plain numbers are taken from the file; the words of texts and
    // objects held addresses when the file was written and mean nothing now.
    if (NumberType(GetWord(rec, var::kType))) std::memcpy(vals_[size_t(i)].word, rec + var::kValue, 8);
  }
  Prepare();
  loaded_ = true;
  LoadVars();
  RunHandler(hdr::kOnLoad);
  return 1;
}

std::string CScript::VarsPath() const {
  std::string base = name_;
  size_t slash = base.find_last_of("\\/");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  return plat::JoinPath(core::Global().CompanyPath(), base + ".cnf");
}

void CScript::LoadVars() {
  std::vector<uint8_t> b;
  if (!ReadWhole(VarsPath(), &b)) {
    RunHandler(hdr::kFirstRun);
    return;
  }
  size_t pos = 0;
  while (b.size() - pos >= size_t(kCnfNameSize + 8)) {
    std::string stored = plat::GetStr(b.data(), pos, kCnfNameSize);
    int32_t type = plat::GetI32(b.data(), pos + kCnfNameSize);
    int32_t n = plat::GetI32(b.data(), pos + kCnfNameSize + 4);
    pos += kCnfNameSize + 8;
    if (n < 0 || size_t(n) > b.size() - pos) break;  // a damaged record: nothing after it can be trusted
    const uint8_t* value = b.data() + pos;
    pos += size_t(n);
    int v = -1;
    for (int i = 0; i < VarCount() && v < 0; ++i) {
      const uint8_t* rec = file_.Rec(kTabVars, i);
      if (GetWord(rec, var::kStorage) == var::kPersistent && GetWord(rec, var::kType) == type &&
          plat::EqualNoCase(GetText(rec, var::kName, kCnfNameSize), stored))
        v = i;
    }
    if (v < 0) continue;
    if (NumberType(type) && n == 8) {
      std::memcpy(vals_[size_t(v)].word, value, 8);
    } else if (type == kTypeString) {
      size_t len = 0;
      while (len < size_t(n) && value[len]) ++len;
      vals_[size_t(v)].text.reset();
      if (n > 0) vals_[size_t(v)].text = std::string(reinterpret_cast<const char*>(value), len);
    }
  }
}

void CScript::SaveVars() {
  std::vector<uint8_t> out;
  for (int i = 0; i < VarCount(); ++i) {
    const uint8_t* rec = file_.Rec(kTabVars, i);
    if (GetWord(rec, var::kStorage) != var::kPersistent) continue;
    int32_t type = GetWord(rec, var::kType);
    size_t at = out.size();
    out.resize(at + kCnfNameSize + 8, 0);
    std::memcpy(out.data() + at, rec + var::kName, kCnfNameSize);
    plat::PutI32(out.data(), at + kCnfNameSize, type);
    int32_t n = 0;
    if (NumberType(type)) {
      n = 8;
      out.insert(out.end(), vals_[size_t(i)].word, vals_[size_t(i)].word + 8);
    } else if (type == kTypeString && vals_[size_t(i)].text) {
      const std::string& t = *vals_[size_t(i)].text;
      n = int32_t(t.size() + 1);
      out.insert(out.end(), t.begin(), t.end());
      out.push_back(0);
    }
    plat::PutI32(out.data(), at + kCnfNameSize + 4, n);
  }
  // Whole or not at all: a crash or a refused write keeps the values stored
  // before; of two writers at once the last one's file stays. A failure
  // leaves the values unstored, without a message.
  plat::ReplaceFileContents(VarsPath(), out.data(), out.size());
}

void CScript::FreeTables() {
  // Texts and objects the variables own are released here; objects a variable
  // only borrowed (external ones) belong to whoever set them.
  HoldDroppedVars();
  vals_.clear();
  file_ = KsbFile();
  for (auto& t : file_.tables) t.clear();
  SetPrepared(nullptr);
}

int CScript::FindVar(const std::string& name) const {
  for (int i = 0; i < VarCount(); ++i)
    if (plat::EqualNoCase(GetText(file_.Rec(kTabVars, i), var::kName, var::kNameSize), name)) return i;
  return -1;
}

const std::optional<std::string>& CScript::VarText(int v) const {
  static const std::optional<std::string> none;
  return Var(v) ? vals_[size_t(v)].text : none;
}
void CScript::HoldDroppedVars() {
  if (callDepth_ > 0)
    for (VarValue& var : vals_) HoldDropped(var.object);
}

ScriptObject* CScript::VarObject(int v) const { return Var(v) ? vals_[size_t(v)].object.get() : nullptr; }
std::shared_ptr<ScriptObject> CScript::VarObjectRef(int v) const {
  return Var(v) ? vals_[size_t(v)].object : nullptr;
}
void CScript::SetVarText(int v, std::optional<std::string> text) {
  if (Var(v)) vals_[size_t(v)].text = std::move(text);
}
void CScript::SetVarObject(int v, std::shared_ptr<ScriptObject> object) {
  if (!Var(v)) return;
  HoldDropped(vals_[size_t(v)].object);
  vals_[size_t(v)].object = std::move(object);
  plat::PutI32(vals_[size_t(v)].word, 0, vals_[size_t(v)].object ? 1 : 0);
}

}  // namespace script
