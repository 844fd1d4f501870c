// The program's host: messages, prompts, the Data Locking question,
// progress and the fatal stop reach the user through the program's dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/host/host.h"
#include "core/host/seam.h"

namespace shell {

class CQtHost : public core::Host {
 public:
  int Message(int id, const std::string& text, unsigned style) override;
  bool RichMessage(int id, const std::string& text, bool offerSuppress) override;
  bool RetryLocking(const std::string& path) override;
  bool Prompt(const std::string& caption, const std::string& label, std::string& value) override;
  bool Login(const std::vector<std::string>& users, int preselect, std::string& name,
             std::string& password) override;
  bool PickFromList(core::PickRequest& request) override;
  // The notes dialog: "Company Note" is the note at company open (mode 3),
  // "Note" the menu's company note (mode 2), both with the show-at-open box;
  // a text that may not be edited and is not a note is the rebuild log (mode 7).
  bool ShowNotes(const std::string& caption, std::string& text, bool editable) override;
  void ProgressPush(const std::string& text) override;
  void ProgressSet(const std::string& text) override;
  void ProgressStep(int pos, int total) override;
  void ProgressPop() override;
  void ProgressReset() override;
  bool OpenExternal(const std::string& url) override;
  [[noreturn]] void Fatal(const std::string& text) override;
  void UpdateStatusPanes() override {
    if (statusPanes) statusPanes();
  }

  // The main frame's refresh of its status panes (set once the frame exists).
  core::Seam<void()> statusPanes{"Host().statusPanes"};

  // Delay of the Data Locking dialog's automatic retry (tests shorten it).
  int retryMilliseconds = 4000;

 private:
  std::vector<std::string> progress_;
  int shownRange_ = 0;
};

// The message kind (0 information, 1 question, 2 warning) of a box style.
int MessageKindOf(unsigned style);

}  // namespace shell
