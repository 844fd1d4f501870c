// Hosts the import puts in front of the host in place for a while: each
// passes on what it does not take over and puts the host back when it ends.
// They end in the order they began.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/host/host.h"
#include "core/host/quiet.h"
#include "core/store/aside.h"

namespace exchange {

class RelayHost : public core::Host {
 public:
  RelayHost() : prev_(core::GetHost()) { core::SetHost(this); }
  ~RelayHost() override { core::SetHost(&prev_); }
  RelayHost(const RelayHost&) = delete;
  RelayHost& operator=(const RelayHost&) = delete;

  int Message(int id, const std::string& text, unsigned style) override { return prev_.Message(id, text, style); }
  bool RichMessage(int id, const std::string& text, bool offerSuppress) override {
    return prev_.RichMessage(id, text, offerSuppress);
  }
  bool RetryLocking(const std::string& path) override { return prev_.RetryLocking(path); }
  bool Prompt(const std::string& caption, const std::string& label, std::string& value) override {
    return prev_.Prompt(caption, label, value);
  }
  bool Login(const std::vector<std::string>& users, int preselect, std::string& name, std::string& password) override {
    return prev_.Login(users, preselect, name, password);
  }
  bool ShowNotes(const std::string& caption, std::string& text, bool editable) override {
    return prev_.ShowNotes(caption, text, editable);
  }
  bool PickFromList(core::PickRequest& request) override { return prev_.PickFromList(request); }
  void ProgressPush(const std::string& text) override { prev_.ProgressPush(text); }
  void ProgressSet(const std::string& text) override { prev_.ProgressSet(text); }
  void ProgressStep(int pos, int total) override { prev_.ProgressStep(pos, total); }
  void ProgressPop() override { prev_.ProgressPop(); }
  void ProgressReset() override { prev_.ProgressReset(); }
  void UpdateStatusPanes() override { prev_.UpdateStatusPanes(); }
  bool OpenExternal(const std::string& url) override { return prev_.OpenExternal(url); }
  [[noreturn]] void Fatal(const std::string& text) override {
    prev_.Fatal(text);
    std::abort();  // not reached: the host's fatal stop does not return
  }

 protected:
  core::Host& Prev() { return prev_; }

 private:
  core::Host& prev_;
};

// While alive and a section is held, the messages that only inform (OK
// alone) are kept, in one order with the messages by id the core keeps,
// and told once the sections have ended (core::TellAfterSection): the
// import raises them while it holds a write section, and a box waiting on
// a person there would hold every other computer's write. A question is
// asked at once, its answer steering the import, with every section set
// aside (core::SetAside: ended for the question, which tells what was kept
// first, and entered again after it); it goes to the host behind this one,
// so it is asked once. With no section held everything goes through.
class HeldMessages final : public RelayHost {
 public:
  int Message(int id, const std::string& text, unsigned style) override {
    if (core::QuietDepth() == 0) return Prev().Message(id, text, style);
    if ((style & core::kMbButtonMask) != core::kMbOk) {
      // Sections whose holders do not allow it stay held: the host behind
      // finds the question inside them, a fault it answers cautiously.
      const core::SetAside aside;
      return Prev().Message(id, text, style);
    }
    core::TellAfterSection([id, text, style] { core::GetHost().Message(id, text, style); });
    return core::kIdOk;
  }
};

}  // namespace exchange
