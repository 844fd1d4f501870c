// korvo as its main builds it, a company closed to writing (opened with
// "Open in Read Only Mode", or by a user with Read Only Access logged in):
// every command of the main menu is run as a person runs it, every question
// answered Yes, every dialog gone through with Enter, then OK, then Esc
// (a file asked for is one outside the company; one to open is a picture
// outside it), a ticked command both ways. After each command every file of the folder is compared with
// what it was before the company opened, and every write the file layer
// had to refuse is heard: each is a failure naming the command and the
// file. Once every command has run, Company > Exit closes the company and
// the folder is compared once more. The opening itself is the login that
// grew the books (57732 is no longer asked; the date stays, said once).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dc.h"
#include "platform/ui/menu.h"
#include "tests/shell/closed_company.h"
#include "tests/support/temp_dir.h"

namespace closed_walk_test {

using namespace closed_company;

// One case: the commands of `popup` whose place in it modulo `parts` is
// `part` (the commands of a popup shared out so that each case is quick),
// in a company closed by `closure`. No popup: the open and the close alone.
struct Walk {
  const Closure* closure;
  const char* popup;
  int part;
  int parts;
};

std::string WalkName(const Walk& w) {
  std::string popup;
  for (const char* p = w.popup; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) popup += *p;
  if (popup.empty()) return std::string(w.closure->key) + "_OpenAndClose";
  return std::string(w.closure->key) + "_" + popup + "_" + std::to_string(w.part + 1) + "of" + std::to_string(w.parts);
}

void PrintTo(const Walk& w, std::ostream* os) { *os << WalkName(w); }

std::vector<Walk> Walks() {
  const struct {
    const char* popup;
    int parts;
  } popups[] = {{"", 1},           {"Company", 4},   {"Data", 4}, {"Browsers", 10}, {"My Commands", 1},
                {"Customize", 5}, {"Options", 1},   {"Help", 1}};
  std::vector<Walk> out;
  for (const Closure* c : {&kReadOnlyOpen, &kReadOnlyAccessUser})
    for (const auto& p : popups)
      for (int part = 0; part < p.parts; ++part) out.push_back(Walk{c, p.popup, part, p.parts});
  return out;
}

// Commands that would open another company, or the same one for writing,
// or end the program: they are walked with Esc to every dialog (Exit ends
// the walk). Select and Create New would leave the closed company; Change
// User would log in as the administrator, who may write; Restore would put
// a backup in its place.
bool OnlyEscaped(const std::string& path) {
  for (const char* p : {"Company > Create New ...", "Company > Select ...", "Company > Change User",
                        "Company > Restore Company Data ..."})
    if (path == p) return true;
  return false;
}

class ClosedWalkTest : public ClosedCompanyTest, public ::testing::WithParamInterface<Walk> {
 protected:
  struct Command {
    std::string path;  // "Company > Next Year"
    int id;
  };

  // The main menu's commands of `popup` (its popups inside walked too), as
  // shown now, with their paths.
  std::vector<Command> Commands(const std::string& popup) {
    std::vector<Command> out;
    std::function<void(const ui::MenuItem&, const std::string&)> walk = [&](const ui::MenuItem& m,
                                                                           const std::string& path) {
      for (const ui::MenuItem& item : m.items) {
        if (item.separator) continue;
        const std::string text = path + " > " + ui::PlainMenuText(item.text);
        if (item.popup)
          walk(item, text);
        else
          out.push_back(Command{text, item.id});
      }
    };
    for (const ui::MenuItem& top : App().Frame().Bars().MenuTree().items)
      if (top.popup && ui::PlainMenuText(top.text) == popup) walk(top, popup);
    return out;
  }

