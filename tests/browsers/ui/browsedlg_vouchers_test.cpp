// Enter on a voucher browser of a generated company: the voucher opens in
// the entry dialog (a scripted seam here), Next (1335) and Previous (1336)
// step over the rows, a change regenerates the browser, and a voucher
// deleted by another computer gives 1419 and regenerates.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

// Qt's keyword macros would clash with members named "slots" in headers
// that follow (this folder builds as one unit).
#ifndef QT_NO_KEYWORDS
#define QT_NO_KEYWORDS
#endif
#include <QApplication>
#include <QRadioButton>

#include "ids/dialogs/printing.h"
#include "testdata/books_gen.h"
#include "browsers/browse_context.h"
#include "browsers/rows.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "dialogs/keyroute.h"
#include "model/notes/ltr.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/brprnopt.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Fixture for the tests below: a generated company with four journal vouchers, their ids in `ids`,
// and a browser run in `ctx` that lists them in the same order, so row i shows ids[i]. A test
// queues its expected messages on `host` and its dialog handlers on `script`, then calls Show,
// during which the handlers run; handlers for nested windows run while the browser's own handler
// is still waiting inside a key or tool press.
class BrowseVouchersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    // The key routing is shared by the whole process, so it is replaced by a fresh one before
    // Install; otherwise windows and targets from an earlier test would remain in it.
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 20, 4, b), 1);
    // Four balanced vouchers on successive dates: for i = 2 the expense line is 30 and the capital
    // line -30, so the amounts sum to zero. The differing amounts and dates keep them apart.
    for (int i = 0; i < 4; ++i) {
      model::CVoucher v(core::MakeDate(b.firstMonth, 1 + i));
      v.hdr.type = model::kVtJournal;
      bookgen::VouGen::Line(v, b.expenses[0], 10.0 * (i + 1));
      bookgen::VouGen::Line(v, b.capital, -10.0 * (i + 1));
      ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
      // The voucher just added is taken to be the last one, so its id is the count less one. This
      // must be read right after each Add, and it spares the tests from assuming that ids start at
      // 0.
      ids.push_back(model::VouList().VouCount() - 1);
    }
    MakeBrowser();
  }
  // Turns leftovers into failures, then resets the process-wide state so the next test starts
  // clean. A dialog that was scripted but never opened leaves Pending above 0 and fails the test.
  void TearDown() override {
    ui::SetKeyFilter(nullptr);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    // The hooks hold lambdas that capture the test body's locals by reference. Those locals are
    // gone by now, so the hooks must be dropped before anything can call them again.
    model::VouList().hooks = {};
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }

  // A voucher browser over the four vouchers.
  void MakeBrowser() {
    browsers::BrRun& run = ctx.run;
    run.def = browsers::NewBrDef("vou");
    run.def.title = "Journal Register";
    // Column 0 carries the voucher id and column 1 the status; both are hidden and serve the
    // browser's commands, while column 2 is the text on show.
    browsers::BrCol id, status, text;
    id.type = 7;
    id.flags = browsers::kColId | browsers::kColInternal | browsers::kColHidden;
    status.type = 17;
    status.flags = browsers::kColInternal | browsers::kColHidden;
    text.type = 0;
    text.width = 20;
    text.title = "Voucher";
    run.cols = {id, status, text};
    for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
    ASSERT_EQ(browsers::BrStartPass(run), 1);
    // The cells are filled first and BrWriteRowNow then writes them as one row. BrEndRows comes
    // after the last row, and the order of `ids` fixes the row numbers that the tests rely on.
    for (int32_t v : ids) {
      browsers::SetCellInt(run, 0, 0, v);
      browsers::SetCellInt(run, 1, 0, 0);
      browsers::SetCellText(run, 2, 0, "Journal " + std::to_string(v));
      browsers::BrWriteRowNow(run);
    }
    browsers::BrEndRows(run);
  }

  // Members are destroyed in reverse order, so the temporary folders, declared first, outlast the
  // host and the script.
  testing_support::TempDir program, data;
  bookgen::Books b;
  std::vector<int32_t> ids;
  script::BrowseContext ctx;
  testing_support::ScriptedHost host;
  ModalScript script;
};

