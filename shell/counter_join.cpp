// The cash counter joined to the program (see counter_join.h).
#include "shell/counter_join.h"

#include "exchange/txt_ccconfig.h"
#include "ids/commands.h"
#include "model/counter/ccconfig.h"
#include "shell/command_table.h"
#include "vouentry/counter/cashctr.h"
#include "vouentry/counter/ccnfdlgs.h"

namespace shell {

void JoinCashCounter(core::Joins& joins) {
  vouentry::InstallCashCounterConfig(joins);
  exchange::JoinCounterExchange(joins);
}

void RegisterCashCounterCommands(CommandTable& t) {
  // The table's rule checks the configuration right; ShowList takes the
  // exclusive use itself (a second bracket around it would lose the
  // question that gives multi-user mode back).
  t.Register(cmdid::CashCounterConfigs, [] { model::CcConfig().ShowList(); });
  t.Register(cmdid::CashCounterSale, [] { vouentry::RunCounterSale(); });
}

}  // namespace shell
