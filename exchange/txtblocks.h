// The blocks of text command files that carry company data: the company,
// groups, accounts, items, cost centres, service heads, forced balances and
// vouchers; each importer is called after its Beg keyword was read and
// reads to its End keyword, each exporter writes whole blocks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/txtcmd.h"
#include "model/groups/ccsplit.h"

namespace model {
struct AccRec;
struct VNumSlot;
class CVoucher;
class LeavingVou;
}

namespace exchange {

// Export kinds of ExportTxtCmdFile.
enum ExportKind : int {
  kExpAll = 0, kExpAccGrp = 1, kExpPrices = 2, kExpDefs = 3, kExpAllFormats = 4,
  kExpNoVouchers = 5, kExpPickedFormats = 6, kExpMasters = 7, kExpNextYear = 8,
};

// ---- Company ----
// Reads the company block; at "CompEnd" creates the company and opens it.
// 1 when the new company is open.
int ImportCompanyTxt(CTxtCmd& r);
void ExportCompanyTxt(CTxtCmd& w, FILE* f, int kind);

// ---- Groups ----
void ImportTxtGroup(CTxtCmd& r);
void ImportTxtItemGrp(CTxtCmd& r);
void ImportTxtCcGrp(CTxtCmd& r);
void ExportTxtAll(CTxtCmd& w, FILE* f);   // user groups but cost-centre groups
void ExportTxtCc(CTxtCmd& w, FILE* f);    // cost-centre groups
void ImportDefCss(CTxtCmd& r, model::CcSplit& split);
// The split a group is written with: type 0 carries no entries, and one
// naming a cost centre that is gone is written as "ask" with none.
model::CcSplit SplitToWrite(const model::CcSplit& s);
// Whether a numbering block has any daily counter set.
bool DailySet(const model::VNumSlot& s);
void ExportDefCss(CTxtCmd& w, FILE* f, const model::CcSplit& split);

// ---- Masters ----
// Stores an imported account (0), item (1), cost centre (2) or service head
// (4) by the rule for existing names; throws CImpException when the user
// does not want to go on past a duplicate.
void AddImported(CTxtCmd& r, model::AccRec& rec, int kind);
void ImportAcc(CTxtCmd& r);
void ImportItem(CTxtCmd& r);
void ImportCost(CTxtCmd& r);
void ImportServ(CTxtCmd& r);
void ImportFBal(CTxtCmd& r);
void ExportFirstAccs(CTxtCmd& w, FILE* f, int kind);
void ExportCosts(CTxtCmd& w, FILE* f);
void ExportAccs(CTxtCmd& w, FILE* f, int kind, int method);
void ExportFBal(CTxtCmd& w, FILE* f);

// ---- Vouchers ----
// The voucher import's state over one file: a reused voucher buffer, the
// ids written in the file that point into it (checked before the closing
// rebuild), and the references dropped so far.
class VouImport {
 public:
  VouImport();
  ~VouImport();
  struct Ref {
    int32_t vou;   // the imported voucher's id
    int32_t line;  // its account line (bill) or item line
    int32_t slot;  // the bill adjustment of the line (bills)
    int kind;      // 0 bill, 1 base line, 2 batch
  };
  int32_t firstId = -1;  // id of the first voucher the file added
  // Skipped vouchers whose placeholders are not written yet: only a later
  // voucher of the file needs its id kept, so a refused last voucher leaves
  // no record behind.
  int32_t pendingPlaceholders = 0;
  std::vector<Ref> refs;
  std::vector<std::string> dropped;
  // The vouchers a deletion block named that the store kept, each with why.
  std::vector<std::string> undeleted;
  // The vouchers whose lines the rounding to the company's decimals moved
  // to keep them balanced, each with the line and its figures.
  std::vector<std::string> rounded;
  // The vouchers stored without the audited mark the file gave them: the
  // user may not mark vouchers audited.
  int unmarked = 0;
  // The vouchers left out for naming a custom voucher type or cash counter
  // the company does not hold: what they named, in words, and how many named
  // each, in the order first met.
  std::vector<std::pair<std::string, int>> unheld;
  // The ids those vouchers would have taken, and those of the later ones left
  // out with them for adjusting their bills or taking their documents' lines
  // (counted in `unheld` too): the store would refuse each as naming a
  // deleted voucher.
  std::set<int32_t> leftOut;
  // The line of each CusData text of the voucher being read (0: none): its
  // own, and those of its account and item lines by index.
  int cusLine = 0;
  std::vector<int> accCusLine, itemCusLine;
  // Whether the vouchers are added without their posting: the closing
  // rebuild posts every voucher of the company again, so posting each as it
  // is added would be done twice. The ids of those left, in order.
  bool leavePosting = false;
  std::vector<int32_t> postingLeft;
  model::CVoucher& Buffer();
  model::CVoucher& Scratch();  // for reading the vouchers that ids point at
  // Clears the lines a previous voucher used (a full clear is 500 lines).
  void Reset();

