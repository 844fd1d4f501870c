// korvo as its main builds it, the company's script loaded by the open: what
// a script in a company closed to writing (a read-only open, a user with
// Read Only Access) still did wrong.
//  - A write refused in a loop (a script importing vouchers, adding fields)
//    was told once per call: a box for every voucher of the run.
//  - DeleteFile of a link planted in the company's folder removed the link
//    from the folder: the guard judged the link's target, which lies
//    outside, while the removal takes the link itself.
//  - amOpen of a matrix kept by an earlier run was refused in a read-only
//    open: a report that only reads the matrix could not run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browsers/script_set.h"
#include "core/company/comphdr.h"
#include "core/company/password.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "script/script.h"
#include "tests/shell/closed_folder.h"
#include "tests/shell/program_fixture.h"
#include "tools/ksc/compiler.h"

namespace closed_script_loops_test {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr int kLoopsAuditor = 1;

struct LoopsClosure {
  const char* key;
  core::OpenAsk ask;
  int message;
};

void PrintTo(const LoopsClosure& c, std::ostream* os) { *os << c.key; }

const LoopsClosure kLoopsClosures[] = {
    {"ReadOnlyOpen", {.readOnly = true}, 57726},
    {"ReadOnlyAccessUser", {.user = kLoopsAuditor}, 57727},
};

// A command of My Commands: its name and its body.
struct LoopsCommand {
  const char* name;
  const char* body;
};

// clang-format off
const LoopsCommand kLoopsCommands[] = {
    {"VouAdd three times", "for i = 1 to 3 { run command makeJournal; ok = VouAdd(v); release v; }"},
    {"VouDelete three times", "for i = 1 to 3 { ok = VouDelete(vid, 1); }"},
    {"VouUpdate three times", "for i = 1 to 3 { run command makeJournal; ok = VouUpdate(vid, v); release v; }"},
    {"addAccCusFld three times", "g = GetFaGroupId(\"Sundry Debtors\"); for i = 1 to 3 { addAccCusFld(g, \"Closed Field\", 0); }"},
    {"WriteConfig then VouAdd", "ok = WriteConfig(); run command makeJournal; ok = VouAdd(v); release v;"},
    {"Keep Matrix", "create m; ok = amOpen(m, 7); amSet(m, party, item, StringToAmt(\"5\")); release m;"},
    {"Read Matrix", "create m; ok = amOpen(m, 7); got = amGet(m, party, item, found); release m;"},
    {"Delete Feed", "ok = DeleteFile(GetCompFname(\"feed.txt\"));"},
    {"Change Matrix", "create m; ok = amOpen(m, 7); found = amSet(m, party, item, StringToAmt(\"9\"));"
                      " amPlus(m, party, item, StringToAmt(\"1\")); amClear(m); got = amGet(m, party, item, found); release m;"},
};
// clang-format on

std::string LoopsSource() {
  std::string s = R"(persistent var integer kept;
var boolean ok, found;
var integer i, n, vid;
var amount got;
var account party, bank, item;
var group g;
var matrix m;
var voucher v;
on load {
  party = GetFaAccountId("Anand Stores"); bank = GetFaAccountId("Union Bank"); item = GetItemId("Pen");
  mymenu {
)";
  for (size_t i = 0; i < std::size(kLoopsCommands); ++i)
    s += "    menuitem \"" + std::string(kLoopsCommands[i].name) + "\" index " + std::to_string(i) + " kind 0;\n";
  s += "  }\n}\n";
  for (size_t i = 0; i < std::size(kLoopsCommands); ++i)
    s += "command c" + std::to_string(i) + " { " + kLoopsCommands[i].body + " }\n";
  s += R"(command makeJournal {
  create v; VouSetType(v, 1); VouSetDate(v, GetCurDate());
  n = VouAddAccEntry(v); VouSetAAccount(v, 0, bank); VouSetAAmount(v, 0, StringToAmt("10"));
  n = VouAddAccEntry(v); VouSetAAccount(v, 1, party); VouSetAAmount(v, 1, StringToAmt("-10"));
}
)";
  return s;
}

