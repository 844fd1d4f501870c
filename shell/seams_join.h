// The seams of the lower folders that korvo fills at start-up (beside the
// model's and the printers' own joins): the script's voucher built-ins, the
// hot keys of saved browsers and custom voucher types, the recent-companies
// counts and the main window's ledger list.
#pragma once

namespace shell {

class CKorvoApp;

void JoinProgramSeams(CKorvoApp& app);
void UnjoinProgramSeams();

}  // namespace shell
