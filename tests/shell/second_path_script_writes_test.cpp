// korvo as its main builds it, the company's script loaded by the open: a
// My Commands script picks a file with SelectFile, in the real file dialog
// driven by keys, then writes it (fileopenwrite, fileWriteString) or
// deletes it (DeleteFile). The person picked a book file through a second
// path to the data folder (a link to it, a second mount of it): voulist
// became 8 bytes and groups went, in a read-only open, as a user with Read
// Only Access and in a writable session, for the script's guard judged the
// company folder by the text of its path and wrote around the file layer.
// Now each book file stays as it was, the script is answered no, and the
// person is told why naming the file; a file of the folder that is no book
// file is the closed company's to keep (its closure's words), and the
// writable company's to take.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "browsers/script_set.h"
#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "script/script.h"
#include "tests/shell/closed_folder.h"
#include "tests/shell/program_keys.h"
#include "tests/shell/script_company.h"
#include "tests/support/pipe_watchdog.h"
#include "tests/support/second_mount.h"

namespace second_path_script_writes_test {

using script_company::ClosedCompany;
using script_company::kAuditor;
using namespace testing_support;

// How the company is open, and the words its closure says (0: writable).
struct Session {
  const char* key;
  core::OpenAsk ask;
  int closure;
};

// The second path to the data folder the person picks through.
enum class Second { kLinkedFolder, kSecondMount };

struct Case {
  Session session;
  Second second;
};

std::string CaseName(const Case& c) {
  return std::string(c.session.key) + (c.second == Second::kLinkedFolder ? "_LinkedFolder" : "_SecondMount");
}
void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

const Session kSessions[] = {
    {"ReadOnlyOpen", {.readOnly = true}, 57726},
    {"ReadOnlyAccessUser", {.user = kAuditor}, 57727},
    {"Writable", {}, 0},
};

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (const Session& s : kSessions)
    for (Second second : {Second::kLinkedFolder, Second::kSecondMount}) out.push_back({s, second});
  return out;
}

constexpr const char* kSource = R"(var string p;
var file f;
var boolean ok;
var boolean del;
on load {
  mymenu {
    menuitem "Write Picked" index 0 kind 0;
    menuitem "Delete Picked" index 1 kind 0;
  }
}
command c0 { ok = SelectFile("*.*", p); ok = fileopenwrite(f, p); fileWriteString(f, "8 bytes!"); fileclose(f); }
command c1 { ok = SelectFile("*.*", p); del = DeleteFile(p); }
)";

class SecondPathScriptWritesTest : public ClosedCompany, public ::testing::WithParamInterface<Case> {
 protected:
  // The command of My Commands `item` run as the menu runs it, the file
  // dialog answered by typing `path` and Enter; the messages it said.
  std::vector<ScriptedHost::Seen> Run(const std::string& item, const std::string& path) {
    ui::testing::ModalScript keys;
    keys.ExpectFileDialog([&](ui::testing::FileDialogDriver& d) {
      d.Type(path);
      d.Key(ui::kVkReturn);
      EXPECT_TRUE(d.Ended()) << path << " was not taken";
    });
    const size_t seen = host->seen().size();
    const int id = MenuCommand({"My Commands", item.c_str()});
    EXPECT_NE(id, 0) << item;
    EXPECT_TRUE(App().Commands().Run(id));
    for (const std::string& f : keys.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(keys.Pending(), 0u) << "no file dialog";
    return {host->seen().begin() + long(seen), host->seen().end()};
  }
  // The script's variable `name`.
  int32_t Var(const char* name) {
    script::CScript* s = browsers::Scripts().CompanyScript();
    return s ? s->VarWord(s->FindVar(name)) : -99;
  }
  void SetVar(const char* name, int32_t v) {
    script::CScript* s = browsers::Scripts().CompanyScript();
    if (s) s->SetVarWord(s->FindVar(name), v);
  }
};

TEST_P(SecondPathScriptWritesTest, ABookFilePickedThroughASecondPathToTheDataFolderStaysAsItWas) {
  const Case& c = GetParam();
  MakeCompany(kSource, true);
  if (HasFatalFailure()) return;
  const std::string voulist = ReadFileBytes(plat::JoinPath(folder, "voulist"));
  const std::string groups = ReadFileBytes(plat::JoinPath(folder, "groups"));
  ASSERT_GT(voulist.size(), 8u);
  ASSERT_FALSE(groups.empty());

  // The second path to the data folder: a link, or a second mount.
  TempDir elsewhere;
  std::string data = elsewhere / "linked";
  std::optional<SecondMount> mount;
  if (c.second == Second::kLinkedFolder) {
    std::filesystem::create_symlink(core::Global().DataPath(), data);
  } else {
    data = elsewhere / "mounted";
    mount.emplace(core::Global().DataPath(), data);
    if (!mount->made()) GTEST_SKIP() << "no second mount of the data folder here (the link cases cover the same): " << mount->why();
  }
  const std::string second = plat::JoinPath(data, name);
  ASSERT_EQ(ReadFileBytes(plat::JoinPath(second, "voulist")), voulist) << "the second path reaches the company";

  ASSERT_EQ(core::Company().Open(name, c.session.ask), 1);
  ASSERT_EQ(core::Company().ClosedToWriting(), c.session.closure != 0);
  host->AllowMessage(core::kMsgCompanyOwnFile);
  if (c.session.closure) host->AllowMessage(c.session.closure);
  const auto before = KeptStamps(folder);

  // The books: written through the second path.
  SetVar("ok", 1);
  auto said = Run("Write Picked", plat::JoinPath(second, "voulist"));
  EXPECT_EQ(Var("ok"), 0) << "fileopenwrite answered as if it wrote";
  EXPECT_TRUE(SaidOnce(said, core::kMsgCompanyOwnFile, plat::JoinPath(second, "voulist")));
  // The group tree: deleted through it.
  // DeleteFile's word: 0 deleted, -1 (true in a boolean) not.
  SetVar("del", 0);
  said = Run("Delete Picked", plat::JoinPath(second, "groups"));
  EXPECT_NE(Var("del"), 0) << "DeleteFile answered 0, as if it deleted";
  EXPECT_TRUE(SaidOnce(said, core::kMsgCompanyOwnFile, plat::JoinPath(second, "groups")));
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(folder, "voulist")), voulist);
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(folder, "groups")), groups);

  // A file of the folder that is no book file: kept by a closed company,
  // whichever path names its folder; a writable company's to write.
  SetVar("ok", 1);
  said = Run("Write Picked", plat::JoinPath(second, "notes.txt"));
  if (c.session.closure) {
    EXPECT_EQ(Var("ok"), 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].id, c.session.closure);
    EXPECT_EQ(ReadFileBytes(plat::JoinPath(folder, "notes.txt")), "kept\n");
    for (const std::string& change : FolderChanges(before, KeptStamps(folder))) ADD_FAILURE() << change;
  } else {
    EXPECT_EQ(Var("ok"), 1);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(ReadFileBytes(plat::JoinPath(folder, "notes.txt")), "8 bytes!");
  }

  // The company opens and reads its books as before.
  core::Company().Close(0);
  mount.reset();
  ASSERT_EQ(core::Company().Open(name), 1);
  EXPECT_EQ(model::VouList().VouCount(), journal + 1);
}

