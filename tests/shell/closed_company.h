// korvo as its main builds it, with a company closed to writing the two ways
// a person closes it: Select Company with "Open in Read Only Mode" ticked,
// or the login of a user with Read Only Access. The company's books end
// months before today and its users set the date to today at open. The
// folder's files are taken before it opens and compared after, every file
// named, but what a closed company may write: the locking protocol, the
// usage audit and the user's own settings (his files, his saved browsers,
// his own options in the header).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/password.h"
#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "ids/dialogs/shell.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"
#include "platform/ui/harness.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace closed_company {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

inline constexpr int kMessageBox = 188, kMessageText = 1008;
inline constexpr int kAuditor = 1;
// The date is not set to today: no books are made in a closed company.
inline constexpr int kNoBooksToldMsg = 65124;

// How the company is closed to writing, as the person opens it.
struct Closure {
  const char* key;
  bool readOnlyBox;      // "Open in Read Only Mode" ticked in Select Company
  const char* password;  // the Login dialog's answer (the auditor's), or none
  int user;              // who works in it
};

inline const Closure kReadOnlyOpen{"ReadOnlyOpen", true, nullptr, 0};
inline const Closure kReadOnlyAccessUser{"ReadOnlyAccessUser", false, "audit", kAuditor};

// The file's bytes, by its path in the folder.
using Files = std::map<std::string, std::string>;

class ClosedCompanyTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own dialogs and message boxes, answered by keys
    previous_ = plat::SetRefusalObserver(
        [this](const std::string& path, const char* op) { reached.push_back(std::string(op) + " " + path); });
  }
  void TearDown() override {
    plat::SetRefusalObserver(std::move(previous_));
    ProgramFixture::TearDown();
  }

  // Every write the file layer refused since the last call, a failure each
  // (`when` names what was doing it): the store or the door should have
  // refused it first, with its words.
  void CheckNoneReached(const std::string& when) {
    for (const std::string& r : reached) ADD_FAILURE() << when << ": the file layer refused " << r;
    reached.clear();
  }

  // "Sagar Traders", its books from April two years back to the next
  // March, so they end months before today; a receipt into "Union Bank";
  // the administrator sets the date to today at open, and so does the
  // auditor (every right and Read Only Access, password "audit") when the
  // closure logs in. Left closed.
  void MakeCompany(const Closure& c) {
    std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    core::CompHdr h;
    core::InitCompHdr(h, today.tm_year + 1900 - 2, 3);
    h.name = "Sagar Traders";
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    core::CCompany& co = core::Company();
    ASSERT_EQ(co.Create(h), 1);
    ASSERT_EQ(co.Open(h.folder), 1);
    const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    ASSERT_GE(bank, 0);
    ASSERT_GE(party, 0);
    model::CVoucher v(core::MakeDate(co.hdr.firstMonth + 2, 10));
    v.hdr.type = model::kVtReceipt;
    bookgen::VouGen::Line(v, bank, 600.50);
    bookgen::VouGen::Line(v, party, -600.50);
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    folder = co.FolderPath();
    booksCount = co.hdr.booksCount;
    ASSERT_LE(booksCount, core::MonthOf(core::TodayDate())) << "the books must end before today";
    co.hdr.users[0].dateToday = 1;
    if (c.password) {
      core::UserRec& u = co.hdr.users[kAuditor];
      u.inUse = 1;
      u.name = "Auditor";
      core::InitUserDefaults(u);
      core::ApplyPreset(u, core::kPresetAdmin);
      u.maskA |= core::kRightReadOnly;
      u.dateToday = 1;
      ASSERT_TRUE(core::SetUserPassword(u, c.password));
    }
    ASSERT_EQ(co.SaveHdr(), 1);
    co.Close(0);
  }

  // Every file of the folder, subfolders included, but the locking
  // protocol, the usage audit and the files of `user`.
  Files Taken(int user) const {
    char own[4];
    std::snprintf(own, sizeof own, "U%02d", user);
    const std::regex mayWrite("sync|access|commits|qlock|exUser|journal|compopen\\.[0-9]{3}|audInfo|" +
                              std::string(own) + ".*|svbr[0-9]{4}(\\.\\$\\$\\$)?");
    Files out;
    std::vector<std::string> folders{""};
    for (size_t at = 0; at < folders.size() && at < 100; ++at) {
      const std::string rel = folders[at];
      const std::string dir = rel.empty() ? folder : plat::JoinPath(folder, rel);
      for (const std::string& name : plat::ListFolder(dir, "*", true))
        folders.push_back(rel.empty() ? name : rel + "/" + name);
      for (const std::string& name : plat::ListFolder(dir, "*"))
        if (!rel.empty() || !std::regex_match(name, mayWrite))
          out[rel.empty() ? name : rel + "/" + name] = ReadFileBytes(plat::JoinPath(dir, name));
    }
    return out;
  }

  // What differs between two takings, a line a file. The header may differ
  // only in `user`'s own options and password (his own settings).
  static std::vector<std::string> Differences(const Files& before, const Files& after, int user) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : after) {
      const auto was = before.find(name);
      if (was == before.end())
        out.push_back(name + " was made");
      else if (!SameButOwnSettings(name, was->second, bytes, user))
        out.push_back(name + " changed");
    }
    for (const auto& [name, bytes] : before)
      if (!after.count(name)) out.push_back(name + " was removed");
    return out;
  }

  // Company > Select, the company chosen; the read-only box ticked with its
  // key when asked; OK; the auditor's password typed when asked; the reason
  // the date is not today's told (Enter).
  void SelectCompany(const Closure& c) {
    ModalScript script;
    script.Expect(dlgid::sel_comp::kDialog, [&](DialogDriver& d) {
      d.Type("Sagar");
      if (c.readOnlyBox) AltKey(d, 'R');
      EXPECT_EQ(d.dialog().GetCheck(dlgid::sel_comp::ReadOnly), c.readOnlyBox ? 1 : 0);
      Ok(d);
    });
    if (c.password)
      script.Expect(dlgid::login::kDialog, [&](DialogDriver& d) {
        // From the password back to the user's name, down to the auditor.
        d.Key(ui::kVkTab, ui::KeyMods{false, true, false});
        for (int down = 0; down < 3 && ComboText(d, dlgid::login::UserName) != "Auditor"; ++down)
          d.Key(ui::kVkDown);
        EXPECT_EQ(ComboText(d, dlgid::login::UserName), "Auditor");
        d.Key(ui::kVkTab);
        d.Type(c.password);
        Ok(d);
      });
    script.Expect(kMessageBox, [](DialogDriver& m) {
      EXPECT_NE(m.Text(kMessageText).find("is not set to today"), std::string::npos) << m.Text(kMessageText);
      Enter(m);
    });
    ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Select ..."})));
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_TRUE(core::Company().isOpen);
    ASSERT_EQ(core::Company().curUser, c.user);
    ASSERT_TRUE(core::Company().ClosedToWriting());
  }

  // Company > Exit, its question answered Yes: the shut-down closes the
  // company as korvo's does and ends the program's event loop.
  void QuitByKeys() {
    ModalScript script;
    script.Expect(kMessageBox, [](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(57734));
      AltKey(m, 'Y');
    });
    const int exitCmd = MenuCommand({"Company", "Exit"});
    ASSERT_NE(exitCmd, 0);
    EXPECT_TRUE(App().Commands().Run(exitCmd));
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_FALSE(core::Company().isOpen);
    ui::testing::RunEndedEventLoop();
  }

  std::string folder;
  int32_t booksCount = 0;
  std::vector<std::string> reached;  // the file layer's refusals, "op path"

 private:
  plat::RefusalObserver previous_;

  // The header's bytes alike but in the user's own spans: his password
  // (the word at 24 and the salted hash at 1536) and his options (324 to
  // 1535) in his record at 320 + 1600 x user.
  static bool SameButOwnSettings(const std::string& name, std::string a, std::string b, int user) {
    if (name != "company" || a.size() != b.size() || a.size() < 83488) return a == b;
    const size_t rec = 320 + 1600 * size_t(user);
    for (auto [off, len] : {std::pair<size_t, size_t>{24, 4}, {324, 1212}, {1536, 64}}) {
      std::memset(a.data() + rec + off, 0, len);
      std::memset(b.data() + rec + off, 0, len);
    }
    return a == b;
  }
};

}  // namespace closed_company
