// The test harness of the windowing layer: runs dialogs headless, answers the
// modal dialogs, system message boxes and pickers that code opens, in the
// order announced, and drives a running dialog by control id.
//
//   ui::testing::ModalScript script;
//   script.Expect(188, [](ui::testing::DialogDriver& d) { d.Click(ui::kIdYes); });
//   ... code that shows message 188 ...
//   EXPECT_TRUE(script.Failures().empty());
//
// A dialog nobody expected, or one that an answer leaves running, is ended
// with IDCANCEL and recorded as a failure, so a test never hangs. Outside any
// ModalScript the default answers (InstallDefaultAnswers) do the same.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "platform/ui/types.h"

class QFileDialog;

namespace ui::testing {

class DialogDriver {
 public:
  explicit DialogDriver(Dialog& dialog) : dialog_(dialog) {}
  Dialog& dialog() { return dialog_; }
  int TemplateId() const { return dialog_.TemplateId(); }

  // As the user does it: the focus moves to the control first.
  void SetText(int id, const std::string& text);
  std::string Text(int id) const { return dialog_.GetText(id); }
  void Click(int id);
  void Select(int id, int index);  // combo box, list box or list view row
  void DoubleClick(int id, int row);
  void Focus(int id);
  int FocusId() const { return dialog_.FocusId(); }
  // A key press (and release) to the control with the focus, through the
  // application's key filter.
  void Key(int vk, KeyMods mods = {});
  // Characters typed one by one into the control with the focus.
  void Type(const std::string& text);
  // Characters given in UTF-8 typed one by one (scripts and symbols that
  // Windows-1252 lacks, as a keyboard of another language gives them).
  void TypeUtf8(const std::string& utf8);
  // The mouse on control `id` at (x, y) of the control, sent as the toolkit's
  // own events: press, release, move, double click, right press, or a wheel
  // turn of `delta` (120 a notch away from the user).
  void Mouse(int id, MouseEvent::Kind kind, int x, int y, int delta = 0, KeyMods mods = {});
  // A press and release of the left button.
  void ClickAt(int id, int x, int y) {
    Mouse(id, MouseEvent::kLeftDown, x, y);
    Mouse(id, MouseEvent::kLeftUp, x, y);
  }
  // A scroll bar step as its arrows, its trough or its thumb give it.
  void Scroll(int id, int notify, int thumbPos = 0);
  // A toolbar button as the user presses it.
  void PressTool(int commandId) { dialog_.PressTool(commandId); }
  // The window's context menu (its system menu items), as the right button
  // on the dialog's background opens it.
  void ContextMenu();
  // Lets the event loop run until the dialog ends; false on timeout.
  bool WaitEnded(int milliseconds);
  bool Ended() const;
  // Lets queued events (activation, timers due) run.
  void Pump(int milliseconds = 0);
  // The person takes their time over the dialog: the event loop waits with
  // nothing to do for `milliseconds`, as it does while a person reads.
  void Idle(int milliseconds);
  // The dialog as it looks now.
  bool Render(const std::string& pngPath) const;
  // The access keys as the dialog shows them now (its labels' texts as set
  // while it runs, hidden and disabled controls left out): each key of a
  // label must reach the field the label stands before, each key of a
  // button its button, and no two may share a key. One text a fault; empty
  // when every key reaches its own field.
  std::vector<std::string> AccessKeyFaults() const;

 private:
  Dialog& dialog_;
};

// Drives a real file dialog (the open picker of a type, a save picker) by
// keys, as a person does: keys go to the field with the focus (the file
// name at first).
class FileDialogDriver {
 public:
  FileDialogDriver(QFileDialog& dialog, std::vector<std::string>& failures) : dialog_(dialog), failures_(failures) {}
  // A key press and release; a window the key opens over the dialog (the
  // toolkit's "File not found") is closed and recorded as a failure.
  void Key(int vk, KeyMods mods = {});
  // A key whose window opens over the dialog (the toolkit's question
  // whether to replace a file) is answered by the key `answer` (the
  // button's letter), as a person answers it; its words go in `asked`.
  void KeyAnswering(int vk, int answer, std::string* asked = nullptr);
  // Characters typed one by one (UTF-8).
  void Type(const std::string& utf8);
  // The names the dialog lists in its folder now, once the folder is read.
  std::vector<std::string> Listed();
  // The folder shown, the filter chosen and the window's caption.
  std::string Folder() const;
  std::string Filter() const;
  std::string Title() const;
  bool Ended() const;
  // The dialog as it looks now.
  bool Render(const std::string& pngPath) const;