// "Loop Doors": a party, a bank, an item, a journal; an auditor with every
// right and Read Only Access. Left closed.
class ClosedLoopsCompany : public ProgramFixture {
 protected:
  void MakeCompany() {
    ASSERT_EQ(OpenNewCompany("Loop Doors"), 1);
    const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Pen";
    r.parent = model::kGrpItems;
    ASSERT_GE(model::AccList().AddAcc(r), 0);
    model::CVoucher j(core::Company().hdr.curDate);
    j.hdr.type = model::kVtJournal;
    bookgen::VouGen::Line(j, bank, 25);
    bookgen::VouGen::Line(j, party, -25);
    ASSERT_NE(model::VouList().Add(j, {.skipAfterHook = true}), 0);
    journal = model::VouList().VouCount() - 1;
    core::CCompany& co = core::Company();
    folder = co.FolderPath();
    name = co.hdr.folder;
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(LoopsSource(), "company", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    std::ofstream(plat::JoinPath(folder, "company.ksb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    core::UserRec& u = co.hdr.users[kLoopsAuditor];
    u.inUse = 1;
    u.name = "Auditor";
    core::InitUserDefaults(u);
    core::ApplyPreset(u, core::kPresetAdmin);
    u.maskA |= core::kRightReadOnly;
    ASSERT_TRUE(core::SetUserPassword(u, "audit"));
    ASSERT_EQ(co.SaveHdr(), 1);
    co.Close(0);
  }

  script::CScript* Script() { return browsers::Scripts().CompanyScript(); }

  // Runs My Commands > `command`; the messages it showed, by id.
  std::vector<int> Run(const char* command) {
    const int id = MenuCommand({"My Commands", command});
    EXPECT_NE(id, 0) << command;
    const size_t seen = host->seen().size();
    EXPECT_TRUE(App().Commands().Run(id));
    std::vector<int> ids;
    for (size_t i = seen; i < host->seen().size(); ++i) ids.push_back(host->seen()[i].id);
    return ids;
  }

  std::string folder, name;
  int32_t journal = -1;
};

class ClosedScriptLoopsTest : public ClosedLoopsCompany, public ::testing::WithParamInterface<LoopsClosure> {};

// Every command that meets the closure again and again in one run says its
// words once, as WriteConfig, the file and the master built-ins do.
TEST_P(ClosedScriptLoopsTest, ARefusedWriteInALoopWasToldOncePerCall) {
  const LoopsClosure& c = GetParam();
  MakeCompany();
  if (HasFatalFailure()) return;
  ASSERT_EQ(core::Company().Open(name, c.ask), 1);
  script::CScript* s = Script();
  ASSERT_NE(s, nullptr);
  s->SetVarWord(s->FindVar("vid"), journal);
  host->AllowMessage(c.message);
  for (const char* command : {"VouAdd three times", "VouDelete three times", "VouUpdate three times",
                              "addAccCusFld three times", "WriteConfig then VouAdd"}) {
    SCOPED_TRACE(command);
    const auto before = KeptStamps(folder);
    const std::vector<int> said = Run(command);
    EXPECT_EQ(std::count(said.begin(), said.end(), c.message), 1) << command << " said the closure's words "
                                                                   << std::count(said.begin(), said.end(), c.message)
                                                                   << " times in one run";
    for (const std::string& change : FolderChanges(before, KeptStamps(folder))) ADD_FAILURE() << change;
  }
}

INSTANTIATE_TEST_SUITE_P(Closures, ClosedScriptLoopsTest, ::testing::ValuesIn(kLoopsClosures),
                         [](const ::testing::TestParamInfo<LoopsClosure>& info) { return std::string(info.param.key); });

// A link "feed.txt" in the company's folder whose target lies where scripts
// may write (another folder's "autoimp"): in a read-only open DeleteFile
// of the link removed it from the company's folder, and said nothing.
TEST_F(ClosedLoopsCompany, DeleteFileRemovedALinkPlantedInTheClosedFolder) {
  MakeCompany();
  if (HasFatalFailure()) return;
  const fs::path target = fs::path(core::Global().DataPath()) / "Elsewhere" / "autoimp" / "feed.txt";
  fs::create_directories(target.parent_path());
  std::ofstream(target) << "feed\n";
  const fs::path link = fs::path(folder) / "feed.txt";
  fs::create_symlink(target, link);
  ASSERT_EQ(core::Company().Open(name, {.readOnly = true}), 1);
  host->AllowMessage(57726);
  const std::vector<int> said = Run("Delete Feed");
  std::error_code ec;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link, ec))) << "the link was removed from the company's folder";
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(std::count(said.begin(), said.end(), 57726), 1) << "the closure's words were not said";
  EXPECT_NE(Script()->VarWord(Script()->FindVar("ok")), 0) << "DeleteFile answered that it deleted";
}

// The administrator keeps a matrix; in a read-only open a report reads it
// back: amOpen was refused with 57726 and the value never read.
TEST_F(ClosedLoopsCompany, AmOpenRefusedReadingAKeptMatrixInAReadOnlyOpen) {
  MakeCompany();
  if (HasFatalFailure()) return;
  ASSERT_EQ(core::Company().Open(name), 1);
  Run("Keep Matrix");
  ASSERT_EQ(Script()->VarWord(Script()->FindVar("ok")), 1);
  core::Company().Close(0);
  const auto before = KeptFiles(folder);
  ASSERT_EQ(core::Company().Open(name, {.readOnly = true}), 1);
  host->AllowMessage(57726);
  const std::vector<int> said = Run("Read Matrix");
  script::CScript* s = Script();
  EXPECT_EQ(s->VarWord(s->FindVar("ok")), 1) << "the kept matrix could not be opened to be read";
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("got")), 5.0);
  EXPECT_EQ(std::count(said.begin(), said.end(), 57726), 0) << "a read was refused as a write";
  core::Company().Close(0);
  for (const std::string& change : FolderChanges(before, KeptFiles(folder))) ADD_FAILURE() << change;
}

// The kept matrix opened to be read in a read-only open: the calls that
// would write it are refused with the closure's words, once a run, and
// the file stays as kept.
TEST_F(ClosedLoopsCompany, AmSetOnAKeptMatrixInAReadOnlyOpenWasRefusedInTheClosuresWords) {
  MakeCompany();
  if (HasFatalFailure()) return;
  ASSERT_EQ(core::Company().Open(name), 1);
  Run("Keep Matrix");
  core::Company().Close(0);
  const auto before = KeptFiles(folder);
  ASSERT_EQ(core::Company().Open(name, {.readOnly = true}), 1);
  host->AllowMessage(57726);
  const std::vector<int> said = Run("Change Matrix");
  script::CScript* s = Script();
  EXPECT_EQ(s->VarWord(s->FindVar("ok")), 1) << "the kept matrix was not opened";
  EXPECT_EQ(s->VarWord(s->FindVar("found")), 1) << "amGet found the kept pair";
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("got")), 5.0) << "a write reached the kept matrix";
  EXPECT_EQ(std::count(said.begin(), said.end(), 57726), 1);
  core::Company().Close(0);
  for (const std::string& change : FolderChanges(before, KeptFiles(folder))) ADD_FAILURE() << change;
}

}  // namespace closed_script_loops_test
