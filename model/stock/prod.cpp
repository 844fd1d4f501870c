// CProd: adding, changing, deleting and reading production procedures.
#include "model/stock/prod.h"

#include <vector>

#include "core/sync.h"
#include "model/accounts/books_env.h"
#include "model/text.h"

namespace model {

CProd& Prod() {
  static CProd prod;
  return prod;
}

CProd::CProd() : prodHdr_("prodHdr", int32_t(kProdDefSize)), prodItem_("prodItem", int32_t(kProdItemSize)) {}

int CProd::Create() {
  defs_.clear();
  return prodHdr_.Create() && prodItem_.Create() ? 1 : 0;
}

int CProd::Open() {
  if (!prodHdr_.Open()) return 0;
  return Load();
}

void CProd::Close() {
  prodHdr_.Close();
  prodItem_.Close();
  defs_.clear();
}

int CProd::Load() {
  defs_.clear();
  if (!prodHdr_.IsOpen()) return 0;
  const int32_t n = prodHdr_.GetCount();
  if (n <= 0) return 1;
  std::vector<uint8_t> buf(size_t(n) * kProdDefSize);
  if (!prodHdr_.GetN(buf.data(), 0, n, 0)) return 0;
  defs_.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) defs_[size_t(i)].Load(buf.data() + size_t(i) * kProdDefSize);
  return 1;
}

int CProd::Change(const std::function<int()>& body) {
  if (!env::StartCritical(5)) return 0;
  int ok = Load() ? body() : 0;
  Load();
  env::EndCritical();
  return ok;
}

int CProd::WriteLines(int32_t first, const std::vector<ProdItem>& lines) {
  if (lines.empty()) return 1;
  if (!prodItem_.Open()) return 0;
  std::vector<uint8_t> buf(lines.size() * kProdItemSize);
  for (size_t i = 0; i < lines.size(); ++i) lines[i].Store(buf.data() + i * kProdItemSize);
  const int ok = prodItem_.PutN(buf.data(), first, int32_t(lines.size()), 0);
  prodItem_.Close();
  return ok;
}

int CProd::ReadLines(const ProdDef& def, std::vector<ProdItem>& out) {
  out.clear();
  if (def.itemCount <= 0) return 1;
  if (def.itemCount > kMaxLines || !prodItem_.Open()) return 0;
  int ok = 0;
  if (def.firstItem >= 0 && int64_t(def.firstItem) + def.itemCount <= prodItem_.GetCount()) {
    std::vector<uint8_t> buf(size_t(def.itemCount) * kProdItemSize);
    ok = prodItem_.GetN(buf.data(), def.firstItem, def.itemCount, 0);
    if (ok) {
      out.resize(size_t(def.itemCount));
      for (int i = 0; i < def.itemCount; ++i) out[size_t(i)].Load(buf.data() + size_t(i) * kProdItemSize);
    }
  }
  prodItem_.Close();
  return ok;
}

int CProd::Add(const ProdDef& defIn) {
  if (defIn.items.size() > size_t(kMaxLines)) return 0;
  return Change([&] {
    ProdDef def = defIn;
    def.itemCount = int32_t(def.items.size());
    if (!prodItem_.Open()) return 0;
    def.firstItem = prodItem_.GetCount();
    prodItem_.Close();
    if (!WriteLines(def.firstItem, def.items)) return 0;
    return core::PutRecord<kProdDefSize>(prodHdr_, int32_t(defs_.size()), def);
  });
}

int CProd::Modify(int index, const ProdDef& defIn) {
  if (defIn.items.size() > size_t(kMaxLines)) return 0;
  return Change([&] {
    if (index < 0 || index >= Count()) return 0;
    const ProdDef& stored = defs_[size_t(index)];
    ProdDef def = defIn;
    def.itemCount = int32_t(def.items.size());
    if (!prodItem_.Open()) return 0;
    // A run that grows, or one that does not lie inside the file, goes to the end.
    const int32_t count = prodItem_.GetCount();
    const bool inPlace = stored.itemCount >= def.itemCount && stored.firstItem >= 0 &&
                         int64_t(stored.firstItem) + def.itemCount <= count;
    def.firstItem = inPlace ? stored.firstItem : count;
    prodItem_.Close();
    if (!WriteLines(def.firstItem, def.items)) return 0;
    return core::PutRecord<kProdDefSize>(prodHdr_, index, def);
  });
}

int CProd::Delete(int index) {
  return Change([&] {
    if (index < 0 || index >= Count()) return 0;
    std::vector<ProdDef> rest = defs_;
    rest.erase(rest.begin() + index);
    std::vector<uint8_t> buf(rest.size() * kProdDefSize);
    for (size_t i = 0; i < rest.size(); ++i) rest[i].Store(buf.data() + i * kProdDefSize);
    const int ok = prodHdr_.BeginRewrite() && prodHdr_.PutN(buf.data(), 0, int32_t(rest.size()), 0) &&
                   prodHdr_.EndRewrite();
    core::ForgetKnownLengths();
    return prodHdr_.Open() && ok ? 1 : 0;
  });
}

int CProd::Get(int index, ProdDef& def) {
  InitDef(def);
  if (index < 0 || index >= Count()) return 0;
  def = defs_[size_t(index)];
  if (!ReadLines(def, def.items)) {
    InitDef(def);
    return 0;
  }
  return 1;
}

const ProdDef* CProd::GetProc(int index) const {
  return index >= 0 && index < Count() ? &defs_[size_t(index)] : nullptr;
}

int CProd::FindItem(int item) {
  if (item < 0) return -1;
  for (int i = 0; i < Count(); ++i) {
    std::vector<ProdItem> lines;
    ReadLines(defs_[size_t(i)], lines);
    for (const ProdItem& l : lines)
      if (l.item == item) return i;
  }
  return -1;
}

int CProd::FindByName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (EqualNoCase(defs_[size_t(i)].name, name)) return i;
  return -1;
}

std::unique_ptr<core::ListboxServer> CProd::FillList() const {
  auto list = std::make_unique<core::ListboxServer>();
  list->Alloc(Count() > 0 ? Count() : 1);
  for (int i = 0; i < Count(); ++i) list->Add(defs_[size_t(i)].name, i);
  list->Sort();
  list->ShowAll();
  return list;
}

int CProd::Edit() {
  if (!core::Sync().BeginExclusive()) return 0;
  Load();
  if (dialogs.listProcedures) dialogs.listProcedures();
  core::Sync().EndExclusive();
  return 1;
}

}  // namespace model