TEST_F(BrowseVouchersTest, EnterOpensTheVoucherAndNextPreviousStepOverTheRows) {
  std::vector<int32_t> opened;
  std::vector<int> next, prev;
  // The entry dialog: Next twice, Previous once, then closes unchanged.
  const int exits[] = {1335, 1335, 1336, ui::kIdCancel};
  // Stands in for the entry dialog. The code left in call.more tells the browser what to do next:
  // 1335 and 1336 make it call the hook again for a neighbouring row, and Cancel ends the
  // stepping.
  model::VouList().hooks.entryDialog = [&](model::VouEntryCall& call) {
    opened.push_back(call.id);
    next.push_back(call.hasNext);
    prev.push_back(call.hasPrev);
    // The index stops at 3, so an unexpected fifth opening also gets Cancel instead of reading
    // past the array.
    call.more = exits[std::min<size_t>(opened.size() - 1, 3)];
    return 0;
  };
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkDown);
    d.Key(ui::kVkReturn);
    EXPECT_FALSE(d.Ended()) << "nothing changed: the window stays";
    // The cursor follows the stepping: it started from row 1 and the last voucher shown was
    // ids[2].
    EXPECT_EQ(ctx.run.def.curRow, 2);
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.Show(ctx), ui::kIdCancel);
  // Down puts the cursor on row 1. Next leads to ids[2] and ids[3], Previous back to ids[2], where
  // Cancel stops it.
  EXPECT_EQ(opened, (std::vector<int32_t>{ids[1], ids[2], ids[3], ids[2]}));
  // hasNext is 0 just at ids[3], the last row. hasPrev stays 1 because row 0 is never opened.
  EXPECT_EQ(next, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(prev, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(BrowseVouchersTest, AChangedVoucherRegeneratesTheBrowser) {
  // Both lines change together so that the voucher still balances. The hook touches just the
  // working copy and reports the change through call.changed and its return value; storing it is
  // left to the caller.
  model::VouList().hooks.entryDialog = [&](model::VouEntryCall& call) {
    call.work->lines[0].amt = 99;
    call.work->lines[1].amt = -99;
    call.changed = 1;
    call.more = ui::kIdOk;
    return 1;
  };
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) { d.Key(ui::kVkReturn); });
  // The script sends no Escape: the browser closes by itself with 33004, the result that asks for
  // the rows to be made again.
  EXPECT_EQ(dlg.Show(ctx), 33004);
  // Read back from the store, not from the working copy, so the 99 proves that the change was
  // saved.
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(ids[0], v, model::kVpAll), 1);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 99);
}

TEST_F(BrowseVouchersTest, AVoucherDeletedElsewhereGives1419AndRegenerates) {
  bool opened = false;
  model::VouList().hooks.entryDialog = [&](model::VouEntryCall&) {
    opened = true;
    return 0;
  };
  // Deleted after the browser's rows were written, so row 3 still names a voucher that is gone,
  // just as after a deletion on another computer.
  ASSERT_EQ(model::VouList().Delete(ids[3]), 1);
  host.ExpectMessage(1419);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // These two keys bring the cursor to the last row, whose voucher was deleted.
    d.Key(ui::kVkEnd);
    d.Key(ui::kVkNext, ui::KeyMods{true, false, false});
    d.Key(ui::kVkReturn);
  });
  EXPECT_EQ(dlg.Show(ctx), 33004);
  EXPECT_FALSE(opened);
}

}  // namespace

namespace {

TEST_F(BrowseVouchersTest, DeletingMarkedVouchersKeepsTheAuditedOnesAndCountsThem) {
  // Two of the four marked vouchers are audited, so after the Yes to 1369 just ids[2] and ids[3]
  // may go; 1370 follows.
  model::VouList().SetAudited(ids[0], 1);
  model::VouList().SetAudited(ids[1], 1);
  host.ExpectMessage(1369, core::kIdYes);
  host.ExpectMessage(1370);
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // Ctrl+A marks all four rows. The tool then opens window 273, which is handled by the next
    // script entry.
    d.Key('A', ui::KeyMods{true, false, false});
    ASSERT_EQ(dlg.MarkedCount(), 4);
    d.PressTool(1015);
  });
  script.Expect(273, [&](DialogDriver& d) {
    d.Click(1672);  // Delete Marked Vouchers
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(dlg.Show(ctx), 33004);
  model::VouHdr h;
  for (int i = 0; i < 4; ++i) {
    // A voucher counts as gone when its header can't be read or carries the deleted flag. The
    // flags are looked at only after a successful read, since `h` is not reliable otherwise.
    const bool gone = !model::VouList().GetHdr(ids[size_t(i)], h) || (h.flags & model::kVfDeleted);
    EXPECT_EQ(gone, i >= 2) << i;
  }
}

TEST_F(BrowseVouchersTest, AuditTogglesTheSelectedVoucherAndTheRowsSquare) {
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  // Three presses take the row's bit through 1, 0 and 1. The odd count leaves the mark set, so the
  // stored header can be checked after the window closes. GetVouStatus takes a row number, not a
  // voucher id.
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkDown);
    d.PressTool(1670);
    EXPECT_EQ(dlg.GetVouStatus(1) & 1, 1);
    d.PressTool(1670);
    EXPECT_EQ(dlg.GetVouStatus(1) & 1, 0);
    d.PressTool(1670);
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(ids[1], h), 1);
  EXPECT_TRUE(h.flags & model::kVfAudited);
}