 private:
  model::CVoucher* buf_;
  model::CVoucher* scratch_;
  int usedItems_ = 500, usedLines_ = 100;
};
// Checks the in-file ids the import kept; a failing one is dropped from its
// voucher and listed.
void CheckImportedIds(VouImport& state);
// Shows the dropped references, when any.
void ShowDropped(const VouImport& state);
// The vouchers the file asked to delete that the store kept, each with why;
// empty when there were none.
std::string UndeletedText(const VouImport& state);

// False when the store refused the voucher: it was left out, and the caller
// asks whether the import goes on, once no write section is held. A voucher
// naming a custom voucher type or cash counter the company does not hold is
// left out without a question (counted in `state.unheld`): true.
bool ImportVouTxt(CTxtCmd& r, VouImport& state);
// After the file, the vouchers left out for what they named that the
// company does not hold: told once, with their count, what they named and
// what to do, and the person asked whether the rest of the import is kept
// (a silent import's log says it too). True when kept or none was left out.
bool KeepAfterUnheld(const VouImport& state, std::vector<std::string>* log);
// Posts the vouchers `ids` added without their posting, as the import would
// have posted each, in a write section of its own (inside the caller's, if
// any), and empties `ids`: before any block other than a voucher's is read,
// since that may depend on what posting counts. Without the section they
// are left to the closing rebuild.
void PostLeftVouchers(std::vector<int32_t>& ids);
// Puts the money of the voucher read into `v` on the company's decimals:
// lines that balance as written still balance (the lines moved for it are
// listed in `state`), parts that make up a line still make it up. Throws
// CImpException for a voucher whose every amount rounds to zero.
void RoundImportedMoney(CTxtCmd& r, VouImport& state, model::CVoucher& v);
// The vouchers whose lines the rounding moved; empty when there were none.
std::string RoundedText(const VouImport& state);
// Tells how many vouchers went in without the file's audited mark, and
// why, when any did; a silent import puts it in `log` instead.
void TellUnmarked(const VouImport& state, std::vector<std::string>* log);
// Batches.
void ImportBatchTxt(CTxtCmd& r);
void ExportBatchTxt(CTxtCmd& w, FILE* f);
void ImportDelVouTxt(CTxtCmd& r, VouImport& state);
void ImportVouDelTxt(CTxtCmd& r, VouImport& state);
// One voucher block, of a voucher that passed the view check.
void ExportVouTxt(CTxtCmd& w, FILE* f, const model::LeavingVou& v);
void ExportDelVouTxt(CTxtCmd& w, FILE* f);
// Every voucher id in order: a voucher block for each the current user may
// view, an empty "delVou" block for one deleted or left out, so that the
// ids of an import stay those of this company. The number left out.
int ExportAllTxt(CTxtCmd& w, FILE* f);

// ---- Definitions ----
void ImportPrDefTxt(CTxtCmd& r);
void ImportPricesTxt(CTxtCmd& r);
void ExportPrDefsTxt(CTxtCmd& w, FILE* f);
void ExportPricesTxt(CTxtCmd& w, FILE* f);
void ImportPackTxt(CTxtCmd& r);
void ExportPackTxt(CTxtCmd& w, FILE* f);
void ImportProdTxt(CTxtCmd& r);
void ExportProdTxt(CTxtCmd& w, FILE* f);
void ImportStdRemTxt(CTxtCmd& r);
// Numbering: a series block ("VnumBeg" or "VnumintBeg") or a counters block
// ("VnumDailyctrBeg" or "VnumMonctrBeg"), given the keyword that opened it.
// A series is stored in memory only: the driver saves the table once when
// a run of series blocks ends.
void ImportVNumSeriesTxt(CTxtCmd& r, int32_t beg);
void ImportVNumCountersTxt(CTxtCmd& r, int32_t beg);
void ExportVNumTxt(CTxtCmd& w, FILE* f, int kind);
// Custom field definitions: one of the twelve kind keywords opens a block.
bool IsCusDefKind(int32_t key);
void ImportCusDefTxt(CTxtCmd& r, int32_t kindKey);
void ExportCusDefTxt(CTxtCmd& w, FILE* f);
// Custom voucher types: a "CusvousaleBeg", "CusvoufaBeg" or "CusvouothBeg" block.
void ImportCusVouTxt(CTxtCmd& r, int32_t beg);
void ExportCusVouTxt(CTxtCmd& w, FILE* f);
// Account matrices: one block per numbered matrix of the company.
void ImportAccMatrix(CTxtCmd& r);
void ExportAccMatrices(CTxtCmd& w, FILE* f);
void ExportStdRemTxt(CTxtCmd& w, FILE* f);

}  // namespace exchange
