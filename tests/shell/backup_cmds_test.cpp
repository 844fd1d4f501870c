// The backup commands from the menu and the opening screen, end to end on
// real companies: Select Drive, the company list and the restore list
// answered as a user does, archives checked with the outside unzip tool,
// refusals that leave the target company byte for byte, the rights and
// enable rules, and Cancel at every picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/company/password.h"
#include "core/store/sync.h"
#include "exchange/bkup.h"
#include "exchange/bkuinfo.h"
#include "exchange/restore_info.h"
#include "exchange/restore_list.h"
#include "exchange/zipfile.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "shell/bkupcmds.h"
#include "shell/companycmds.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "shell/open_check.h"
#include "shell/qthost.h"
#include "tests/shell/program_keys.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::FrameDriver;
using ui::testing::ModalScript;

constexpr int kBackup = 32785, kRestore = 32820, kBackupMulti = 32938;
constexpr int kSelDrive = 198, kLstDlg = 135, kRestoreDlg = 352, kMessage = 188, kLogin = 284, kOpenScreen = 110;

// The restore list once stretched over its buttons: each button lies in the
// dialog's client area, clear of the list and of the other buttons.
void ExpectButtonsClearOfTheList(DialogDriver& d) {
  ui::Dialog& g = d.dialog();
  auto overlap = [](const ui::Rect& a, const ui::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  const ui::Rect client = g.ClientRect(), list = g.CtrlRect(1004);
  const int buttons[] = {ui::kIdOk, ui::kIdCancel, 2040};
  for (int id : buttons) {
    const ui::Rect r = g.CtrlRect(id);
    EXPECT_TRUE(g.IsVisible(id)) << id;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom) << id;
    EXPECT_FALSE(overlap(r, list)) << "button " << id << " under the list";
    for (int other : buttons) {
      if (other != id) {
        EXPECT_FALSE(overlap(r, g.CtrlRect(other))) << id << " and " << other;
      }
    }
  }
}

// The program's host, noting what the progress display was asked to show.
class ProgressHost : public shell::CQtHost {
 public:
  void ProgressPush(const std::string& text) override {
    texts.push_back(text);
    CQtHost::ProgressPush(text);
  }
  void ProgressStep(int pos, int total) override {
    ++steps;
    CQtHost::ProgressStep(pos, total);
  }
  std::vector<std::string> texts;
  int steps = 0;
};

// Every file below a folder by relative path with its size and a digest of
// its bytes (short lines when a comparison fails), leaving out the names
// `skip` lists at the top level (an item ending in '*' is a prefix).
using Tree = std::vector<std::pair<std::string, std::string>>;
void Snapshot(const std::string& folder, const std::string& prefix, const std::vector<std::string>& skip, Tree& out) {
  for (const exchange::DirEntry& e : exchange::ListEntries(folder)) {
    const bool skipped = std::any_of(skip.begin(), skip.end(), [&](const std::string& k) {
      return k == e.name || (!k.empty() && k.back() == '*' && e.name.rfind(k.substr(0, k.size() - 1), 0) == 0);
    });
    if (prefix.empty() && skipped) continue;
    const std::string path = plat::JoinPath(folder, e.name);
    const std::string rel = prefix.empty() ? e.name : prefix + "/" + e.name;
    if (e.kind == exchange::DirEntry::kFolder) {
      out.push_back({rel + "/", ""});
      Snapshot(path, rel, {}, out);
    } else {
      const std::string bytes = testing_support::ReadFileBytes(path);
      out.push_back({rel, std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes))});
    }
  }
}
Tree Snapshot(const std::string& folder, const std::vector<std::string>& skip = {}) {
  Tree out;
  Snapshot(folder, "", skip, out);
  return out;
}

// A case of logins to the company a restore replaces.
struct ScreenLogin {
  const char* what;
  std::vector<std::pair<std::string, std::string>> logins;  // name, password; "" name = Cancel
  std::vector<int> messages;                                 // after the logins, in order
  bool restored;
};
void PrintTo(const ScreenLogin& k, std::ostream* os) { *os << k.what; }

class BackupCmdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    previous_ = core::SetHost(&host);
    core::Global().SetProgramPath(program.path());
    ASSERT_TRUE(testing_support::InstallBrowseScript(program.path()));
    core::Global().SetDataPath(data.path());
    core::Global().cnf = core::ProgCnf::Defaults();
    core::Global().ClearRebuild();
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Global().serverComputer = 1;
    cdrom = plat::JoinPath(drive.path(), "cdrom");
    plat::MakePath(cdrom);

    app = std::make_unique<shell::CKorvoApp>();
    // The drives the pickers show: a fixed one and a CD-ROM.
    auto cmds = std::make_shared<shell::CBkupCmds>();
    const std::string fixed = drive.path(), cd = cdrom;
    cmds->listDrives = [fixed, cd] {
      return std::vector<plat::Drive>{{fixed, plat::DriveType::kFixed}, {cd, plat::DriveType::kCdRom}};
    };
    joins = std::make_unique<core::Joins>();
    shell::JoinCompany(*app, *joins, cmds);
    // A restore checks what it unpacked in a process of its own, as the program does.
    shell::JoinOpenCheck(*joins);
    shell::StartApplication(*app, *joins, false);
    // Every open of a company refreshes the window: counts the opens.
    auto refresh = core::Company().hooks.refreshUi;
    core::Company().hooks.refreshUi = [this, refresh] {
      ++opens;
      if (refresh) refresh();
    };

    alpha = MakeCompany("Alpha Traders");
    beta = MakeCompany("Beta Stores");
    // How many refreshes one open makes.
    ASSERT_EQ(Open(beta), 1);
    perOpen = opens;
    core::Company().Close(0);
    ASSERT_GT(perOpen, 0);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    core::Company().Close(0);
    joins.reset();
    app.reset();
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().cnf = core::ProgCnf::Defaults();
    core::SetHost(previous_);
  }

  // A company of the data root with an administrator (no password), a clerk
  // who may back up and a user without rights; closed.
  std::string MakeCompany(const std::string& name) {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 3);
    h.name = name;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    const std::pair<const char*, uint32_t> others[] = {{"Clerk", core::kRightBackup}, {"Guest", 0}};
    for (size_t i = 0; i < 2; ++i) {
      core::UserRec& u = h.users[i + 1];
      core::ApplyPreset(u, core::kPresetCustom);
      u.name = others[i].first;
      u.maskA = others[i].second;
      u.inUse = 1;
    }
    EXPECT_EQ(core::Company().Create(h), 1);
    core::Company().Close(0);
    return h.folder;
  }
  int Open(const std::string& folder, int user = 0, int readOnly = 0) {
    return core::Company().Open(folder, {.readOnly = readOnly != 0, .user = user});
  }
  std::string Dir(const std::string& folder) const { return plat::JoinPath(data.path(), folder); }
  std::string BackupFolder() const { return plat::JoinPath(drive.path(), "KORVO901.BKU"); }
  std::string ArchiveOf(const std::string& folder) const {
    return plat::JoinPath(BackupFolder(), exchange::CBkup::Stem(folder) + ".bku");
  }
  // The next dialog is message `id` with its text `text`; OK closes it.
  void ExpectMsg(int id, const std::string& text) {
    script.Expect(kMessage, [id, text](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008), text) << "message " << id;
      d.Click(ui::kIdOk);
    });
  }
  // The Login dialog: OK with `name` chosen and `password` typed; an empty
  // name cancels.
  void ExpectLogin(const std::string& name, const std::string& password) {
    script.Expect(kLogin, [name, password](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Login (Alpha Traders)");
      if (name.empty()) {
        d.Click(ui::kIdCancel);
        return;
      }
      int row = -1;
      for (int i = 0; i < d.dialog().GetCount(1009); ++i)
        if (d.dialog().GetItemText(1009, i) == name) row = i;
      ASSERT_GE(row, 0) << name << " not offered";
      d.Select(1009, row);
      d.SetText(1010, password);
      d.Click(ui::kIdOk);
    });
  }
  // Select Drive: checks its prompt, then OK on the fixed drive.
  void ExpectDrive(const std::string& prompt) {
    script.Expect(kSelDrive, [prompt](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008), prompt);
      d.Select(1004, 0);
      d.Click(ui::kIdOk);
    });
  }
  // The restore list: OK on the row of `company`.
  void ExpectArchive(const std::string& company) {
    script.Expect(kRestoreDlg, [company](DialogDriver& d) {
      ExpectButtonsClearOfTheList(d);
      for (int row = 0; row < d.dialog().GetRowCount(1004); ++row)
        if (d.dialog().GetCell(1004, row, 0) == company) {
          d.Select(1004, row);
          d.Click(ui::kIdOk);
          return;
        }
      ADD_FAILURE() << company << " not listed";
      d.Click(ui::kIdCancel);
    });
  }
  // Backs the open company up through the menu command.
  void BackUpOpenCompany() {
    ExpectDrive(exchange::CBkup::kDrivePrompt);
    ExpectBackedUp(core::Company().hdr.name, core::Company().hdr.folder);
    ASSERT_TRUE(app->Commands().Run(kBackup));
  }
  // A backup that worked says where it is.
  void ExpectBackedUp(const std::string& name, const std::string& folder) {
    ExpectMsg(61320, core::FormatMsgId(61320, name, ArchiveOf(folder)));
  }
  // A restore that worked says what it restored: the company, the archive
  // with its dates as the restore list shows them, and the folder.
  void ExpectRestored(const std::string& name, const std::string& folder) {
    script.Expect(kMessage, [this, name, folder](DialogDriver& d) {
      exchange::BkuInfo info;
      EXPECT_EQ(exchange::ReadArchiveInfo(ArchiveOf(folder), info), 1);
      const auto row = exchange::RestoreRowTexts(exchange::CBkup::Stem(folder) + ".bku", info);
      EXPECT_EQ(d.Text(1008), core::FormatMsgId(61321, name, ArchiveOf(folder), row[4], row[2], Dir(folder)));
      d.Click(ui::kIdOk);
    });
  }
  // The open Alpha gets passwords (administrator "boss", clerk "clerk") and
  // a fourth user, administrator but with Read Only Access ("audit"); then
  // it is backed up and closed.
  void GiveAlphaUsersAndBackUp() {
    core::CCompany& c = core::Company();
    ASSERT_TRUE(core::SetUserPassword(c.hdr.users[0], "boss"));
    ASSERT_TRUE(core::SetUserPassword(c.hdr.users[1], "clerk"));
    core::UserRec& ro = c.hdr.users[3];
    core::ApplyPreset(ro, core::kPresetCustom);
    ro.name = "Auditor";
    ro.maskA = core::kRightAdmin | core::kRightReadOnly;
    ro.inUse = 1;
    ASSERT_TRUE(core::SetUserPassword(ro, "audit"));
    ASSERT_EQ(c.SaveHdr(), 1);
    BackUpOpenCompany();
    c.Close(0);
  }
  // The logins of a case in order (a wrong one is told and asked again),
  // then its messages.
  void ExpectLogins(const ScreenLogin& k) {
    for (size_t i = 0; i < k.logins.size(); ++i) {
      ExpectLogin(k.logins[i].first, k.logins[i].second);
      if (i + 1 < k.logins.size()) ExpectMsg(57651, core::FormatMsgId(57651));
    }
    for (int id : k.messages) ExpectMsg(id, core::FormatMsgId(id));
  }
  // What the outside unzip tool extracts from an archive.
  Tree Unzipped(const std::string& archive) {
    const std::string to = plat::JoinPath(drive.path(), "unzipped");
    std::string out;
    EXPECT_EQ(testing_support::RunTool({"rm", "-rf", to}, out), 0);
    EXPECT_EQ(testing_support::RunTool({"unzip", "-q", archive, "-d", to}, out), 0) << out;
    return Snapshot(to);
  }
  // The entry names of an archive as the outside unzip tool lists them.
  static std::vector<std::string> UnzipNames(const std::string& archive) {
    std::string out;
    EXPECT_EQ(testing_support::RunTool({"unzip", "-Z1", archive}, out), 0) << out;
    std::vector<std::string> names;
    size_t at = 0;
    while (at < out.size()) {
      size_t end = out.find('\n', at);
      if (end == std::string::npos) end = out.size();
      if (end > at) names.push_back(out.substr(at, end - at));
      at = end + 1;
    }
    return names;
  }

  testing_support::TempDir data, program, drive;
  std::string cdrom;
  ProgressHost host;
  core::Host* previous_ = nullptr;
  std::unique_ptr<shell::CKorvoApp> app;
  std::unique_ptr<core::Joins> joins;  // ends before the application
  std::string alpha, beta;
  int opens = 0, perOpen = 0;
  ModalScript script;
};