// Audit in a company closed to writing did nothing and said nothing: it
// says the closure's words and the voucher keeps its mark as it was.
TEST_F(BrowseVouchersTest, AuditInACompanyClosedToWritingSaidNothing) {
  // One way of closing the company to writing, with the message expected for it. The lambdas
  // capture nothing, so they fit a plain function pointer.
  struct Closure {
    const char* how;
    void (*close)(core::CCompany& co);
    int message;
  };
  const Closure closures[] = {
      {"read-only open", [](core::CCompany& co) { co.readOnly = true; }, 57726},
      {"Read Only Access", [](core::CCompany& co) { co.CurUser().maskA |= core::kRightReadOnly; }, 57727},
  };
  core::CCompany& co = core::Company();
  // Kept before the loop because the second case adds a bit to the user's rights. Both settings
  // are put back at the end of each round, so one closure can't cause the other's message.
  const uint32_t rights = co.CurUser().maskA;
  for (const Closure& c : closures) {
    SCOPED_TRACE(c.how);
    c.close(co);
    host.ExpectMessage(c.message);
    browsers::CBrowseDlg dlg;
    dlg.Setup(ctx);
    script.Expect(134, [&](DialogDriver& d) {
      d.Key(ui::kVkDown);
      d.PressTool(1670);
      EXPECT_EQ(dlg.GetVouStatus(1) & 1, 0);
      d.Key(ui::kVkEscape);
    });
    dlg.Show(ctx);
    // back() on an empty list is undefined, so the test stops here if no message came.
    ASSERT_FALSE(host.MessageIds().empty());
    EXPECT_EQ(host.MessageIds().back(), c.message);
    model::VouHdr h;
    ASSERT_EQ(model::VouList().GetHdr(ids[1], h), 1);
    EXPECT_FALSE(h.flags & model::kVfAudited);
    co.readOnly = false;
    co.CurUser().maskA = rights;
  }
}

}  // namespace

namespace {

// How often `word` stands in the file at `path`.
int Count(const std::string& path, const std::string& word) {
  // Reads the whole file as text; one that can't be opened gives an empty string and so a count of
  // 0 for a non-empty word. The extra parentheses keep the line from being parsed as a function
  // declaration.
  std::ifstream f(path);
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  int n = 0;
  // The search resumes one character after each hit, so overlapping hits count too: "aa" stands
  // twice in "aaa".
  for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) ++n;
  return n;
}

TEST_F(BrowseVouchersTest, ExportVouchersWritesEveryListedVoucherWithOrWithoutMasters) {
  // Each round writes to its own file, so the counts of one can't mix with the other's. The answer
  // to 1400 decides whether masters go along.
  for (const bool masters : {false, true}) {
    const std::string path = data.path() + (masters ? "/with.txt" : "/plain.txt");
    host.ExpectMessage(1400, masters ? core::kIdYes : core::kIdNo);
    browsers::CBrowseDlg dlg;
    // Replaces the file chooser: it fills in the path and returns true for "chosen".
    dlg.pickSaveFile = [&](std::string& p) {
      p = path;
      return true;
    };
    dlg.Setup(ctx);
    script.Expect(134, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetToolState(1066), 4);
      d.PressTool(1066);
      d.Key(ui::kVkEscape);
    });
    dlg.Show(ctx);
    EXPECT_EQ(dlg.LastExport(), path);
    EXPECT_EQ(Count(path, "VouBeg"), 4) << masters;
    // Compared as a yes or no, since the number of accounts depends on the generated books.
    EXPECT_EQ(Count(path, "AccBeg") > 0, masters);
  }
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Exporting Vouchers"), host.progress.end());
}

TEST_F(BrowseVouchersTest, ExportVouchersToAFileThatCannotBeOpenedSaysSo) {
  host.ExpectMessage(1400, core::kIdNo);
  host.ExpectMessage(57756);
  browsers::CBrowseDlg dlg;
  // The parent folders don't exist, so the choice of a file succeeds but opening it fails.
  // LastExport must then stay empty.
  dlg.pickSaveFile = [&](std::string& p) {
    p = data.path() + "/no/such/folder/out.txt";
    return true;
  };
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.PressTool(1066);
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
  EXPECT_TRUE(dlg.LastExport().empty());
}

