// A host for tests: every question must be announced in advance with its
// answer; an unexpected question fails the test. The fatal stop throws
// core::FatalStop so tests can catch and inspect it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/host/host.h"

namespace testing_support {

// Thrown when code asks a question the test did not announce.
struct UnexpectedQuestion : std::runtime_error {
  explicit UnexpectedQuestion(const std::string& what) : std::runtime_error(what) {}
};

class ScriptedHost : public core::Host {
 public:
  // Installs itself as the current host; the destructor restores the
  // previous one and fails the test when announced answers were not used.
  ScriptedHost();
  ~ScriptedHost() override;

  // Announce the next message by id (0 = any id) and the answer to give.
  void ExpectMessage(int id, int answer = core::kIdOk);
  void ExpectRetry(bool retry);
  void ExpectPrompt(const std::string& value, bool ok = true);
  // Announce a rich message and whether the user ticks "Do not show this
  // message again" (when it is offered) before OK. A plain ExpectMessage
  // also answers a rich message, without ticking.
  void ExpectRich(int id, bool tickDontShow);
  // The Login dialog: answers with a name and password, or cancels.
  void ExpectLogin(const std::string& name, const std::string& password, bool ok = true);
  // The notes dialog: confirms (with `text` put in when given) or cancels.
  void ExpectNotes(bool ok, const std::string& text = "");
  // A pick list: answers OK with the rows `chosen`, or cancels. Every pick
  // list asked is kept in `picks` (rows and preselection as offered).
  void ExpectPick(std::vector<int32_t> chosen, bool ok = true);
  // Accept any number of messages with this id, answering `answer`.
  void AllowMessage(int id, int answer = core::kIdOk);
  // Accept any number of notes dialogs with this caption, confirmed.
  void AllowNotes(const std::string& caption) { allowedNotes_.push_back(caption); }

  struct Seen {
    std::string kind;  // "message", "retry", "prompt", "fatal", "open"
    int id = 0;
    std::string text;
    unsigned style = 0;  // a message box's buttons and icon (core::kMb...)
  };
  const std::vector<Seen>& seen() const { return seen_; }
  // Texts of the messages shown so far, in order.
  std::vector<int> MessageIds() const;
  std::vector<std::string> progress;  // every progress text pushed or set
  std::vector<int> progressSteps;     // every bar position shown
  std::vector<core::PickRequest> picks;  // every pick list asked, as offered
  bool openExternalResult = true;        // what OpenExternal answers (no handler: false)

  int Message(int id, const std::string& text, unsigned style) override;
  bool RichMessage(int id, const std::string& text, bool offerSuppress) override;
  // Whether the last rich message offered the "Do not show" box.
  bool lastRichOffered = false;
  bool RetryLocking(const std::string& path) override;
  bool Prompt(const std::string& caption, const std::string& label, std::string& value) override;
  bool Login(const std::vector<std::string>& users, int preselect, std::string& name,
             std::string& password) override;
  bool ShowNotes(const std::string& caption, std::string& text, bool editable) override;
  bool PickFromList(core::PickRequest& request) override;
  void ProgressPush(const std::string& text) override;
  void ProgressSet(const std::string& text) override;
  void ProgressStep(int pos, int total) override {
    (void)total;
    progressSteps.push_back(pos);
  }
  bool OpenExternal(const std::string& url) override;
  [[noreturn]] void Fatal(const std::string& text) override;

 private:
  struct Expect {
    std::string kind;
    int id = 0;
    int answer = 0;
    std::string value;
    std::string value2;
    std::vector<int32_t> ids;
  };
  Expect Next(const std::string& kind, int id, const std::string& text);

  core::Host* previous_ = nullptr;
  std::deque<Expect> expected_;
  std::vector<std::string> allowedNotes_;
  std::vector<std::pair<int, int>> allowed_;
  std::vector<Seen> seen_;
};

// Whether the messages `said` (a part of ScriptedHost::seen()) are exactly
// message `id`, once, its text holding `naming` (a file's path).
inline ::testing::AssertionResult SaidOnce(const std::vector<ScriptedHost::Seen>& said, int id,
                                           const std::string& naming) {
  std::string all;
  for (const auto& s : said) all += "\n  " + std::to_string(s.id) + ": " + s.text;
  if (said.size() == 1 && said[0].id == id && said[0].text.find(naming) != std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "wanted " << id << " naming " << naming << ", said:" << all;
}

}  // namespace testing_support
