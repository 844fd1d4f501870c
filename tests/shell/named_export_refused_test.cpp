// korvo as its main builds it: every export that names a file, the file
// named as a person names it (typed in the real save dialog, or in the HTML
// Parameters dialog, by keys): Company > Export Text Command File and
// Export for Version 9.02 (a writable company's: a closed company's menu
// has them off), and the Day Book's Export Vouchers and HTML export (in
// every company). The person named "rebuild.pending" in the company folder,
// which forced the next open's rebuild, or a file of his that is a link to
// the company's "sync" (another computer writing stopped), "journal" (a
// rebuild forced) or a rebuild request not made yet: the export went
// through, in a read-only open and as a user with Read Only Access (the
// closed company's list lets the program write them) and in a writable
// session. Now each is refused before anything is written, in words naming
// the file, and each file stays as it was. A file of the folder that is no
// company file, named through a link to the folder, is written by a
// writable company; a closed company refuses it in words that say why (the
// HTML export said 57756, "check the file name").
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "ids/commands.h"
#include "ids/dialogs/browsers.h"
#include "ids/dialogs/exchange.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "tests/shell/program_keys.h"
#include "tests/shell/script_company.h"
#include "tests/support/pipe_watchdog.h"

namespace named_export_refused_test {

using script_company::ClosedCompany;
using script_company::kAuditor;
using ui::testing::DialogDriver;
using namespace testing_support;

constexpr int kWithMasters = 1400;

struct Session {
  const char* key;
  core::OpenAsk ask;
  bool closed;
};

enum class Door { kTextCommandFile, kVersion902, kExportVouchers, kHtml };

struct DoorRow {
  const char* key;
  Door door;
  const char* ext;  // what the door makes of a name without its extension
  bool closedToo;   // reachable in a company closed to writing
};

struct Case {
  Session session;
  DoorRow door;
};

std::string CaseName(const Case& c) { return std::string(c.session.key) + "_" + c.door.key; }
void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

std::vector<Case> Cases() {
  const Session sessions[] = {
      {"ReadOnlyOpen", {.readOnly = true}, true},
      {"ReadOnlyAccessUser", {.user = kAuditor}, true},
      {"Writable", {}, false},
  };
  const DoorRow doors[] = {
      {"TextCommandFile", Door::kTextCommandFile, ".txt", false},
      {"Version902", Door::kVersion902, ".txt", false},
      {"DayBookExportVouchers", Door::kExportVouchers, ".txt", true},
      {"DayBookHtml", Door::kHtml, ".htm", true},
  };
  std::vector<Case> out;
  for (const Session& s : sessions)
    for (const DoorRow& d : doors)
      if (!s.closed || d.closedToo) out.push_back({s, d});
  return out;
}

class NamedExportRefusedTest : public ClosedCompany, public ::testing::WithParamInterface<Case> {
 protected:
  // The export run as a person runs it, `path` named by keys (a file there
  // replaced when the save dialog asks, by Y); `refused` when the export is
  // to refuse it (the HTML Parameters dialog then shows again, and Esc
  // leaves it). The messages said.
  std::vector<ScriptedHost::Seen> Export(Door door, const std::string& path, bool refused) {
    ui::testing::ModalScript keys;
    auto saveDialog = [&] {
      keys.ExpectFileDialog([path](ui::testing::FileDialogDriver& d) {
        d.Key('A', kCtrl);
        d.Key(ui::kVkBack);
        d.Type(path);
        d.KeyAnswering(ui::kVkReturn, 'Y');
        EXPECT_TRUE(d.Ended()) << path << " was not taken";
      });
    };
    const size_t seen = host->seen().size();
    switch (door) {
      case Door::kTextCommandFile:
        keys.Expect(dlgid::exp::kDialog, [](DialogDriver& d) {
          AltKey(d, 'C');  // "Export &Complete Company Data"
          Ok(d);
        });
        saveDialog();
        MenuByKeys('C', "&Company", 'E');
        break;
      case Door::kVersion902:
        saveDialog();
        MenuByKeys('C', "&Company", '9');
        break;
      case Door::kExportVouchers:
      case Door::kHtml: {
        const bool html = door == Door::kHtml;
        keys.Expect(dlgid::browse::kDialog, [html](DialogDriver& d) {
          d.PressTool(html ? cmdid::browser::ExportHtml : cmdid::browser::ExportVouchers);
          Esc(d);
        });
        if (!html) {
          saveDialog();
        } else {
          keys.Expect(dlgid::html_param::kDialog, [path](DialogDriver& d) {
            AltKey(d, 'F');
            d.Key('A', kCtrl);
            d.Type(path);
            Ok(d);
          });
          if (refused) keys.Expect(dlgid::html_param::kDialog, [](DialogDriver& d) { Esc(d); });
        }
        const int id = MenuCommand({"Browsers", "Registers", "Day Book"});
        EXPECT_NE(id, 0);
        EXPECT_TRUE(App().Commands().Run(id));
        break;
      }
    }
    for (const std::string& f : keys.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(keys.Pending(), 0u);
    return {host->seen().begin() + long(seen), host->seen().end()};
  }
};

TEST_P(NamedExportRefusedTest, ACompanysLockAndJournalFilesAndTheRebuildRequestAreNeverAnExportsFile) {
  const Case& c = GetParam();
  MakeCompany("var boolean ok;\ncommand c0 { ok = 1; }\n", true);
  if (HasFatalFailure()) return;
  ASSERT_EQ(core::Company().Open(name, c.session.ask), 1);
  ASSERT_EQ(core::Company().ClosedToWriting(), c.session.closed);
  host->AllowMessage(core::kMsgCompanyOwnFile);
  host->AllowMessage(core::kMsgInClosedFolder);
  host->AllowMessage(kWithMasters, core::kIdNo);
  host->openExternalResult = true;  // the finished HTML page shown

  // The person's own folder: links to the company's files and folder.
  TempDir own;
  const std::string ext = c.door.ext;
  const std::string sync = plat::JoinPath(folder, "sync"), journal = plat::JoinPath(folder, "journal"),
                    pending = plat::JoinPath(folder, core::CCompany::kRebuildMarker);
  ASSERT_TRUE(plat::FileExists(sync));
  std::filesystem::create_symlink(sync, own / ("sync" + ext));
  std::filesystem::create_symlink(journal, own / ("journal" + ext));
  std::filesystem::create_symlink(pending, own / ("rebuild" + ext));  // no request yet: a dangling link
  std::filesystem::create_symlink(folder, own / "company");
  const std::string syncWas = ReadFileBytes(sync);
  const bool journalWas = plat::FileExists(journal);
  const std::string journalBytes = journalWas ? ReadFileBytes(journal) : "";
  ASSERT_FALSE(plat::FileExists(pending));

  std::vector<std::string> named = {own / ("sync" + ext), own / ("journal" + ext), own / ("rebuild" + ext)};
  if (ext == ".txt") named.push_back(pending);  // kept as typed: it has an extension
  for (const std::string& path : named) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(SaidOnce(Export(c.door.door, path, true), core::kMsgCompanyOwnFile, path));
  }
  EXPECT_FALSE(plat::FileExists(pending)) << "the next open would rebuild";
  EXPECT_EQ(ReadFileBytes(sync), syncWas);
  EXPECT_EQ(plat::FileExists(journal), journalWas);
  if (journalWas) {
    EXPECT_EQ(ReadFileBytes(journal), journalBytes);
  }