TEST_F(BrowseVouchersTest, CopyVoucherKeepsTheCurrentRowsVoucher) {
  // The copied vouchers are shared by the process, so the store is closed before and after the
  // test.
  model::CpVou().Close();
  // The answer to this prompt becomes the name of the copy.
  host.ExpectPrompt("Monthly rent");
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkDown);
    d.PressTool(1183);
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
  EXPECT_TRUE(model::CpVou().IsCopied(ids[1]));
  EXPECT_EQ(model::CpVou().GetName(ids[1]), "Monthly rent");
  EXPECT_FALSE(model::CpVou().IsCopied(ids[0]));
  model::CpVou().Close();
}

// Ctrl+C and Ctrl+V did nothing although the tooltips advertise "Copy
// Voucher (Ctrl+C)" and "Add Voucher (Ctrl+V)"; F2 ("Calculator (F2)") too.
TEST_F(BrowseVouchersTest, ControlCControlVAndF2DidWhatTheTooltipsSay) {
  model::CpVou().Close();
  host.ExpectPrompt("Copied by key");
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  const ui::KeyMods ctrl{true, false, false};
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkDown);
    d.Key(ui::kVkDown);
    d.Key('C', ctrl);
    EXPECT_TRUE(model::CpVou().IsCopied(ids[2]));
    EXPECT_FALSE(model::CpVou().IsCopied(ids[1]));
    // Returns once the calculator has been closed by its own handler below; the browser must still
    // be open then.
    d.Key(ui::kVkF2);
    EXPECT_FALSE(d.Ended());
    // Opens the Vouchers list. Escape there adds nothing, yet the browser still ends with 33004,
    // so no Escape is scripted for it.
    d.Key('V', ctrl);
  });
  script.Expect(103, [&](DialogDriver& d) { d.Key(ui::kVkEscape); });  // the calculator
  script.Expect(183, [&](DialogDriver& d) { d.Key(ui::kVkEscape); });  // the Vouchers list
  EXPECT_EQ(dlg.Show(ctx), 33004) << "a voucher may have been added: the rows are made again";
  EXPECT_EQ(model::CpVou().GetName(ids[2]), "Copied by key");
  model::CpVou().Close();
}

