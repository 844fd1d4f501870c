// CProd: adding, changing, deleting and reading production procedures.
#include "model/stock/prod.h"

#include <vector>

#include "core/store/sync.h"
#include "model/books_env.h"
#include "model/stock/runtable.h"
#include "model/text.h"

namespace model {

// Keeps the procedure records cached in defs_ and reads their item lines from the file only when
// asked. Add, Modify and Delete pass a body to Change, which reloads defs_ before and after it, so
// the bodies write to the files and leave the cache alone. Lookups use the cache as last loaded.
CProd& Prod() {
  static CProd prod;
  return prod;
}

CProd::CProd() : prodHdr_("prodHdr", int32_t(kProdDefSize)), prodItem_("prodItem", int32_t(kProdItemSize)) {}

int CProd::Create() { return CreateRunTables(prodHdr_, prodItem_, defs_); }

int CProd::Open() { return OpenRunTable<kProdDefSize>(prodHdr_, defs_); }

void CProd::Close() { CloseRunTables(prodHdr_, prodItem_, defs_); }

int CProd::Load() { return GetAllRecords<kProdDefSize>(prodHdr_, defs_); }

// Returns 0 without running the body when the section is refused or the first load fails.
int CProd::Change(const std::function<int()>& body) {
  return ChangeRunTable([this] { return Load(); }, body);
}

// A count of zero or less succeeds with no lines.
int CProd::ReadLines(const ProdDef& def, std::vector<ProdItem>& out) {
  out.clear();
  if (def.itemCount > kMaxLines) return 0;
  return ReadRun<kProdItemSize>(prodItem_, def.firstItem, def.itemCount, out);
}

int CProd::Add(const ProdDef& defIn) {
  if (defIn.items.size() > size_t(kMaxLines)) return 0;
  return Change([&] {
    ProdDef def = defIn;
    def.itemCount = int32_t(def.items.size());
    def.firstItem = RunStart(prodItem_, -1, 0, def.itemCount);
    // Lines go first, so a failed write leaves no procedure pointing at missing lines.
    if (def.firstItem < 0 || !WriteRun<kProdItemSize>(prodItem_, def.firstItem, def.items)) return 0;
    return core::PutRecord<kProdDefSize>(prodHdr_, int32_t(defs_.size()), def);
  });
}

int CProd::Modify(int index, const ProdDef& defIn) {
  if (defIn.items.size() > size_t(kMaxLines)) return 0;
  return Change([&] {
    // Tested after the reload, since the table may have changed since the caller took its index.
    if (index < 0 || index >= Count()) return 0;
    const ProdDef& stored = defs_[size_t(index)];
    ProdDef def = defIn;
    // With 12 lines stored at 30, saving 8 stays at 30 and stores count 8; growing to 10 later
    // then moves the run to the end.
    def.itemCount = int32_t(def.items.size());
    // A run that grows, or one that does not lie inside the file, goes to the end.
    def.firstItem = RunStart(prodItem_, stored.firstItem, stored.itemCount, def.itemCount);
    if (def.firstItem < 0 || !WriteRun<kProdItemSize>(prodItem_, def.firstItem, def.items)) return 0;
    return core::PutRecord<kProdDefSize>(prodHdr_, index, def);
  });
}

// Later procedures move down one index; their lines stay put, so each firstItem still holds.
int CProd::Delete(int index) {
  return Change([&] {
    if (index < 0 || index >= Count()) return 0;
    std::vector<ProdDef> rest = defs_;
    rest.erase(rest.begin() + index);
    return RewriteAllRecords<kProdDefSize>(prodHdr_, rest);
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

// The pointer lasts only until defs_ is next loaded or cleared, which any change does.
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
  // The index travels with the name, so a sorted row still leads to its procedure.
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
