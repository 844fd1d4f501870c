// The command "Export for Version 9.02": every block writer in its order over
// the open company, under a progress message.
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/host/host.h"
#include "exchange/exp902_blocks.h"
#include "model/vouchers/store/vouleave.h"

namespace exchange {

namespace {

// The number of vouchers left out (the user may not view them).
int WriteAll(CExp902& w) {
  core::ScopedProgress progress("Exporting for Version 9.02");
  Export902Company(w);
  Exp902FirstAccs(w);
  Export902Cc(w);
  Exp902Costs(w);
  Export902All(w);
  Export902Defs(w);
  Exp902Accs(w);
  Exp902Items(w);
  Exp902Servs(w);
  Exp902FBals(w);
  Export902Prices(w);
  Export902VNum(w);
  Export902CusVou(w);
  if (Exp902Hooks().cashCounterKeys) Exp902Hooks().cashCounterKeys(w);
  Export902Batches(w);
  Export902CusData(w);
  Export902Prod(w);
  Export902Pack(w);
  Export902StdRem(w);
  if (Exp902Hooks().vouPrintFormats) Exp902Hooks().vouPrintFormats(w);
  return Exp902All(w);
}

}  // namespace

Exp902Seams& Exp902Hooks() {
  static Exp902Seams seams;
  return seams;
}

int Export902ToFile(const std::string& path) {
  CExp902& w = Exp902();
  if (!w.Open(path)) return 0;
  const int leftOut = WriteAll(w);
  if (!w.Close()) return 0;
  model::TellVouchersLeftOut(leftOut, model::LeftOutOf::kAll);
  return 1;
}

void OnExport902(const std::function<bool(const std::string& defaultName, std::string& path)>& pick) {
  // The company's data leaves it here as it does by the text export: the same right.
  if (!core::Company().HasRight(core::kRightExport, 0, {.change = false, .tell = true})) return;
  CExp902& w = Exp902();
  if (!w.Begin(pick)) return;
  const int leftOut = WriteAll(w);
  if (w.Close()) model::TellVouchersLeftOut(leftOut, model::LeftOutOf::kAll);
}

}  // namespace exchange