// Backup Company Data: the CD-ROM is refused in backup mode, the archive
// holds the company's files (checked by unzip) with its trailer, progress
// is shown, and the same user continues without logging in.
TEST_F(BackupCmdsTest, BackupCompanyDataArchivesTheOpenCompanyAndReopensIt) {
  ASSERT_EQ(Open(alpha, 1), 1);  // the clerk, who may back up
  testing_support::WriteFileBytes(plat::JoinPath(Dir(alpha), "autoimp/x.imp"), "waiting import");
  opens = 0;
  script.Expect(kSelDrive, [this](DialogDriver& d) {
    EXPECT_EQ(d.Text(1008), exchange::CBkup::kDrivePrompt);
    ASSERT_EQ(d.dialog().GetCount(1004), 2);
    d.Select(1004, 1);
    d.Click(ui::kIdOk);  // the CD-ROM: refused, the dialog stays
    EXPECT_FALSE(d.Ended());
    d.Select(1004, 0);
    d.Click(ui::kIdOk);
  });
  script.ExpectPicker("messagebox", std::to_string(ui::kIdOk));
  ExpectBackedUp("Alpha Traders", alpha);
  ASSERT_TRUE(app->Commands().Run(kBackup));
  EXPECT_TRUE(script.Failures().empty());

  core::CCompany& c = core::Company();
  ASSERT_TRUE(c.isOpen);
  EXPECT_EQ(c.hdr.folder, alpha);
  EXPECT_EQ(c.curUser, 1);
  EXPECT_EQ(opens, perOpen);  // closed and opened again once, no login asked
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(cdrom, "KORVO901.BKU")));

  const std::string archive = ArchiveOf(alpha);
  exchange::BkuInfo info;
  ASSERT_EQ(exchange::ReadBkuInfo(archive, info), 1);
  EXPECT_EQ(info.name, "Alpha Traders");
  std::string out;
  EXPECT_EQ(testing_support::RunTool({"unzip", "-tq", archive}, out), 0) << out;
  const std::vector<std::string> names = UnzipNames(archive);
  // Every file of the folder but "sync" and the archive built inside it.
  std::vector<std::string> expected;
  for (const auto& [rel, bytes] : Snapshot(Dir(alpha), {"sync", exchange::CBkup::Stem(alpha) + ".bku", "compopen.*"}))
    expected.push_back(rel);
  std::vector<std::string> sortedNames = names;
  std::sort(sortedNames.begin(), sortedNames.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sortedNames, expected);
  EXPECT_NE(std::find(names.begin(), names.end(), "company"), names.end());
  EXPECT_LT(std::find(names.begin(), names.end(), "autoimp/"), std::find(names.begin(), names.end(), "autoimp/x.imp"));

  EXPECT_NE(std::find(host.texts.begin(), host.texts.end(), "Creating Backup File"), host.texts.end());
  EXPECT_GT(host.steps, 0);
  EXPECT_EQ(core::Global().progress.Depth(), 0);
}