// A second name (a hard link), in the person's folder, of another
// company's voulist (that company not open): the script wrote its 8 bytes
// over the other company's vouchers, in every session, for the judge
// looked for other names only in the open company's folder. A pipe picked
// held the script's open until something read it. Now the script is
// answered no, the person is told why, and the file stays as it was.
class SecondNameScriptWritesTest : public SecondPathScriptWritesTest {};

TEST_P(SecondNameScriptWritesTest, ASecondNameOfAnotherCompanysBookFileOrAPipeIsNeverWritten) {
  const Session& session = GetParam().session;
  MakeCompany(kSource, false);
  if (HasFatalFailure()) return;
  const std::string otherVoulist = plat::JoinPath(folder, "voulist");
  MakeCompany(kSource, true);
  if (HasFatalFailure()) return;
  ASSERT_NE(plat::JoinPath(folder, "voulist"), otherVoulist);
  const std::string was = ReadFileBytes(otherVoulist);
  ASSERT_GT(was.size(), 8u);
  TempDir own;
  ASSERT_EQ(::link(otherVoulist.c_str(), (own / "mine.txt").c_str()), 0);
  ASSERT_EQ(::mkfifo((own / "pipe.txt").c_str(), 0644), 0);
  ASSERT_EQ(core::Company().Open(name, session.ask), 1);
  host->AllowMessage(core::kMsgFileHasOtherNames);
  host->AllowMessage(core::kMsgNotPlainFileNamed);

  SetVar("ok", 1);
  auto said = Run("Write Picked", own / "mine.txt");
  EXPECT_EQ(Var("ok"), 0) << "fileopenwrite answered as if it wrote";
  EXPECT_TRUE(SaidOnce(said, core::kMsgFileHasOtherNames, own / "mine.txt"));
  EXPECT_EQ(ReadFileBytes(otherVoulist), was);

  SetVar("ok", 1);
  const auto start = std::chrono::steady_clock::now();
  {
    PipeWatchdog watchdog(own / "pipe.txt");
    said = Run("Write Picked", own / "pipe.txt");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1800)) << "the script waited on the pipe";
  EXPECT_EQ(Var("ok"), 0);
  EXPECT_TRUE(SaidOnce(said, core::kMsgNotPlainFileNamed, own / "pipe.txt"));
}

INSTANTIATE_TEST_SUITE_P(Sessions, SecondNameScriptWritesTest,
                         ::testing::Values(Case{kSessions[0], Second::kLinkedFolder},
                                           Case{kSessions[1], Second::kLinkedFolder},
                                           Case{kSessions[2], Second::kLinkedFolder}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.session.key); });

INSTANTIATE_TEST_SUITE_P(Sessions, SecondPathScriptWritesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace second_path_script_writes_test