// The calculator took the keys while it was open and gave them back to no
// window when it closed: the browser's arrows, Space and Ctrl keys were
// dead until it was clicked.
TEST_F(BrowseVouchersTest, KeysComeBackToTheWindowAfterTheCalculator) {
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkF2);
    // Reached after the nested calculator has closed, so it sees the routing as it was handed
    // back: both the window and the browser's target must be right.
    EXPECT_EQ(dialogs::Keys().keyWnd, dlg.Handle()) << "the browser's keys after the calculator";
    EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyBrowser], &dlg);
    d.Key(ui::kVkEscape);
  });
  script.Expect(103, [&](DialogDriver& d) {
    EXPECT_NE(dialogs::Keys().keyWnd, dlg.Handle()) << "the calculator has the keys while it is open";
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

TEST_F(BrowseVouchersTest, HelpTopicIsNamedAfterTheBrowser) {
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  EXPECT_EQ(dlg.HelpTopicName(), "br_.htm") << "no script: an empty name";
}

}  // namespace

namespace {

TEST_F(BrowseVouchersTest, StickerChoicesHandTheChosenVouchersToTheStickerPrinter) {
  // Without marks the choices are the title, the selected voucher, all
  // vouchers and the two sticker choices (1671 to 1675); with marks the
  // marked choices come in (1671 to 1677).
  const struct {
    // A radio id alone doesn't tell the choice: 1675 means all vouchers without marks but the
    // selected one with marks. Hence the text is checked together with the id.
    bool marked;
    int radio;
    const char* text;
    std::vector<size_t> vouchers;  // empty: the current row's
  } cases[] = {
      {false, 1674, "Barcode Stickers for selected voucher", {}},
      {false, 1675, "Barcode Stickers for all vouchers", {0, 1, 2, 3}},
      {true, 1675, "Barcode Stickers for selected voucher", {}},
      {true, 1676, "Barcode Stickers for all marked vouchers", {0, 1, 2, 3}},
      {true, 1677, "Barcode Stickers for all vouchers", {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> got;
    bool asked = false;
    browsers::CBrowseDlg dlg;
    // Takes the place of the printer and records the ids it is given; `asked` tells an empty list
    // from no call at all.
    dlg.printStickers = [&](const std::vector<int32_t>& v) {
      asked = true;
      got = v;
      return int(v.size());
    };
    dlg.Setup(ctx);
    // Read from the browser while it is open, since the expected voucher is that of the row the
    // cursor really stands on. It stays -1 if the handler never runs.
    int current = -1;
    script.Expect(134, [&](DialogDriver& d) {
      d.Key(ui::kVkDown);
      if (c.marked) d.Key('A', ui::KeyMods{true, false, false});
      current = ctx.run.def.curRow;
      d.PressTool(1100);
      d.Key(ui::kVkEscape);
    });
    script.Expect(273, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(c.radio), c.text);
      // The whole choice shows beside its mark ("... all marked vouche" did not).
      for (QRadioButton* r : QApplication::activeModalWidget()->findChildren<QRadioButton*>())
        if (r->text().toStdString() == c.text) {
          // The text needs its own width plus 18 pixels for the mark: a text of 200 pixels needs a
          // button at least 218 wide.
          EXPECT_LE(r->fontMetrics().horizontalAdvance(r->text()) + 18, r->width()) << c.text;
        }
      d.Click(c.radio);
      d.Click(ui::kIdOk);
    });
    dlg.Show(ctx);
    std::vector<int32_t> want;
    for (size_t i : c.vouchers) want.push_back(ids[i]);
    if (c.vouchers.empty() && current >= 0) want.push_back(ids[size_t(current)]);
    EXPECT_TRUE(asked) << c.text;
    EXPECT_EQ(got, want) << c.text;
  }
}

}  // namespace

namespace {

TEST_F(BrowseVouchersTest, LettersBrowserPrintsTheChosenLetterOnTheLetterhead) {
  // Fills in the letter in place of the edit window when AddLetter asks for it. It is removed
  // again afterwards because Ltr() is shared.
  model::Ltr().editDialog = [](model::LtrRec& rec, int) {
    rec.name = "Thanks";
    rec.text = "Thank you for your business.";
    return true;
  };
  ASSERT_EQ(model::Ltr().Open(), 1);
  ASSERT_EQ(model::Ltr().AddLetter(), 1);
  model::Ltr().Close();
  model::Ltr().editDialog = nullptr;
  // A letters browser lists parties, not vouchers.
  ctx.run.def.flags = (ctx.run.def.flags & ~uint32_t(browsers::kBrVou)) | browsers::kBrLtr;
  browsers::CBrowseDlg dlg;
  dlg.Setup(ctx);
  std::string note;
  // This and formatWindows start at values that fail the checks below, so a print window that
  // never opens can't pass unnoticed.
  bool noteButtons = true;
  int formatWindows = -1;
  script.Expect(134, [&](DialogDriver& d) {
    d.PressTool(1100);
    d.Key(ui::kVkEscape);
  });
  script.Expect(319, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) {
    // A cast to a reference throws if the window is of another type, so the test fails here
    // instead of going on with a null pointer.
    auto& print = dynamic_cast<printing::CBrPrnOpt&>(d.dialog());
    noteButtons = print.IsVisible(dlgid::br_prn_opt::HeaderNote) || print.IsVisible(dlgid::br_prn_opt::FooterNote);
    formatWindows = print.PrintFormat().windows;
    // A page target that draws nothing and just collects the texts sent to it. The "|" keeps
    // neighbouring texts apart, so the sentence is found only if it arrives in a single Text call.
    struct Notes : printing::BrPageTarget {
      bool Measure(printing::StatnFormat&, printing::PageMetrics&) override { return false; }
      bool StartDoc(const std::string&) override { return true; }
      void StartPage() override {}
      void EndPage() override {}
      void EndDoc() override {}
      void Junction(int, int, int, int, int, int) override {}
      void Text(const std::string& t, int, int, int, int, int, uint32_t) override { texts += t + "|"; }
      void Fill(int, int, int, int, uint32_t) override {}
      void Band(printing::StatnFormat&, int, int, int, int, const printing::PrnCtx&) override {}
      std::string texts;
    } target;
    print.PreviewRun(target, 0);
    note = target.texts;
    d.Click(ui::kIdOk);
  });
  dlg.Show(ctx);
  EXPECT_FALSE(noteButtons);
  // The formats are compared by their `windows` value, taken while the print window was open.
  EXPECT_EQ(formatWindows, printing::Statn().GetFormat(1).windows) << "the letterhead format";
  EXPECT_NE(note.find("Thank you for your business."), std::string::npos) << note;
}

}  // namespace
