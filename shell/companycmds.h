// The ways to a company: the opening screen at start-up and the menu's
// Company > Create, Select and Modify, over the company dialogs.
#pragma once

#include <functional>
#include <string>

namespace shell {

class CKorvoApp;

// `app` (may be null) has its main window redrawn after a change.
// Registers Modify, Edit Options and the slide show.
void RegisterCompanyCommands(CKorvoApp& app);
// The keyboard tutorial's step on the frame's timer 101.
std::function<void()> TutorialStepper(CKorvoApp& app);

// A member company for the Member Companies list: a folder of the data root
// holding a company header. False when cancelled or not such a folder.
bool PickMemberFolder(std::string& folder);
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