// Restore Company Data over an existing company: the folder becomes the
// archived one again (changes since the backup and files made after it
// gone), no temporary or set-aside folder stays, and it opens.
TEST_F(BackupCmdsTest, RestoreCompanyDataReplacesTheCompanyWithTheArchivedOne) {
  ASSERT_EQ(Open(alpha), 1);
  BackUpOpenCompany();
  core::Company().Close(0);
  const std::string stemBku = exchange::CBkup::Stem(alpha) + ".bku";
  const Tree archived = Unzipped(ArchiveOf(alpha));

  // Changes after the backup: the header's note and a new file.
  ASSERT_EQ(Open(alpha), 1);
  core::Company().hdr.note = "changed after the backup";
  ASSERT_EQ(core::Company().SaveHdr(), 1);
  core::Company().Close(0);
  testing_support::WriteFileBytes(plat::JoinPath(Dir(alpha), "later.txt"), "made after the backup");
  ASSERT_NE(Snapshot(Dir(alpha), {"sync", stemBku}), archived);

  ASSERT_EQ(Open(beta), 1);
  opens = 0;
  ExpectDrive(exchange::CBkup::kRestorePrompt);
  script.Expect(kRestoreDlg, [this](DialogDriver& d) {
    EXPECT_EQ(d.Text(2039), BackupFolder());
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Alpha Traders");
    d.Click(ui::kIdOk);
  });
  ExpectLogin("Admin", "");  // the replaced company's administrator
  // The note set after the backup is named, and Yes restores all the same.
  script.Expect(kMessage, [](DialogDriver& d) {
    EXPECT_NE(d.Text(1008).find("the company's note: changed after the backup"), std::string::npos) << d.Text(1008);
    testing_support::AltKey(d, 'Y');
  });
  ExpectRestored("Alpha Traders", alpha);
  ASSERT_TRUE(app->Commands().Run(kRestore));
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(opens, 0);  // the open company is not touched
  EXPECT_EQ(core::Company().hdr.folder, beta);

  EXPECT_EQ(Snapshot(Dir(alpha), {"sync"}), archived);
  std::vector<std::string> root = plat::ListFolder(data.path(), "*", true);
  std::sort(root.begin(), root.end());
  std::vector<std::string> companies = {alpha, beta};
  std::sort(companies.begin(), companies.end());
  EXPECT_EQ(root, companies);  // nothing left beside the companies
  EXPECT_NE(std::find(host.texts.begin(), host.texts.end(), "Restoring data"), host.texts.end());

  core::Company().Close(0);
  ASSERT_EQ(Open(alpha), 1);
  EXPECT_EQ(core::Company().hdr.name, "Alpha Traders");
  EXPECT_EQ(core::Company().hdr.note, "");
}