 private:
  QFileDialog& dialog_;
  std::vector<std::string>& failures_;
};

// Answers every modal dialog, system message box and picker shown while it
// lives with the same actions, whatever comes in whatever order: for a walk
// through many commands whose dialogs are not known in advance. `dialog`
// drives a dialog (one it leaves running is ended with IDCANCEL);
// `picker` answers a picker or system box as ModalScript's announced
// answers do (kind, caption, value; true = accepted). The answers in place
// before are back when it ends.
class AnswerEvery {
 public:
  AnswerEvery(std::function<void(DialogDriver&)> dialog,
              std::function<bool(const std::string& kind, const std::string& caption, std::string& value)> picker);
  ~AnswerEvery();
  AnswerEvery(const AnswerEvery&) = delete;
  AnswerEvery& operator=(const AnswerEvery&) = delete;

 private:
  std::function<void(Dialog&)> previousModal_;
  std::function<bool(const std::string&, const std::string&, std::string&)> previousPicker_;
};

// After the program asked its event loop to end (its Exit command), an
// event loop run and ended at once, so that the dialogs of what follows run.
void RunEndedEventLoop();

// The answers while no ModalScript is alive: every modal dialog is ended with
// IDCANCEL and every picker or system message box is cancelled, each reported
// through `report` (the test programs' main fails the running test with it).
void InstallDefaultAnswers(std::function<void(const std::string& what)> report);

// Drives the main frame: commands as the menu sends them, keys to the view
// (through the frame's accelerators), clicks on the view, its panes and menu.
class FrameDriver {
 public:
  explicit FrameDriver(FrameBars& bars) : bars_(bars) {}
  void Key(int vk, KeyMods mods = {});
  void Click(int x, int y, bool right = false);
  std::string Pane(int pane) const;
  // The menu item of a command as shown now (null when the menu has none).
  const MenuItem* Item(int commandId);
  void Pump(int milliseconds = 0);
  bool Render(const std::string& pngPath) const { return bars_.Render(pngPath); }
  // The title of the menu open now as shown ("" when none), and closing it.
  std::string OpenMenu() const;
  void CloseMenus();
  // A key pressed in the menu open now (an item's letter runs it); nothing
  // when no menu is open.
  void MenuKey(int vk, KeyMods mods = {});

 private:
  FrameBars& bars_;
};

// A key pressed in the window that has the focus (one that is no dialog,
// e.g. the help viewer); nothing when no window is active.
void KeyToActiveWindow(int vk, KeyMods mods = {});
// A key pressed while the program is busy and has not taken it yet: queued
// for `window` from any thread (a test's own while the program's thread
// runs a script), as the window system holds a key until the program looks.
void QueueKey(WindowHandle window, int vk, KeyMods mods = {});
// Puts UTF-8 text on the clipboard as another program would (any character,
// not only Windows-1252), for a paste key to take.
void SetClipboardUtf8(const std::string& utf8);

class ModalScript {
 public:
  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // The next modal dialog must have this template id; `action` answers it.
  void Expect(int templateId, std::function<void(DialogDriver&)> action);
  // The next picker of `kind` ("open", "save", "folder", "color", "prompt")
  // or system message box ("messagebox", value = the answer id) gets this answer.
  void ExpectPicker(const std::string& kind, const std::string& value, bool accept = true);
  // The next open picker of a type (PickOpenFileOfType) or save picker
  // (PickSaveFile) runs as the real dialog, driven by `action`; one it
  // leaves running is cancelled and recorded as a failure.
  void ExpectFileDialog(std::function<void(FileDialogDriver&)> action);

  std::vector<std::string> Failures() const { return failures_; }
  // The captions of the pickers answered so far (a popup's entries, see
  // DescribePopup), in order.
  const std::vector<std::string>& PickerCaptions() const { return captions_; }
  // The values the pickers answered so far were opened with (the proposed
  // file name of a save picker), in order.
  const std::vector<std::string>& PickerProposals() const { return proposals_; }
  // Announced answers not used yet.
  size_t Pending() const { return dialogs_.size() + pickers_.size() + fileDialogs_.size(); }
  // Every dialog answered from now on has its access keys checked as it
  // shows them after its initialisation (DialogDriver::AccessKeyFaults);
  // each fault becomes a failure naming the dialog.
  void CheckAccessKeys(bool on = true) { checkAccessKeys_ = on; }

 private:
  struct DialogAnswer {
    int templateId;
    std::function<void(DialogDriver&)> action;
  };
  struct PickerAnswer {
    std::string kind, value;
    bool accept;
  };
  void Run(Dialog& d);
  bool Pick(const std::string& kind, const std::string& caption, std::string& value);

  // The answers in place before this script, back when it ends.
  std::function<void(Dialog&)> previousModal_;
  std::function<bool(const std::string&, const std::string&, std::string&)> previousPicker_;
  std::function<bool(QFileDialog&)> previousFileDriver_;
  std::deque<DialogAnswer> dialogs_;
  std::deque<std::function<void(FileDialogDriver&)>> fileDialogs_;
  std::deque<PickerAnswer> pickers_;
  std::vector<std::string> failures_;
  std::vector<std::string> captions_;
  std::vector<std::string> proposals_;
  bool checkAccessKeys_ = false;
};

}  // namespace ui::testing
