// Hosts the import puts in front of the host in place for a while: each
// passes on what it does not take over and puts the host back when it ends.
// They end in the order they began.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/host/host.h"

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

// While alive, the messages that only inform (OK alone) are kept in their
// order instead of shown: the import raises them while it holds a write
// section, and a box waiting on a person there would hold every other
// computer's write. Tell() shows them once the section has ended. A question
// is asked at once, its answer steering the import, but with the section set
// aside by `aside` (ended for the question, entered again after it); what
// was kept is told first, so the question comes after what led to it.
class HeldMessages final : public RelayHost {
 public:
  // Runs `ask` with the section of the holder ended; returns its answer.
  using Aside = std::function<int(const std::function<int()>& ask)>;
  explicit HeldMessages(Aside aside = nullptr) : aside_(std::move(aside)) {}

  int Message(int id, const std::string& text, unsigned style) override {
    if ((style & core::kMbButtonMask) != core::kMbOk) {
      const std::function<int()> ask = [&] {
        Tell();
        return Prev().Message(id, text, style);
      };
      return aside_ ? aside_(ask) : ask();
    }
    kept_.push_back({id, text, style});
    return core::kIdOk;
  }
  // Shows the messages kept so far, in the order they were raised. One that
  // throws is gone; the rest stay kept for the next call.
  void Tell() {
    while (!kept_.empty()) {
      const Kept k = std::move(kept_.front());
      kept_.erase(kept_.begin());
      Prev().Message(k.id, k.text, k.style);
    }
  }

 private:
  struct Kept {
    int id;
    std::string text;
    unsigned style;
  };
  std::vector<Kept> kept_;
  Aside aside_;
};

}  // namespace exchange