  // The answers of the walk: a message box with Yes is answered Yes, any
  // other dialog Enter, OK, Esc in turn (an escaped command's, Esc alone);
  // a command that opens more than kMostDialogs has the rest escaped.
  void AnswerDialog(DialogDriver& d) {
    static constexpr int kMostDialogs = 30;
    ++dialogs_;
    if (escaping_ || dialogs_ > kMostDialogs) {
      Esc(d);
      return;
    }
    if (d.TemplateId() == kMessageBox) {
      // 57732 would make books: never offered in a closed company.
      if (d.Text(kMessageText).find("will create account books") != std::string::npos)
        ADD_FAILURE() << command_ << ": offered to create books: " << d.Text(kMessageText);
      if (d.dialog().IsVisible(ui::kIdYes))
        AltKey(d, 'Y');
      else
        Enter(d);
      return;
    }
    Enter(d);
    if (!d.Ended()) Ok(d);
    if (!d.Ended()) Esc(d);
  }
  bool AnswerPicker(const std::string& kind, std::string& value) {
    if (escaping_) return false;
    if (kind == "messagebox") {
      value = std::to_string(ui::kIdYes);
      return true;
    }
    if (kind == "open") {
      value = picture_;
      return true;
    }
    if (kind == "save") {
      value = files_ / ("chosen" + std::to_string(++saved_));
      return true;
    }
    if (kind == "folder") {
      value = files_.path();
      return true;
    }
    return false;  // a popup menu, a colour: closed
  }

  // Runs `c` as the menu does and tells what it left: files of the folder
  // and writes the file layer refused.
  void RunCommand(const Command& c, Files& taken) {
    command_ = c.path;
    escaping_ = OnlyEscaped(c.path);
    dialogs_ = 0;
    reached.clear();
    {
      ui::testing::AnswerEvery answers([this](DialogDriver& d) { AnswerDialog(d); },
                                       [this](const std::string& kind, const std::string&, std::string& value) {
                                         return AnswerPicker(kind, value);
                                       });
      // A command greyed for this user is not run, as in the menu; one with
      // a tick is run again once it moved the tick, so both ways are walked.
      const bool ticked = App().Commands().State(c.id).checked;
      App().Commands().Run(c.id);
      if (App().Commands().State(c.id).checked != ticked) App().Commands().Run(c.id);
    }
    ASSERT_TRUE(core::Company().isOpen) << c.path << " closed the company";
    ASSERT_TRUE(core::Company().ClosedToWriting()) << c.path << " opened the company to writing";
    CheckNoneReached(c.path);
    const Files now = Taken(GetParam().closure->user);
    for (const std::string& d : Differences(taken, now, GetParam().closure->user))
      ADD_FAILURE() << c.path << ": " << d;
    taken = now;  // a change is told once, by the command that made it
  }

  void SetUp() override {
    ClosedCompanyTest::SetUp();
    picture_ = files_ / "picture.bmp";
    ASSERT_TRUE(ui::Bitmap::Create(8, 4, ui::ColorRef(0x00FF00)).SaveBmp(picture_));
  }

 private:
  TempDir files_;
  std::string picture_;
  std::string command_;
  bool escaping_ = false;
  int dialogs_ = 0;
  int saved_ = 0;
};

TEST_P(ClosedWalkTest, NoCommandWritesTheFolderButItsOwnSettings) {
  const Walk& w = GetParam();
  MakeCompany(*w.closure);
  if (HasFatalFailure()) return;
  const Files before = Taken(w.closure->user);
  SelectCompany(*w.closure);
  if (HasFatalFailure()) return;
  EXPECT_EQ(core::Company().hdr.booksCount, booksCount) << "the login grew the books";
  Files taken = Taken(w.closure->user);
  for (const std::string& d : Differences(before, taken, w.closure->user)) ADD_FAILURE() << "the open: " << d;
  CheckNoneReached("the open");
  if (*w.popup) {
    const std::vector<Command> commands = Commands(w.popup);
    ASSERT_FALSE(commands.empty()) << "no menu " << w.popup;
    for (size_t i = size_t(w.part); i < commands.size(); i += size_t(w.parts)) {
      if (commands[i].path == "Company > Exit") continue;  // the walk's end, below
      RunCommand(commands[i], taken);
      if (HasFatalFailure()) return;
    }
  }
  QuitByKeys();
  CheckNoneReached("the close");
  for (const std::string& d : Differences(before, Taken(w.closure->user), w.closure->user))
    ADD_FAILURE() << "closed: " << d;
}

INSTANTIATE_TEST_SUITE_P(Commands, ClosedWalkTest, ::testing::ValuesIn(Walks()),
                         [](const ::testing::TestParamInfo<Walk>& info) { return WalkName(info.param); });

}  // namespace closed_walk_test
