// Writing text command files: one line per value, two spaces of indent per
// open block, texts longer than a line as paras of 50-character lines.
#include <cinttypes>

#include "core/values/date.h"
#include "exchange/txtcmd.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"

namespace exchange {

// Prints each value as indent, keyword, type word and value, the form the reader splits again. The
// methods share indent_, which PutBeg raises and PutEnd lowers, so these calls must be paired for
// the layout to line up. The reader skips leading blanks, so the indent carries no meaning.
// Groups, accounts, voucher types and series are written by name, not by index.
void CTxtCmd::PutIndent(FILE* f) {
  for (int i = 0; i < indent_; ++i) fputs("  ", f);
}

void CTxtCmd::PutKey(FILE* f, int32_t id) {
  PutIndent(f);
  fputs(TxtCmdKeyName(id), f);
  fputc(' ', f);
}

void CTxtCmd::PutBeg(FILE* f, int32_t id) {
  PutKey(f, id);
  fputs("Cmd\n", f);
  ++indent_;
}

void CTxtCmd::PutEnd(FILE* f, int32_t id) {
  // Lowered before the key is written, so the end word lines up with its opening word.
  if (indent_ > 0) --indent_;
  PutKey(f, id);
  fputs("Cmd\n\n", f);
}

void CTxtCmd::PutCmd(FILE* f, int32_t id) {
  PutKey(f, id);
  fputs("Cmd\n", f);
}

void CTxtCmd::PutStr(FILE* f, int32_t id, const std::string& text) {
  PutKey(f, id);
  fputs("Str ", f);
  // A line break inside a one-line value would end the line early and let
  // the rest be read as commands; it is written as a space.
  for (char c : text) fputc(c == '\n' || c == '\r' ? ' ' : c, f);
  fputc('\n', f);
}

// Cuts a text into marked lines: '>' continues the text, '|' stands for a line break before it.
// 120 characters without a break give '>' lines of 50, 50 and 20; "ab", a line break and "cd" give
// ">ab" and "|cd". Carriage returns are dropped uncounted, and an empty text gives no lines.
std::vector<std::string> ParaPieces(const std::string& text) {
  std::vector<std::string> out;
  char marker = '>';
  size_t i = 0;
  while (i < text.size()) {
    std::string piece(1, marker);
    size_t n = 0;
    marker = '>';
    while (i < text.size()) {
      if (n == 50) break;  // a break right after 50 characters gives a ">" line alone
      const char c = text[i];
      if (c == '\n') {
        ++i;
        marker = '|';
        break;
      }
      ++i;
      if (c == '\r') continue;
      piece += c;
      ++n;
    }
    out.push_back(std::move(piece));
  }
  return out;
}

void CTxtCmd::PutPara(FILE* f, int32_t id, const std::string& text) {
  PutKey(f, id);
  fputs("Para\n", f);
  ++indent_;
  for (const std::string& piece : ParaPieces(text)) {
    // Only blanks precede the marker and the reader cuts at the first marker it finds, so a '|' or
    // '>' inside the text survives.
    PutIndent(f);
    fwrite(piece.data(), 1, piece.size(), f);
    fputc('\n', f);
  }
  --indent_;
  PutIndent(f);
  fputs("Endpara \n", f);
}

void CTxtCmd::PutInt(FILE* f, int32_t id, int32_t v) {
  PutKey(f, id);
  fprintf(f, "Int %" PRId32 "\n", v);
}

void CTxtCmd::PutAmt(FILE* f, int32_t id, double v) {
  PutKey(f, id);
  fprintf(f, "Amt %.4f\n", v);
}

void CTxtCmd::PutDate(FILE* f, int32_t id, int32_t date) {
  PutKey(f, id);
  // Any negative date becomes an empty value, which reads back as -1.
  fprintf(f, "Date %s\n", date < 0 ? "" : core::DateText(date, 1));
}

void CTxtCmd::PutGrp(FILE* f, int32_t id, int32_t grp) {
  static const char* const kWord[] = {"Grp", "ItemGrp", "CostGrp", "Grp", "ServGrp"};
  model::CGrpList& g = model::GrpList();
  // The group's own kind picks the type word, because the reader passes that kind to its name
  // search. The keyword's kind serves only when the group gives none from 0 to 4.
  int kind = g.IsInUse(grp) ? g.GetKind(grp) : -1;
  if (kind < 0 || kind > 4) {
    const int32_t k = TxtKind(id);
    kind = k == kTkItemGrp ? 1 : k == kTkCostGrp ? 2 : k == kTkServGrp ? 4 : 0;
  }
  PutKey(f, id);
  fprintf(f, "%s %s\n", kWord[kind], g.IsInUse(grp) ? g.GetName(grp).c_str() : "");
}

void CTxtCmd::PutAcc(FILE* f, int32_t id, int32_t row) {
  static const char* const kWord[] = {"Acc", "Item", "Cost", "Acc", "ServAcc"};
  model::CAccList& a = model::AccList();
  int kind = a.IsLive(row) ? a.GetKind(row) : -1;
  if (kind < 0 || kind > 4) {
    const int32_t k = TxtKind(id);
    kind = k == kTkItem ? 1 : k == kTkCost ? 2 : k == kTkServAcc ? 4 : 0;
  }
  PutKey(f, id);
  fputs(kWord[kind], f);
  fputc(' ', f);
  // A row that is not live leaves the name empty, which reads back as row -1.
  if (a.IsLive(row)) fputs(a.GetAccName(row).c_str(), f);
  fputc('\n', f);
}

void CTxtCmd::PutVType(FILE* f, int32_t id, int32_t type) {
  PutKey(f, id);
  fprintf(f, "vtype %s\n", model::IsVouType(type) ? model::kVouType[type].name : "");
}

void CTxtCmd::PutLoopType(FILE* f, int32_t id, int32_t type) {
  PutKey(f, id);
  // A type outside 0 to 6 gives an empty name, which matches no loop type and reads back as 0.
  fprintf(f, "looptype %s\n", type >= 0 && type < 7 ? kTxtCmdLoopType[type] : "");
}

void CTxtCmd::PutVNumSer(FILE* f, int32_t id, int32_t series) {
  const bool used = model::CVNum::IsSlot(series) && model::VNum().Series(series).inUse;
  PutKey(f, id);
  fprintf(f, "vNumSer %s\n", used ? model::VNum().Series(series).name.c_str() : "");
}

void CTxtCmd::PutGrpList(FILE* f, const uint32_t* set) {
  PutBeg(f, tk::GrplistBeg);
  // The set holds one bit per group, 32 to a word: group 70 is bit 6 of set[2].
  for (int g = 0; g < model::kGrpSlots; ++g)
    if ((set[g / 32] >> (g % 32)) & 1u && model::GrpList().IsInUse(g)) PutGrp(f, tk::Group, g);
  PutEnd(f, tk::GrplistEnd);
}

}  // namespace exchange
