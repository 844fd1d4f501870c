// The ways to a company: the opening screen at start-up and the menu's
// Company > Create, Select and Modify, over the company dialogs.
#pragma once

namespace shell {

class CKorvoApp;

// `app` (may be null) has its main window redrawn after a change.
// Fills the application's company seams (the opening screen, Select and
// Create), registers Modify, Edit Options and the backup commands (whose
// restore is also the opening screen's), and joins the users dialogs
// to the company (Users, Change Password) and the keyboard tutorial to the
// frame. Call before InitInstance.
void JoinCompanyDialogs(CKorvoApp& app);

// One round of the opening screen: false when the user chose Quit.
bool OpeningScreenOnce(CKorvoApp* app);
// Create New: the Edit Company dialog in create mode, then create and open
// the company as its administrator. `fromMenu`: a failure is the fatal stop
// (the menu never leaves the program without a company).
void CreateCompany(bool fromMenu, CKorvoApp* app);
// Select Company once: true when a company was opened.
bool SelectCompanyOnce(bool& cancelled, CKorvoApp* app);
// Company > Select: until a company opens; cancelled without a company asks to quit.
void SelectCompanyLoop(CKorvoApp* app);
// Options > Edit Options: the options sheet.
void EditOptions(CKorvoApp* app);
// Company > Modify: Edit Company on a copy of the open header.
void ModifyCompany(CKorvoApp* app);

}  // namespace shell