// A restore that is refused leaves the target company byte for byte (its
// "sync" included) and reports why with the program's message.
struct Refusal {
  const char* what;
  int message;  // with the argument the case gives
};
class RestoreRefusalTest : public BackupCmdsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RestoreRefusalTest, LeavesTheCompanyByteForByte) {
  const std::string what = GetParam().what;
  ASSERT_EQ(Open(alpha), 1);
  BackUpOpenCompany();
  core::Company().Close(0);
  const std::string archive = ArchiveOf(alpha);
  plat::File held;
  if (what == "open company") {
    ASSERT_EQ(Open(alpha), 1);
  } else {
    ASSERT_EQ(Open(beta), 1);
  }
  if (what == "in use elsewhere") {
    held = plat::OpenFile(plat::JoinPath(Dir(alpha), "sync"), plat::Access::ReadWrite, plat::Share::DenyNone,
                          plat::Disposition::OpenAlways);
    ASSERT_TRUE(held.IsOpen());
  } else if (what == "leftover file") {
    testing_support::WriteFileBytes(plat::JoinPath(data.path(), exchange::CBkup::Stem(alpha) + ".bku"), "a file");
  } else if (what == "entry outside" || what == "no header") {
    // An archive of the same name whose entries are hostile or lack the header.
    const std::string src = plat::JoinPath(drive.path(), "src");
    testing_support::WriteFileBytes(src, "bytes");
    exchange::ZipWriter zip;
    ASSERT_TRUE(zip.Create(archive));
    ASSERT_TRUE(zip.AddFile(what == "entry outside" ? "../escaped" : "acc", src));
    ASSERT_TRUE(zip.Close());
    exchange::BkuInfo info;
    info.name = "Alpha Traders";
    ASSERT_EQ(exchange::AppendBkuInfo(archive, info), 1);
  } else if (what == "no groups") {
    // The company's own archive less its group table: a company that would
    // not open replaced the working one.
    const std::string staged = plat::JoinPath(drive.path(), "staged");
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", Dir(alpha), staged}, out), 0) << out;
    ASSERT_TRUE(plat::RemoveFile(plat::JoinPath(staged, "groups")));
    exchange::CBkup other;
    ASSERT_EQ(other.BackupComp(BackupFolder(), staged, exchange::CBkup::Stem(alpha), alpha, 1), 1);
  }
  // With the archive and the state set, the target as it is now.
  const Tree before = Snapshot(Dir(alpha));
  const std::string openFolder = core::Company().hdr.folder;

  ExpectDrive(exchange::CBkup::kRestorePrompt);
  ExpectArchive("Alpha Traders");
  // The open company is refused before anyone is asked to log in.
  if (what != "open company") ExpectLogin("Admin", "");
  const int id = GetParam().message;
  // Each message with the argument it takes (a "%s" given none reads garbage).
  std::string text;
  if (id == 57758) text = core::FormatMsgId(id, plat::JoinPath(data.path(), exchange::CBkup::Stem(alpha) + ".bku"));
  else if (id == 59149) text = core::FormatMsgId(id, "../escaped");
  else if (id == 61312) text = core::FormatMsgId(id, what == "no groups" ? "groups" : "company");
  else text = core::FormatMsgId(id);
  ExpectMsg(id, text);
  ASSERT_TRUE(app->Commands().Run(kRestore));
  EXPECT_TRUE(script.Failures().empty());
  held.Close();

  EXPECT_EQ(Snapshot(Dir(alpha)), before) << what;
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(data.path(), "escaped")));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(drive.path(), "escaped")));
  EXPECT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.folder, openFolder);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RestoreRefusalTest,
                         ::testing::Values(Refusal{"open company", 1427}, Refusal{"in use elsewhere", 57706},
                                           Refusal{"leftover file", 57758}, Refusal{"entry outside", 59149},
                                           Refusal{"no header", 61312}, Refusal{"no groups", 61312}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// Backup Multiple Companies: "Test Select" lists the companies by name, the
// ticked ones are archived with progress shown, and the user logs in again.
TEST_F(BackupCmdsTest, BackupMultipleCompaniesArchivesTheTickedOnes) {
  const std::string gamma = MakeCompany("Gamma Mills");
  ASSERT_EQ(Open(beta), 1);
  opens = 0;
  ExpectDrive(exchange::CBkup::kDrivePrompt);
  script.Expect(kLstDlg, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Test Select");
    ASSERT_EQ(d.dialog().GetCount(1005), 3);
    EXPECT_EQ(d.dialog().GetItemText(1005, 0), "Alpha Traders");
    EXPECT_EQ(d.dialog().GetItemText(1005, 1), "Beta Stores");
    EXPECT_EQ(d.dialog().GetItemText(1005, 2), "Gamma Mills");
    // Every company starts ticked; the open one is among them.
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(d.dialog().IsItemSelected(1005, row)) << row;
    d.dialog().SetItemSelected(1005, 0, false);
    d.Click(ui::kIdOk);
  });
  script.Expect(kLogin, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Login (Beta Stores)");
    d.Click(ui::kIdOk);
  });
  ExpectMsg(61322, core::FormatMsgId(61322, 2, 2, BackupFolder()));
  ASSERT_TRUE(app->Commands().Run(kBackupMulti));
  EXPECT_TRUE(script.Failures().empty());

  EXPECT_FALSE(plat::FileExists(ArchiveOf(alpha)));
  for (const auto& [folder, name] : {std::pair{beta, "Beta Stores"}, std::pair{gamma, "Gamma Mills"}}) {
    exchange::BkuInfo info;
    ASSERT_EQ(exchange::ReadBkuInfo(ArchiveOf(folder), info), 1) << folder;
    EXPECT_EQ(info.name, name);
    std::string out;
    EXPECT_EQ(testing_support::RunTool({"unzip", "-tq", ArchiveOf(folder)}, out), 0) << out;
  }
  EXPECT_NE(std::find(host.texts.begin(), host.texts.end(), "Backing up data"), host.texts.end());
  EXPECT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.folder, beta);
  EXPECT_EQ(opens, perOpen);
}

