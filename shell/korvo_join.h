// Every join of korvo in one place, and the whole order of its start-up
// (JoinKorvo, then StartApplication): which seam of the lower folders gets
// which filler, and what listens to the company's and the voucher store's
// events. Each fill and listener is held by the program's one set of
// joins, whose end undoes them in the reverse order.
#pragma once

#include <memory>
#include <string>

#include "core/host/event.h"
#include "masters/definitions.h"
#include "shell/bkupcmds.h"

namespace shell {

class CKorvoApp;
class CQtHost;

// korvo put together, the whole order: the host, the settings, the
// program's joins, the skin, the application with its company commands,
// StartApplication, then the seams that need the started application. The
// program's main and the tests of the assembled program build it through
// KorvoProgram, which calls this.
std::unique_ptr<CKorvoApp> JoinKorvo(const std::string& programFolder, CQtHost& host, core::Joins& joins,
                                     bool startCompanion);
// The application's part of the order, up to its shown window (the opening
// screen follows): key routing and commands, the dialogs, the frame, the
// hot keys and menus, the folders, the application's listeners. Tests of
// the application alone start it with this.
void StartApplication(CKorvoApp& app, core::Joins& joins, bool startCompanion);

// Before the application exists: the dialogs' seams of the user's options,
// the audit viewer and the skin at company open.
void JoinProgram(core::Joins& joins);
// Before StartApplication (its Select and Create commands take the seams): the
// opening screen, Select, Create and Restore Company, the company's Users
// and Change Password dialogs, the keyboard tutorial; with the backup
// commands over `backup`.
void JoinCompany(CKorvoApp& app, core::Joins& joins,
                 std::shared_ptr<CBkupCmds> backup = std::make_shared<CBkupCmds>());
// What the definition dialogs need of the shell (hot keys, the company
// picker, Insert Variable).
masters::ShellServices DefinitionServices();
// The application's window and commands, once its frame is created: the
// menu-command runner, the orderly end, the hot keys and the main view.
void JoinFrame(CKorvoApp& app, core::Joins& joins);
// With the commands (RegisterCommands), before the folders' joins: the
// dialogs behind the model's seams - Edit Account, stock, the price lists,
// custom fields, numbering, watches, notes, packaging, procedures, custom
// vouchers - and the voucher entry's dialog and pane counts.
void JoinDialogs(core::Joins& joins);
// The lower folders' own joins, in the order their listeners must run:
// the books, the voucher store, stock, notes and watches; text command
// files; the report and page printers; voucher printing; the cash counter;
// the scripts' panels, the scripts and the saved browsers.
void JoinFolders(CKorvoApp& app, core::Joins& joins);
// After the folders' own joins (JoinFolders), whose listeners run first: the
// window's listeners to the company, the browsers' and the printers' seams
// that reach the shell, the cash counter's names.
void JoinApplication(CKorvoApp& app, core::Joins& joins);
// The voucher entry's notes, remarks, account finder and commands.
void JoinVoucherEntry(CKorvoApp& app, core::Joins& joins);
// Once the application started: the scripts' voucher built-ins, the voucher
// entry (JoinVoucherEntry), saved browser hot keys, the recent-list counts,
// the ledger list and the status panes.
void JoinProgramSeams(CKorvoApp& app, CQtHost& host, core::Joins& joins);

}  // namespace shell