  // A file of the folder that is no company file, through the link to it.
  const std::string report = own / ("company/report" + ext), written = plat::JoinPath(folder, "report" + ext);
  const auto said = Export(c.door.door, report, c.session.closed);
  if (c.session.closed) {
    EXPECT_TRUE(SaidOnce(said, core::kMsgInClosedFolder, report));
    EXPECT_FALSE(plat::FileExists(written));
  } else {
    for (const auto& s : said) {
      if (s.kind != "message") continue;
      EXPECT_EQ(s.id, kWithMasters) << s.text;
    }
    EXPECT_GT(plat::FileSize(written), 0);
  }
}

// A second name (a hard link), in the person's folder, of a book file of
// another company of the data folder (not open), and of a file below this
// company's kept books: Y to "already exists" wrote the export's text over
// the other company's vouchers, without a word. A pipe named as the file
// held the export (and the program) until something read it. Now each is
// refused before anything is written, in words naming it, and no door
// waits on the pipe.
TEST_P(NamedExportRefusedTest, ASecondNameOfABookFileOrAPipeIsNeverAnExportsFile) {
  const Case& c = GetParam();
  MakeCompany("var boolean ok;\ncommand c0 { ok = 1; }\n", false);
  if (HasFatalFailure()) return;
  const std::string otherVoulist = plat::JoinPath(folder, "voulist");
  MakeCompany("var boolean ok;\ncommand c0 { ok = 1; }\n", true);
  if (HasFatalFailure()) return;
  ASSERT_NE(plat::JoinPath(folder, "voulist"), otherVoulist);
  const std::string kept = plat::JoinPath(folder, "books.kept/list");
  ASSERT_TRUE(plat::MakePath(plat::ParentFolder(kept)));
  WriteFileBytes(kept, "kept 1 0\n");
  ASSERT_EQ(core::Company().Open(name, c.session.ask), 1);
  host->AllowMessage(core::kMsgFileHasOtherNames);
  host->AllowMessage(core::kMsgNotPlainFileNamed);
  host->AllowMessage(kWithMasters, core::kIdNo);

  TempDir own;
  const std::string ext = c.door.ext;
  const std::string voulistWas = ReadFileBytes(otherVoulist);
  ASSERT_GT(voulistWas.size(), 8u);
  ASSERT_EQ(::link(otherVoulist.c_str(), (own / ("mine" + ext)).c_str()), 0);
  ASSERT_EQ(::link(kept.c_str(), (own / ("kept" + ext)).c_str()), 0);
  for (const char* second : {"mine", "kept"}) {
    const std::string path = own / (second + ext);
    SCOPED_TRACE(path);
    EXPECT_TRUE(SaidOnce(Export(c.door.door, path, true), core::kMsgFileHasOtherNames, path));
  }
  EXPECT_EQ(ReadFileBytes(otherVoulist), voulistWas);
  EXPECT_EQ(ReadFileBytes(kept), "kept 1 0\n");

  const std::string pipe = own / ("pipe" + ext);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const auto start = std::chrono::steady_clock::now();
  {
    PipeWatchdog watchdog(pipe);
    EXPECT_TRUE(SaidOnce(Export(c.door.door, pipe, true), core::kMsgNotPlainFileNamed, pipe));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1800)) << "the export waited on the pipe";
}

INSTANTIATE_TEST_SUITE_P(Exports, NamedExportRefusedTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace named_export_refused_test