// A destination that cannot be written is reported with 1264 and nothing
// else happens: the company stays open as it was.
TEST_F(BackupCmdsTest, AnUnwritableDestinationIsReported) {
  testing_support::WriteFileBytes(BackupFolder(), "a file where the folder goes");
  ASSERT_EQ(Open(alpha), 1);
  opens = 0;
  ExpectDrive(exchange::CBkup::kDrivePrompt);
  ExpectMsg(1264, core::FormatMsgId(1264, BackupFolder()));
  ASSERT_TRUE(app->Commands().Run(kBackup));
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(testing_support::ReadFileBytes(BackupFolder()), "a file where the folder goes");
  EXPECT_TRUE(core::Company().isOpen);
}

// The enable rules: Backup needs the Backup right, Restore and the
// multiple backup the administrator, all three change data (not in a
// read-only open or for a read-only user) and need an open company. A
// command that is not enabled shows nothing when sent.
TEST_F(BackupCmdsTest, TheRightsAndEnableRulesDecide) {
  struct Case {
    const char* who;
    int user;
    int readOnly;
    uint32_t extra;  // rights added to the user for the case
    bool backup, restore, multi;
  } const cases[] = {
      {"administrator", 0, 0, 0, true, true, true},
      {"clerk with Backup", 1, 0, 0, true, false, false},
      {"guest without rights", 2, 0, 0, false, false, false},
      {"administrator, read-only open", 0, 1, 0, false, false, false},
      {"clerk with Read Only Access", 1, 0, core::kRightReadOnly, false, false, false},
  };
  FrameDriver frame(app->Frame().Bars());
  for (const Case& k : cases) {
    ASSERT_EQ(Open(alpha, k.user, k.readOnly), 1) << k.who;
    core::Company().CurUser().maskA |= k.extra;
    const std::pair<int, bool> expect[] = {{kBackup, k.backup}, {kRestore, k.restore}, {kBackupMulti, k.multi}};
    for (const auto& [id, enabled] : expect) {
      EXPECT_EQ(app->Commands().State(id).enabled, enabled) << k.who << " " << id;
      const ui::MenuItem* item = frame.Item(id);
      ASSERT_NE(item, nullptr) << id;
      EXPECT_EQ(item->enabled, enabled) << k.who << " " << id;
      if (!enabled) {
        // Refused, and told why: the read-only open, or the right.
        const std::string why = core::FormatMsgId(k.readOnly ? 57726 : 57727);
        script.Expect(188, [why](DialogDriver& m) {
          EXPECT_EQ(m.Text(1008), why);
          m.Key(ui::kVkReturn);
        });
        EXPECT_FALSE(app->Commands().Run(id)) << k.who << " " << id;
      }
    }
    core::Company().Close(0);
  }
  for (int id : {kBackup, kRestore, kBackupMulti}) EXPECT_FALSE(app->Commands().State(id).enabled) << id;
  EXPECT_TRUE(script.Failures().empty());  // no dialog but the refusals came up
}

