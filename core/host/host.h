// The host interface: how storage and model code asks the user something.
// The program implements it with windows; tests with scripted answers.
// Headless code never includes a GUI header; it calls GetHost() instead.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace core {

// Message-box answers, numbered as the system's message boxes number them.
enum MsgAnswer : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Message-box styles: buttons in the low nibble, icon in the next.
enum MsgStyle : unsigned {
  kMbOk = 0x00,
  kMbOkCancel = 0x01,
  kMbYesNoCancel = 0x03,
  kMbYesNo = 0x04,
  kMbIconStop = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconInformation = 0x40,
  kMbButtonMask = 0x0F,
  // The second answer (No) is the one Enter presses.
  kMbDefButton2 = 0x100,
  // Yes and No read Stop and Continue (the answers stay kIdYes and kIdNo).
  kMbStopContinue = 0x200,
};

// Thrown by hosts that cannot end the process (tests) when the fatal stop is
// reached; the real program exits with code 1 instead.
struct FatalStop : std::runtime_error {
  explicit FatalStop(const std::string& text) : std::runtime_error(text) {}
};

// A pick list put to the user: rows of (name, id) in the order shown, a
// single or a multiple choice, and the ids chosen. On entry `chosen` holds
// the preselected rows (a single choice preselects the first); on OK it
// holds the rows the user chose (none when a single choice chose nothing).
struct PickRequest {
  std::string caption;
  std::vector<std::pair<std::string, int32_t>> rows;
  bool multiple = false;
  std::vector<int32_t> chosen;
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows a message (the text already formatted) and returns the answer.
  // `id` is the string-table id it came from, 0 for a free text.
  virtual int Message(int id, const std::string& text, unsigned style) = 0;

  // A rich-text message (inline format codes in braces, such as "{Lb}").
  // With `offerSuppress` the box offers "&Do not show this message again";
  // returns true when the user ticked it and pressed OK. The default shows
  // the text without its codes as a plain information message.
  virtual bool RichMessage(int id, const std::string& text, bool offerSuppress);

  // The "Data Locking" question after a share-mode open kept failing:
  // true = try again, false = give up.
  virtual bool RetryLocking(const std::string& path) = 0;

  // Asks for a line of text; false when the user cancels.
  virtual bool Prompt(const std::string& caption, const std::string& label, std::string& value) = 0;

  // The Login dialog: offers the names of the users in use with `preselect`
  // chosen first and fills the typed name and password. false = Cancel.
  virtual bool Login(const std::vector<std::string>& users, int preselect, std::string& name,
                     std::string& password) {
    (void)users, (void)preselect, (void)name, (void)password;
    return false;
  }

  // The notes dialog on a longer text (the company note, the rebuild report).
  // With `editable` the user may change it. true = confirmed with OK.
  virtual bool ShowNotes(const std::string& caption, std::string& text, bool editable) {
    (void)caption, (void)text, (void)editable;
    return false;
  }

  // The list picker on `request`; false when the user cancels. The default
  // cancels.
  virtual bool PickFromList(PickRequest& request) {
    (void)request;
    return false;
  }

  // Progress messages form a stack; the top one is shown. Push starts one
  // (wait cursor on), Pop ends it (the previous text shows again; with none
  // left the wait cursor ends and the text and bar go), Set replaces the
  // shown text, Step moves the bar (total 0 = no bar), Reset removes all.
  virtual void ProgressPush(const std::string& text) { (void)text; }
  virtual void ProgressSet(const std::string& text) { (void)text; }
  virtual void ProgressStep(int pos, int total) { (void)pos, (void)total; }
  virtual void ProgressPop() {}
  virtual void ProgressReset() {}
  // Asks the main window to refresh its status panes.
  virtual void UpdateStatusPanes() {}

  // Opens a link or document with the desktop's handler (no shell involved).
  virtual bool OpenExternal(const std::string& url) {
    (void)url;
    return false;
  }

  // The fatal stop: shows `text` (when not empty) and ends the process with
  // exit code 1. Never returns.
  [[noreturn]] virtual void Fatal(const std::string& text) = 0;
};

// The answer a box gets when nobody may be asked (no person there, or a
// write section held): No to a question, Cancel to OK/Cancel, else OK.
int CautiousAnswer(unsigned style);

// The current host. Until a host is set, a console host answers: it writes
// messages to standard error, takes the first button, and exits on fatal.
Host& GetHost();
// Installs a host (not owned); null restores the console host. Returns the previous one.
Host* SetHost(Host* host);

// A progress message shown for the life of the object.
class ScopedProgress {
 public:
  explicit ScopedProgress(const std::string& text) { GetHost().ProgressPush(text); }
  ~ScopedProgress() { GetHost().ProgressPop(); }
  ScopedProgress(const ScopedProgress&) = delete;
  ScopedProgress& operator=(const ScopedProgress&) = delete;
};

// The fatal stop through the current host: shows "%s\n\nKORVO will now
// exit.%s%s" when a message is given (the detail after a blank line), then
// ends the process with exit code 1.
[[noreturn]] void FatalExit(const std::string& message = "", const std::string& detail = "");

}  // namespace core
