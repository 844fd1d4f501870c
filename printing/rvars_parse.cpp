// The names of the print variables, field parsing and the choice of the
// voucher line and party a field refers to.
#include <cctype>
#include <cstring>

#include "core/values/textutil.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/buffer/voutype.h"
#include "printing/rvars.h"

namespace printing {

// The position in this table is the variable's code, as RVarFind returns it: "cname" is 0 and
// "amt" is 6. Moving or inserting a name changes the codes of those after it.
const char* const kRVarNames[kRVarCount] = {
    "cname", "caddr1", "caddr2", "caddr3", "caddr4", "aName", "amt", "vCus", "eCus", "currH", "currL",
    "pgno", "rptName", "today", "time", "dateRange", "date", "aDescr", "iDescr", "rem", "ref", "eDescr",
    "pName", "paddr1", "paddr2", "paddr3", "paddr4", "pcst", "ppan", "pmail", "psst", "pfax", "pphm",
    "ppho", "pphr", "qty", "rate", "unit", "iName", "srNum", "rtQty", "rtAmt", "rtDrAmt", "rtCrAmt",
    "pAmt", "vNum", "vType", "aCus", "iCus", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",
    "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "pCus", "pcrlimit", "iTot",
    "iDrTot", "iCrTot", "aTot", "aDrTot", "aCrTot", "qTot", "rptMode", "note", "pqty", "punit", "disc",
    "pdisc", "bVnum", "bbVnum", "bbbVnum", "bRef", "bbRef", "bbbRef", "bDate", "bbDate", "bbbDate",
    "iCode", "vCusTot", "copyName", "nonPName", "rintoq", "iGName", "pDesc"};

int RVarFind(const std::string& name) {
  for (int i = 0; i < kRVarCount; ++i)
    if (core::EqualNoCase(kRVarNames[i], name)) return i;
  return -1;
}

namespace {

// A positive decimal number, else 0 (absent).
int32_t LineOption(const std::string& v) {
  // Six digits at most keep the number well inside the range of stol and int32_t; a longer value
  // counts as absent.
  if (v.empty() || v.size() > 6 || !core::IsDigits(v.c_str())) return 0;
  return int32_t(std::stol(v));
}

// Unknown keys are ignored. A bad "dig" value leaves the earlier setting, whereas an unknown "fmt"
// value goes back to kFmtDrCr.
void SetOption(RVarOptions& o, const std::string& key, const std::string& value) {
  if (core::EqualNoCase(key, "iei")) {
    o.iei = LineOption(value);
  } else if (core::EqualNoCase(key, "aei")) {
    o.aei = LineOption(value);
  } else if (core::EqualNoCase(key, "dig")) {
    if (core::EqualNoCase(value, "c")) o.dig = kDigCompany;
    else if (core::EqualNoCase(value, "u")) o.dig = kDigUnit;
    else if (value.size() == 1 && value[0] >= '0' && value[0] <= '4') o.dig = value[0] - '0';
  } else if (core::EqualNoCase(key, "fmt")) {
    // The order must follow RVarFmt, since the index found is stored as the format: "dr" is 4,
    // kFmtDr. The loop starts at 1, so an empty value keeps the default.
    static const char* const kFmts[] = {"", "u", "q", "w", "dr", "cr"};
    o.fmt = kFmtDrCr;
    for (int i = 1; i < 6; ++i)
      if (core::EqualNoCase(value, kFmts[i])) o.fmt = i;
  } else if (core::EqualNoCase(key, "cusfld")) {
    o.cusfld = value.substr(0, kCusFldMax);
  }
}

}  // namespace

// Splits the field at each bar; a part with an equals sign is an option, any other part is the
// name, and the last name wins. "amt|dig=2|fmt=dr" gives code 6, dig 2 and fmt 4. Keys and values
// are trimmed, the name is taken as written.
bool RVarParse(const char* text, RVarOptions& o) {
  o = RVarOptions{};
  bool haveName = false;
  const char* p = text;
  for (;;) {
    const char* end = std::strchr(p, '|');
    std::string part = end ? std::string(p, size_t(end - p)) : std::string(p);
    size_t eq = part.find('=');
    if (eq != std::string::npos) {
      SetOption(o, core::Trim(part.substr(0, eq)), core::Trim(part.substr(eq + 1)));
    } else {
      o.name = part;
      haveName = true;
    }
    if (!end) break;
    p = end + 1;
  }
  o.code = haveName ? RVarFind(o.name) : -1;
  return o.code >= 0;
}

// First settles which voucher line the field means, then who the party is. Without a voucher only
// the context's party is filled in.
void RVarPickEntry(const PrnCtx& ctx, RVarEntry& e, const RVarOptions& o) {
  e = RVarEntry{};
  e.party = ctx.party;
  const model::CVoucher* v = ctx.voucher;
  if (!v) return;
  if (o.iei > 0) {
    e.itemLine = o.iei - 1;
  } else if (o.aei > 0) {
    e.accLine = ctx.firstAccEntry + o.aei - 1;
  } else {
    e.itemLine = ctx.itemEntry;
    e.accLine = ctx.accEntry;
  }
  // An item line rules out the account line, so at most one of the two stays set. An index outside
  // the voucher becomes -1 and leaves the account and item at -1.
  if (e.itemLine != -1) {
    e.accLine = -1;
    if (e.itemLine >= 0 && e.itemLine < v->hdr.cISplit) {
      e.acc = v->items[size_t(e.itemLine)].acc;
      e.item = v->items[size_t(e.itemLine)].item;
    } else {
      e.itemLine = -1;
    }
  } else if (e.accLine != -1) {
    if (e.accLine >= 0 && e.accLine < v->hdr.cASplit) e.acc = v->lines[size_t(e.accLine)].acc;
    else e.accLine = -1;
  }
  int type = v->hdr.type;
  // Contra and journal vouchers keep the party from the context, with an amount of 0.
  if (type == model::kVtContra || type == model::kVtJournal) return;
  // The party is taken from the second account line of a payment or receipt and from the first
  // line of the remaining types. If that line does not exist the party becomes -1, not the
  // context's.
  int line = (type == model::kVtPayment || type == model::kVtReceipt) ? 1 : 0;
  if (line < v->hdr.cASplit) {
    e.party = v->lines[size_t(line)].acc;
    e.partyAmt = v->lines[size_t(line)].amt;
  } else {
    e.party = -1;
  }
}

}  // namespace printing