// Change User once left the company inside a write section (operation 11):
// the lock stayed held and the next open found "error in this company last
// time". Every way out of the Login dialog ends the section.
TEST_F(BackupCmdsTest, ChangeUserLeavesNoChangeSectionOpen) {
  constexpr int kChangeUser = 32928;
  ASSERT_EQ(Open(alpha), 1);
  ASSERT_EQ(core::Sync().WriteDepth(), 0);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> logins;  // an empty name cancels
    int user;  // the current user afterwards
  } const cases[] = {
      {"another user", {{"Clerk", ""}}, 1},
      {"cancel", {{"", ""}}, 1},
      {"wrong password, then cancel", {{"Guest", "nope"}, {"", ""}}, 1},
      {"back to the administrator", {{"Admin", ""}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (const auto& [name, password] : k.logins) {
      ExpectLogin(name, password);
      if (!password.empty()) script.Expect(kMessage, [](DialogDriver& d) { d.Click(ui::kIdOk); });  // 57651
    }
    ASSERT_TRUE(app->Commands().Run(kChangeUser));
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    EXPECT_EQ(core::Company().curUser, k.user);
  }
  // The company closes and opens again without a stopped writer's rebuild.
  core::Company().Close(0);
  ASSERT_EQ(Open(alpha), 1);
  EXPECT_FALSE(core::Global().RebuildPending());
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
}

// Cancel at each picker does nothing: no archive, the company not closed,
// the restore's target untouched and no temporary folder.
TEST_F(BackupCmdsTest, CancelAtEachPickerDoesNothing) {
  ASSERT_EQ(Open(beta), 1);
  BackUpOpenCompany();
  const Tree backups = Snapshot(BackupFolder());
  const Tree target = Snapshot(Dir(alpha));
  const std::vector<std::string> root = plat::ListFolder(data.path(), "*", true);
  opens = 0;

  auto cancelAt = [this](int templateId) {
    script.Expect(templateId, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  };
  cancelAt(kSelDrive);
  ASSERT_TRUE(app->Commands().Run(kBackup));
  cancelAt(kSelDrive);
  ASSERT_TRUE(app->Commands().Run(kBackupMulti));
  ExpectDrive(exchange::CBkup::kDrivePrompt);
  cancelAt(kLstDlg);
  ASSERT_TRUE(app->Commands().Run(kBackupMulti));
  cancelAt(kSelDrive);
  ASSERT_TRUE(app->Commands().Run(kRestore));
  ExpectDrive(exchange::CBkup::kRestorePrompt);
  cancelAt(kRestoreDlg);
  ASSERT_TRUE(app->Commands().Run(kRestore));
  EXPECT_TRUE(script.Failures().empty());

  EXPECT_EQ(opens, 0);
  EXPECT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.folder, beta);
  EXPECT_EQ(Snapshot(BackupFolder()), backups);
  EXPECT_EQ(Snapshot(Dir(alpha)), target);
  EXPECT_EQ(plat::ListFolder(data.path(), "*", true), root);
}

// The opening screen's Restore Company runs the same restore with no company
// open; the screen stays open after it (and after a cancelled one).
TEST_F(BackupCmdsTest, TheOpeningScreenRestoresAndStaysOpen) {
  ASSERT_EQ(Open(alpha), 1);
  BackUpOpenCompany();
  core::Company().Close(0);
  const Tree archived = Unzipped(ArchiveOf(alpha));
  ASSERT_FALSE(archived.empty());
  testing_support::WriteFileBytes(plat::JoinPath(Dir(alpha), "later.txt"), "made after the backup");

  script.Expect(kOpenScreen, [](DialogDriver& d) {
    d.Click(1300);  // cancelled at Select Drive
    EXPECT_FALSE(d.Ended());
    d.Click(1300);  // restored
    EXPECT_FALSE(d.Ended());
    d.Click(1262);
  });
  script.Expect(kSelDrive, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  ExpectDrive(exchange::CBkup::kRestorePrompt);
  ExpectArchive("Alpha Traders");
  ExpectLogin("Admin", "");  // the administrator has no password here
  ExpectRestored("Alpha Traders", alpha);
  EXPECT_FALSE(shell::OpeningScreenOnce(app.get()));
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_FALSE(core::Company().isOpen);
  EXPECT_EQ(Snapshot(Dir(alpha), {"sync"}), archived);
}

// At the opening screen no one has logged in: replacing an existing company
// needs a login to it as a user with the administrator right. A wrong
// password (asked again), a user without the right, an administrator limited
// to reading and Cancel leave the company byte for byte; the administrator's
// own password restores it.
class OpeningScreenLoginTest : public BackupCmdsTest, public ::testing::WithParamInterface<ScreenLogin> {};

TEST_P(OpeningScreenLoginTest, OpeningScreenRestoreReplacedACompanyWithoutLogin) {
  const ScreenLogin& k = GetParam();
  ASSERT_EQ(Open(alpha), 1);
  GiveAlphaUsersAndBackUp();
  const Tree archived = Unzipped(ArchiveOf(alpha));
  testing_support::WriteFileBytes(plat::JoinPath(Dir(alpha), "later.txt"), "made after the backup");
  const Tree before = Snapshot(Dir(alpha));

  script.Expect(kOpenScreen, [](DialogDriver& d) {
    d.Click(1300);
    EXPECT_FALSE(d.Ended());
    d.Click(1262);
  });
  ExpectDrive(exchange::CBkup::kRestorePrompt);
  ExpectArchive("Alpha Traders");
  ExpectLogins(k);
  if (k.restored) ExpectRestored("Alpha Traders", alpha);
  EXPECT_FALSE(shell::OpeningScreenOnce(app.get()));
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_FALSE(core::Company().isOpen);
  if (k.restored) {
    EXPECT_EQ(Snapshot(Dir(alpha), {"sync"}), archived);
  } else {
    EXPECT_EQ(Snapshot(Dir(alpha)), before);
  }
  std::vector<std::string> root = plat::ListFolder(data.path(), "*", true);
  std::sort(root.begin(), root.end());
  std::vector<std::string> companies = {alpha, beta};
  std::sort(companies.begin(), companies.end());
  EXPECT_EQ(root, companies);  // no temporary folder left
}

const auto kScreenLogins =
    ::testing::Values(ScreenLogin{"cancel", {{"", ""}}, {}, false},
                      ScreenLogin{"wrong password then cancel", {{"Admin", "bosss"}, {"", ""}}, {}, false},
                      ScreenLogin{"no password", {{"Admin", ""}, {"", ""}}, {}, false},
                      ScreenLogin{"user without the right", {{"Clerk", "clerk"}}, {57727}, false},
                      ScreenLogin{"read only administrator", {{"Auditor", "audit"}}, {57727}, false},
                      ScreenLogin{"wrong then administrator", {{"Clerk", "boss"}, {"Admin", "BOSS"}}, {}, true},
                      ScreenLogin{"administrator", {{"Admin", "boss"}}, {}, true});
std::string ScreenLoginName(const ::testing::TestParamInfo<ScreenLogin>& info) {
  std::string name = info.param.what;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Logins, OpeningScreenLoginTest, kScreenLogins, ScreenLoginName);

// The menu's Restore runs with the open company's administrator, whose right
// says nothing about another company: replacing Alpha while Beta is open
// asks Alpha's own administrator login, with the same outcomes as at the
// opening screen; Beta stays open throughout.
class MenuRestoreLoginTest : public BackupCmdsTest, public ::testing::WithParamInterface<ScreenLogin> {};

TEST_P(MenuRestoreLoginTest, MenuRestoreReplacedAnotherCompanyWithoutItsLogin) {
  const ScreenLogin& k = GetParam();
  ASSERT_EQ(Open(alpha), 1);
  GiveAlphaUsersAndBackUp();
  const Tree archived = Unzipped(ArchiveOf(alpha));
  testing_support::WriteFileBytes(plat::JoinPath(Dir(alpha), "later.txt"), "made after the backup");
  const Tree before = Snapshot(Dir(alpha));

  ASSERT_EQ(Open(beta), 1);  // its administrator, who may restore
  ExpectDrive(exchange::CBkup::kRestorePrompt);
  ExpectArchive("Alpha Traders");
  ExpectLogins(k);
  if (k.restored) ExpectRestored("Alpha Traders", alpha);
  ASSERT_TRUE(app->Commands().Run(kRestore));
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.folder, beta);
  if (k.restored) {
    EXPECT_EQ(Snapshot(Dir(alpha), {"sync"}), archived);
  } else {
    EXPECT_EQ(Snapshot(Dir(alpha)), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Logins, MenuRestoreLoginTest, kScreenLogins, ScreenLoginName);

// An existing company whose header cannot be read allows no login: the
// opening screen's restore is refused with 57727 and changes nothing.
TEST_F(BackupCmdsTest, TheOpeningScreenRefusesACompanyWhoseHeaderCannotBeRead) {
  ASSERT_EQ(Open(alpha), 1);
  BackUpOpenCompany();
  core::Company().Close(0);
  testing_support::WriteFileBytes(plat::JoinPath(Dir(alpha), "company"), "torn");
  const Tree before = Snapshot(Dir(alpha));

  script.Expect(kOpenScreen, [](DialogDriver& d) {
    d.Click(1300);
    d.Click(1262);
  });
  ExpectDrive(exchange::CBkup::kRestorePrompt);
  ExpectArchive("Alpha Traders");
  ExpectMsg(57727, core::FormatMsgId(57727));
  EXPECT_FALSE(shell::OpeningScreenOnce(app.get()));
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(Snapshot(Dir(alpha)), before);
}

// A company that does not exist in the data root yet is restored from the
// opening screen with no login.
TEST_F(BackupCmdsTest, TheOpeningScreenRestoresANewCompanyWithoutLogin) {
  ASSERT_EQ(Open(alpha), 1);
  ASSERT_TRUE(core::SetUserPassword(core::Company().hdr.users[0], "boss"));
  ASSERT_EQ(core::Company().SaveHdr(), 1);
  BackUpOpenCompany();
  core::Company().Close(0);
  const Tree archived = Unzipped(ArchiveOf(alpha));
  std::string out;
  ASSERT_EQ(testing_support::RunTool({"rm", "-rf", Dir(alpha)}, out), 0);

  script.Expect(kOpenScreen, [](DialogDriver& d) {
    d.Click(1300);
    d.Click(1262);
  });
  ExpectDrive(exchange::CBkup::kRestorePrompt);
  ExpectArchive("Alpha Traders");
  ExpectRestored("Alpha Traders", alpha);
  EXPECT_FALSE(shell::OpeningScreenOnce(app.get()));
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(Snapshot(Dir(alpha), {"sync"}), archived);
}

}  // namespace
