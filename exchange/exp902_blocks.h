// The block writers of the export for version 9.02 and the command that runs
// them in order over the open company.
#pragma once

#include <functional>
#include <string>

#include "exchange/exp902.h"
#include "core/host/seam.h"

namespace model {
struct AccRec;
class CVoucher;
class LeavingVou;
}

namespace exchange {

// Company, groups, masters and forced balances.
void Export902Company(CExp902& w);
void Export902Cc(CExp902& w);   // cost-centre groups
void Export902All(CExp902& w);  // the other user groups
void Exp902FirstAccs(CExp902& w);
void Exp902Costs(CExp902& w);
void Exp902Accs(CExp902& w);
void Exp902Acc(CExp902& w, const model::AccRec& rec);
void Exp902Items(CExp902& w);
void Exp902Servs(CExp902& w);
void Exp902FBals(CExp902& w);
// Definitions.
void Export902Defs(CExp902& w);    // price list definitions
void Export902Prices(CExp902& w);  // item prices
void Export902VNum(CExp902& w);
void Export902CusVou(CExp902& w);
void Export902Batches(CExp902& w);
void Export902CusData(CExp902& w);
void Export902Prod(CExp902& w);
void Export902Pack(CExp902& w);
void Export902StdRem(CExp902& w);
// Vouchers: every id in order, a "vou" for each the current user may view
// (the view check), an empty "delVou" for one deleted or left out; the
// number left out.
int Exp902All(CExp902& w);
void Exp902Vou(CExp902& w, const model::LeavingVou& v);
void Exp902DelVou(CExp902& w);

// Blocks of subsystems that join later: the cash counter configurations'
// keys (CCcConfig::ExportKeys) and the voucher printing formats
// (CVouPrn::Export902). Unset, nothing is written for them.
struct Exp902Seams {
  core::Seam<void(CExp902& w)> cashCounterKeys{"Exp902Hooks().cashCounterKeys"};
  core::Seam<void(CExp902& w)> vouPrintFormats{"Exp902Hooks().vouPrintFormats"};
};
Exp902Seams& Exp902Hooks();

// Writes the whole open company to `path` in the order of the command;
// 1 when written whole (0 after 57756), after saying how many vouchers the
// user may not view were left out. Progress "Exporting for Version 9.02".
int Export902ToFile(const std::string& path);
// Command 32951: the "Export Data" right, the save dialog, the export.
void OnExport902(const std::function<bool(const std::string& defaultName, std::string& path)>& pick);

}  // namespace exchange
