// The built-in browser procedures picked by InternalBr's selector: trial
// balance, ledgers, bank reconciliation, financial statements, bills and
// their ageing. Each writes its rows through the run's row operations, so
// the browser's filter applies.
#pragma once

#include "browsers/rows.h"

namespace browsers {

// The selectors of InternalBr, as scripts pass them. Where two selectors
// produce the same rows the second carries the suffix 2.
enum ReportSelector : int {
  kSelTrialBal = 0,
  kSelRecoCleared = 1,
  kSelRecoPending = 2,
  kSelGrpTrialBal = 3,
  kSelGrpTrialBal2 = 4,
  kSelTradingPLT = 5,
  kSelTradingPLT2 = 6,
  kSelTradingPLV = 7,
  kSelTradingPLV2 = 8,
  kSelBalSheetT = 9,
  kSelBalSheetT2 = 10,
  kSelBalSheetV = 11,
  kSelBalSheetV2 = 12,
  kSelBillsOfPeriod = 13,
  // Pending documents, one row each: any type, then the six document types.
  kSelPendingAny = 14,
  kSelPendingQuotationOut = 15,
  kSelPendingPOIn = 16,
  kSelPendingChallanOut = 17,
  kSelPendingQuotationIn = 18,
  kSelPendingPOOut = 19,
  kSelPendingChallanIn = 20,
  kSelPendingOfParty = 21,
  kSelAccLedger = 22,
  kSelPartyOpenBills = 23,
  kSelOpenDebitBills = 24,
  kSelOpenCreditBills = 25,
  kSelBatches = 26,
  kSelCashFlowTop = 27,
  kSelCashFlowExpanded = 28,
  kSelCashFlowGroup = 29,
  kSelCashBankLedger = 30,
  kSelGrpDrCrTop = 31,
  kSelGrpDrCrExpanded = 32,
  kSelAgeingDebit = 33,
  kSelAgeingCredit = 34,
  kSelAgeingBoth = 35,
  // The same as kSelPendingAny to kSelPendingOfParty, one row per pending item line.
  kSelPendingLinesAny = 36,
  kSelPendingLinesQuotationOut = 37,
  kSelPendingLinesPOIn = 38,
  kSelPendingLinesChallanOut = 39,
  kSelPendingLinesQuotationIn = 40,
  kSelPendingLinesPOOut = 41,
  kSelPendingLinesChallanIn = 42,
  kSelPendingLinesOfParty = 43,
  kSelPendingJobOut = 44,
  kSelPendingLinesJobOut = 45,
  kSelPendingProcessIn = 46,
  kSelPendingLinesProcessIn = 47,
  kSelGroupOpenBills = 48,
  kSelTradingPLTCostCentre = 49,
  kSelTradingPLTCostCentre2 = 50,
  kSelTradingPLVCostCentre = 51,
  kSelTradingPLVCostCentre2 = 52,
  kSelTradingPLTCostGroup = 53,
  kSelTradingPLTCostGroup2 = 54,
  kSelTradingPLVCostGroup = 55,
  kSelTradingPLVCostGroup2 = 56,
  kSelBillsStatement = 57,
  kSelOpenBills = 58,
  kSelPartyBillsOfPeriod = 59,
  kSelRecPayT = 60,
  kSelRecPayT2 = 61,
  kSelRecPayV = 62,
  kSelRecPayV2 = 63,
  kSelStockProjection = 64,
  kSelBalSheetTPrev = 65,
  kSelBalSheetTPrev2 = 66,
  kSelBalSheetVPrev = 67,
  kSelBalSheetVPrev2 = 68,
  kSelTradingPLTPrev = 69,
  kSelTradingPLTPrev2 = 70,
  kSelTradingPLVPrev = 71,
  kSelTradingPLVPrev2 = 72,
  kSelRecoPendingCredits = 73,
  kSelRecoPendingDebits = 74,
};
inline constexpr int kReportSelectorCount = 75;

// Runs the procedure of `selector` (0-74); other selectors write nothing.
// 1 when a procedure ran, 0 for an unknown or not yet provided selector.
int InternalBr(BrRun& run, int selector);

// The sides a procedure takes: debit and credit entries or bills; both
// unless said.
struct DrCrSides {
  bool debit = true;
  bool credit = true;
};
// Which cost centre a trading statement covers: none, the chosen cost
// centre or the chosen cost-centre group.
enum CostScope : int { kNoCostCentre = 0, kChosenCostCentre = 1, kChosenCostGroup = 2 };
// A tree of groups with their movements: cash flow or the groups' debits
// and credits; the chosen group open, every group open or the top level.
struct FlowTreeAsk {
  enum View { kChosenOpen = 0, kAllOpen = 1, kTopLevel = 2 };
  bool cashFlow = false;
  View view = kChosenOpen;
};

// The procedures, by family (arguments as the selector table gives them).
void BrProcTrialBal(BrRun& run);
void BrProcAccLed(BrRun& run);
void BrProcCashBankLed(BrRun& run);
void BrProcRecoPending(BrRun& run, DrCrSides sides);
void BrProcRecoCleared(BrRun& run);
void BrProcTradingPLT(BrRun& run, bool prevYear, CostScope costCentre = kNoCostCentre);
void BrProcTradingPLV(BrRun& run, bool prevYear, CostScope costCentre = kNoCostCentre);
void BrProcRecPayT(BrRun& run);
void BrProcRecPayV(BrRun& run);
void BrProcBalSheetT(BrRun& run, bool prevYear);
void BrProcBalSheetV(BrRun& run, bool prevYear);
// Which bills a bills list shows.
struct OsbListAsk {
  enum Source { kOfPeriod, kOpen };
  int party = -1;  // -1 every party
  bool debit = true, credit = true;  // the sides of the open bills listed
  int group = -1;  // the parties of a group; -1 any
  // The bills created by vouchers of the period, or the open-bill index.
  Source source = kOfPeriod;
};
void BrProcOsbList(BrRun& run, const OsbListAsk& ask);
void BrProcOsAgeing(BrRun& run, DrCrSides sides);
// The bills statement of the parties whose work mark is set.
void BrProcOsbAll(BrRun& run);
void BrProcGrpTrialBal(BrRun& run);
// Pending documents of `type` (-1 any) and `party` (-1 any), one row each
// or one per pending item line.
void BrProcPendingDocs(BrRun& run, int type, int party, bool itemLines);
void BrProcBatches(BrRun& run);
void BrProcStockProjection(BrRun& run);
void BrProcFlowTree(BrRun& run, FlowTreeAsk ask);

}  // namespace browsers
