// Samples of the dialog framework's own dialogs: prompts, pickers, the calculator
// and the message boxes.
#include "tools/dlgrender/samples.h"

#include "core/company/audit.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/auditdlg.h"
#include "dialogs/calcdlg.h"
#include "dialogs/daterangedlg.h"
#include "dialogs/msgdlg.h"
#include "dialogs/pickdlg.h"
#include "dialogs/retrydlg.h"
#include "dialogs/seldlgs.h"

namespace dlgrender {
namespace {

// The variant chooses what the prompt asks for: 1 an amount, 2 a date, 4 a whole number. Variants
// 0, 3 and any other number take the default case, so a variant without a case still gives a
// dialog.
const Sample kDlg132{"", 132, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  switch (variant) {
    case 1:
      return std::make_unique<dialogs::CAcceptDlg>(dialogs::CAcceptDlg::kAmount, "Closing Balance",
                                                 dialogs::AcceptAsk{.amount = -15250.5, .hasDrCr = true});
    case 2: {
      auto dlg = std::make_unique<dialogs::CAcceptDlg>(dialogs::CAcceptDlg::kDate, "Stock Check Date");
      // The date is set on the finished dialog, while the other cases pass their starting value
      // through AcceptAsk. The month is counted from the company's first month, so with a year
      // that begins in April this is 30 September.
      dlg->date = core::MakeDate(core::CompanyCtx().firstMonth + 5, 30);
      return dlg;
    }
    case 4:
      return std::make_unique<dialogs::CAcceptDlg>(dialogs::CAcceptDlg::kInt, "Number of Copies",
                                                 dialogs::AcceptAsk{.integer = 2});
    default:
      // The starting text has 24 characters, well inside the limit of 52. A longer sample name
      // should stay within maxLength too.
      return std::make_unique<dialogs::CAcceptDlg>(
          dialogs::CAcceptDlg::kText, "Enter new name",
          dialogs::AcceptAsk{.maxLength = 52, .initialText = "Shree Ganesh Enterprises"});
  }
}};


const Sample kDlg135{"", 135, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // One number drives both the title and the selection mode: 0 gives the single pick, and any
  // other value, negative ones included, gives the multiple pick. The dialog receives the address
  // of the sample list, so that list has to outlive the dialog.
  return std::make_unique<dialogs::CLstDlg>(&SampleAccounts(), variant ? "Select Accounts" : "Select Account",
                                          dialogs::PickAsk{.multiSelect = variant != 0, .curId = 6});
}};


const Sample kDlg273{"", 273, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  auto dlg = std::make_unique<dialogs::CRadioListDlg>("What to Print", false);
  // The ampersand marks the shortcut letter, here C, A and S. A new choice needs a letter of its
  // own, and a number that the other choices do not use.
  dlg->AddChoice("&Current Voucher", 1);
  dlg->AddChoice("&All Vouchers in the List", 2);
  dlg->AddChoice("&Selected Vouchers", 3);
  return dlg;
}};


const Sample kDlg286{"", 286, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // The dialog is given a pointer to the range, so the range is static and still exists after the
  // lambda returns. It is initialised on the first call only: a later call finds whatever the
  // range holds by then, even if the company's first month has changed. A year that begins in
  // April gives 1 April to 30 June.
  static core::DateRange range{core::MakeDate(core::CompanyCtx().firstMonth, 1),
                               core::MakeDate(core::CompanyCtx().firstMonth + 2, 30)};
  return std::make_unique<dialogs::CDateRangeDlg>(&range);
}};


const Sample kDlg103{"", 103, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<dialogs::CCalcDlg>();
}};


const Sample kDlg198{"", 198, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  auto dlg = std::make_unique<dialogs::CSelDriveDlg>(
      true, "Select Drive to Backup Data To\n(The backup will be created in KORVO901.BKU directory)");
  // The hook returns a fixed list, so the rendered drives do not depend on the machine that runs
  // the renderer. It must be set before the dialog is handed back.
  dlg->listDrives = [] {
    // As plat::ListDrives orders them: removable media, the home folder, "/".
    return std::vector<plat::Drive>{{"/media/anna/USB-BACKUP", plat::DriveType::kRemovable},
                                    {"/home/anna", plat::DriveType::kFixed},
                                    {"/", plat::DriveType::kFixed},
                                    {"/mnt/office-server", plat::DriveType::kNetwork}};
  };
  return dlg;
}};


const Sample kDlg278{"", 278, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<dialogs::CSelMenuDlg>(SampleMenu());
}};


