// The built-in browser procedures picked by InternalBr's selector: trial
// balance, ledgers, bank reconciliation, financial statements, bills and
// their ageing. Each writes its rows through the run's row operations, so
// the browser's filter applies.
#pragma once

#include "browsers/rows.h"

namespace browsers {

// Runs the procedure of `selector` (0-74); other selectors write nothing.
// 1 when a procedure ran, 0 for an unknown or not yet provided selector.
int InternalBr(BrRun& run, int selector);

// The procedures, by family (arguments as the selector table gives them).
void BrProcTrialBal(BrRun& run);
void BrProcAccLed(BrRun& run);
void BrProcCashBankLed(BrRun& run);
void BrProcRecoPending(BrRun& run, bool credits, bool debits);
void BrProcRecoCleared(BrRun& run);
// costCentre: 0 none, 1 the chosen cost centre, 2 the chosen cost-centre group.
void BrProcTradingPLT(BrRun& run, bool prevYear, int costCentre = 0);
void BrProcTradingPLV(BrRun& run, bool prevYear, int costCentre = 0);
void BrProcRecPayT(BrRun& run);
void BrProcRecPayV(BrRun& run);
void BrProcBalSheetT(BrRun& run, bool prevYear);
void BrProcBalSheetV(BrRun& run, bool prevYear);
// source 0: bills created by vouchers of the period; 1: the open-bill index.
void BrProcOsbList(BrRun& run, int party, bool debit, bool credit, int group, int source);
void BrProcOsAgeing(BrRun& run, bool debit, bool credit);
// The bills statement of the parties whose work mark is set.
void BrProcOsbAll(BrRun& run);
void BrProcGrpTrialBal(BrRun& run);
// Pending documents of `type` (-1 any) and `party` (-1 any), one row each
// or one per pending item line.
void BrProcPendingDocs(BrRun& run, int type, int party, bool itemLines);
void BrProcBatches(BrRun& run);
void BrProcStockProjection(BrRun& run);
// Cash flow (cashFlow) or group debits and credits over the group tree;
// mode 0 the chosen group open, 1 fully expanded, 2 top level.
void BrProcFlowTree(BrRun& run, bool cashFlow, int mode);

}  // namespace browsers