// Variants 0 to 2 show the short texts, 3 to 12 return from their own tests, and any other number
// shows the first short text. A new variant needs its test above the final clamp, which would
// otherwise turn it into 0.
const Sample kDlg188{"", 188, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // A text's position is also the kind passed to CMsgBoxDlg at the end, so reordering the array
  // changes the kind with which a text is shown.
  const char* texts[3] = {
      "The company has been opened.\n\nThe financial year is 2025-26.",
      "Do you wish to delete the account 'Office Rent' ?\n\nThe account has no vouchers.",
      "The amount is too big.\n\nAmounts above 999,999,999,999 cannot be entered.",
  };
  if (variant == 3)  // a long message: the box grows
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(57760, "/srv/korvo/data/sample.cmp", "/srv/korvo/data", "/srv/korvo/data/sample.cmp",
                          "/srv/korvo/data/sample.new", "/srv/korvo/data/sample.cmp"),
        2);
  if (variant == 5)  // a restore that worked
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(61321, "Sagar Traders", "/media/anna/USB-BACKUP/KORVO901.BKU/SAGAR.bku", "16/12/2026",
                          "15/12/2026", "/srv/korvo/data/SAGAR.cmp"),
        0);
  if (variant == 6)  // a backup that worked
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(61320, "Sagar Traders", "/home/anna/KORVO901.BKU/SAGAR.bku"), 0);
  // The three findings are one argument: adjacent literals join into a single string, in which
  // each finding starts with two blanks and ends with a line break. The finding about the party is
  // split across two literals but has one line break, so it stays one line of text.
  if (variant == 7)  // a restore's question about fields outside their rules
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(61705, "Sagar Traders",
                          "  custom voucher type 'Shop Sale', sundry entry 1 'Tax': its amount type is 77, none of 0 to 4\n"
                          "  party 'Customer 2 ': its name ends in blanks, so it shows as 'Customer 2', the name of "
                          "another\n"
                          "  user 'Admin': its skin 9999 is no skin file of this program's folder (kvs9999.skn; the "
                          "built-in skin is shown)\n"),
        1);
  if (variant == 8)  // voucher entry through a custom type outside its rules
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(61706, "Shop Sale",
                          "  sundry entry 1 'Tax': its amount type is 77, none of 0 to 4\n"
                          "  sundry entry 3 'Freight': its formula cannot be worked out: 'a3' names no entry before "
                          "its own (a1 to a2)\n"),
        2);
  if (variant == 9)  // a definition's OK with a fault and a series not of its type
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(61707, "  sundry entry 2 'VAT': its rounding step is 0\n"
                                 "  its numbering series (0) is no series of Sales vouchers\n"),
        2);
  if (variant == 10)  // a formula naming an entry after its own
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(61708, "'a2' names no entry before its own (it is the first)"), 0);
  if (variant == 11)  // a consolidated company's books left as they are at its open
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(65141, "Sagar Group Holdings",
                          "no copy of its last finished reconsolidation is kept (it was last reconsolidated by an "
                          "earlier version of KORVO, or never)",
                          "computer [ACCOUNTS-PC2],  id [13 open]"),
        2);
  if (variant == 12)  // a consolidated company's books put back at its open
    return std::make_unique<dialogs::CMsgBoxDlg>(
        core::FormatMsgId(65140, "computer [ACCOUNTS-PC2],  id [31 save header]"), 0);
  if (variant == 4) {  // longer than the screen: the text scrolls
    std::string text;
    for (int i = 1; i <= 80; ++i) text += "Line " + std::to_string(i) + " of a very long message.\n";
    return std::make_unique<dialogs::CMsgBoxDlg>(text, 0);
  }
  // The clamp keeps the index inside the three texts: 2 stays 2, while -1 and 13 both become 0.
  int kind = variant < 0 || variant > 2 ? 0 : variant;
  return std::make_unique<dialogs::CMsgBoxDlg>(texts[kind], kind);
}};


const Sample kDlg255{"", 255, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // The styling is written into the text: a tag such as {b} or {bl} begins a run and {} ends it. A
  // run left without its {} would carry its style on into the following words.
  return std::make_unique<dialogs::CRtfMsgDlg>(
      "{Lb}Welcome to KORVO{}\n\nYour company {b}Sample Traders{} is open. Use the {bl}Masters{} menu to add "
      "accounts and items, and {bl}Vouchers{} to enter your transactions.\n\nPress {b}F1{} in any dialog for help "
      "about it.",
      true);
}};


const Sample kDlg190{"", 190, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<dialogs::CRetryDlg>("/srv/korvo/data/sample.cmp/access");
}};


const Sample kDlg189{"", 189, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  std::vector<core::AudSlot> periods(3);
  const char* users[3] = {"ADMIN", "Meera", "Ravi"};
  // The rows differ so that the columns can be told apart: durations are 3600, 3725 and 3850,
  // additions 0, 12 and 24, edits 0, 1 and 2. The first row therefore also shows how zero counts
  // look.
  for (int i = 0; i < 3; ++i) {
    periods[size_t(i)].user = users[i];
    periods[size_t(i)].computer = "COUNTER-" + std::to_string(i + 1);
    // Starts lie 7200 apart, more than the longest duration of 3850, so the periods follow one
    // another without overlap.
    periods[size_t(i)].start = 1765700000 + i * 7200;
    periods[size_t(i)].duration = 3600 + i * 125;
    periods[size_t(i)].added = 12 * i;
    periods[size_t(i)].edited = i;
  }
  return std::make_unique<dialogs::CShowAuditDlg>(periods);
}};

}  // namespace
}  // namespace dlgrender
