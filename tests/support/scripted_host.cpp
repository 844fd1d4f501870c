/*
 * Plays the user for code under test, answering from a queue that the test fills beforehand with
 * the Expect calls. Each question is first checked against core::CheckLoud, then recorded in the
 * seen list, then matched by Next, which hands back the prepared answer or fails the test and
 * throws. Order matters, because only the head of the queue is compared. Allowed messages and
 * notes stand outside the queue and can be asked repeatedly.
 */
#include "tests/support/scripted_host.h"

#include <algorithm>

#include "core/host/quiet.h"

#include <gtest/gtest.h>

namespace testing_support {

ScriptedHost::ScriptedHost() { previous_ = core::SetHost(this); }

ScriptedHost::~ScriptedHost() {
  core::SetHost(previous_);
  // An answer left over means the code never reached a question the test counted on. The previous
  // host is already back by now.
  if (!expected_.empty()) {
    ADD_FAILURE() << expected_.size() << " announced question(s) never asked; first: " << expected_.front().kind
                  << " " << expected_.front().id;
  }
}

void ScriptedHost::ExpectMessage(int id, int answer) { expected_.push_back({"message", id, answer, {}, {}, {}}); }
// For the kinds other than messages, the answer field holds 1 for yes or OK and 0 for no or
// cancel.
void ScriptedHost::ExpectRetry(bool retry) { expected_.push_back({"retry", 0, retry ? 1 : 0, {}, {}, {}}); }
void ScriptedHost::ExpectPrompt(const std::string& value, bool ok) {
  expected_.push_back({"prompt", 0, ok ? 1 : 0, value, {}, {}});
}
void ScriptedHost::ExpectLogin(const std::string& name, const std::string& password, bool ok) {
  expected_.push_back({"login", 0, ok ? 1 : 0, name, password, {}});
}
void ScriptedHost::ExpectNotes(bool ok, const std::string& text) {
  expected_.push_back({"notes", 0, ok ? 1 : 0, text, {}, {}});
}
void ScriptedHost::ExpectRich(int id, bool tickDontShow) {
  expected_.push_back({"rich", id, tickDontShow ? 1 : 0, {}, {}, {}});
}
void ScriptedHost::ExpectPick(std::vector<int32_t> chosen, bool ok) {
  expected_.push_back({"pick", 0, ok ? 1 : 0, {}, {}, std::move(chosen)});
}
// When an id is allowed twice, the first entry gives the answer.
void ScriptedHost::AllowMessage(int id, int answer) { allowed_.emplace_back(id, answer); }

// Rich messages are included, as they are recorded under the same kind.
std::vector<int> ScriptedHost::MessageIds() const {
  std::vector<int> ids;
  for (const auto& s : seen_)
    if (s.kind == "message") ids.push_back(s.id);
  return ids;
}

// With message 5 and then a retry announced, a retry asked first fails, although it is waiting
// second. An announced id of 0 matches whatever id is asked.
ScriptedHost::Expect ScriptedHost::Next(const std::string& kind, int id, const std::string& text) {
  if (!expected_.empty() && expected_.front().kind == kind && (expected_.front().id == 0 || expected_.front().id == id)) {
    Expect e = expected_.front();
    expected_.pop_front();
    return e;
  }
  // Reached when the head does not match, so an allowed message can come between announced ones
  // without using them up. If the head does match, its answer wins over the allowed one.
  if (kind == "message") {
    for (const auto& [allowedId, answer] : allowed_)
      if (allowedId == id) return {kind, id, answer, {}, {}, {}};
  }
  std::string what = "unexpected " + kind + " " + std::to_string(id) + ": " + text;
  // The failure is recorded before the throw, so the test still fails if the code under test
  // catches the exception.
  ADD_FAILURE() << what;
  throw UnexpectedQuestion(what);
}

// Every other computer's write waits while a write section is held: any
// question there is a fault wherever a test meets it (core::CheckLoud, whose
// breach fails the running test).
int ScriptedHost::Message(int id, const std::string& text, unsigned style) {
  core::CheckLoud("message " + std::to_string(id), id);
  seen_.push_back({"message", id, text, style});
  return Next("message", id, text).answer;
}

bool ScriptedHost::RichMessage(int id, const std::string& text, bool offerSuppress) {
  core::CheckLoud("rich message " + std::to_string(id), id);
  seen_.push_back({"message", id, text});
  lastRichOffered = offerSuppress;
  // The head is examined here rather than in Next because a rich message has two possible
  // partners: a "rich" entry, which can tick the box, or a plain message entry handled below.
  if (!expected_.empty() && expected_.front().kind == "rich" && (expected_.front().id == 0 || expected_.front().id == id)) {
    // A tick counts only when the box was offered; otherwise the result is false whatever was
    // announced.
    bool ticked = offerSuppress && expected_.front().answer != 0;
    expected_.pop_front();
    return ticked;
  }
  Next("message", id, text);
  return false;
}

bool ScriptedHost::RetryLocking(const std::string& path) {
  core::CheckLoud("the \"Data Locking\" question");
  seen_.push_back({"retry", 0, path});
  return Next("retry", 0, path).answer != 0;
}

bool ScriptedHost::Prompt(const std::string& caption, const std::string& label, std::string& value) {
  core::CheckLoud("prompt \"" + caption + "\"");
  seen_.push_back({"prompt", 0, caption + ": " + label});
  Expect e = Next("prompt", 0, caption);
  // On cancel the caller's value stays untouched.
  if (e.answer) value = e.value;
  return e.answer != 0;
}

bool ScriptedHost::Login(const std::vector<std::string>& users, int preselect, std::string& name,
                         std::string& password) {
  core::CheckLoud("the login");
  std::string list;
  for (const auto& u : users) list += u + ";";
  // The preselected row is kept in the id field of the record, while matching uses id 0.
  seen_.push_back({"login", preselect, list});
  Expect e = Next("login", 0, list);
  if (e.answer) {
    name = e.value;
    password = e.value2;
  }
  return e.answer != 0;
}

bool ScriptedHost::ShowNotes(const std::string& caption, std::string& text, bool) {
  core::CheckLoud("notes \"" + caption + "\"");
  seen_.push_back({"notes", 0, caption + ": " + text});
  // An allowed caption is confirmed before the queue is consulted, so it never uses up an
  // announced answer, and the text stays as it was.
  if (std::find(allowedNotes_.begin(), allowedNotes_.end(), caption) != allowedNotes_.end()) return true;
  Expect e = Next("notes", 0, caption);
  // An empty announced text means confirming the notes unchanged.
  if (e.answer && !e.value.empty()) text = e.value;
  return e.answer != 0;
}

bool ScriptedHost::PickFromList(core::PickRequest& request) {
  core::CheckLoud("pick list \"" + request.caption + "\"");
  // Copied before the answer is written into the request, so the test sees the list as it was
  // offered.
  picks.push_back(request);
  seen_.push_back({"pick", 0, request.caption});
  Expect e = Next("pick", 0, request.caption);
  if (e.answer) request.chosen = e.ids;
  return e.answer != 0;
}

// Pushed and set texts go into one list, in the order they came.
void ScriptedHost::ProgressPush(const std::string& text) { progress.push_back(text); }
void ScriptedHost::ProgressSet(const std::string& text) { progress.push_back(text); }

bool ScriptedHost::OpenExternal(const std::string& url) {
  core::CheckLoud("opening " + url);
  seen_.push_back({"open", 0, url});
  return openExternalResult;
}

void ScriptedHost::Fatal(const std::string& text) {
  seen_.push_back({"fatal", 0, text});
  // Throwing is how this returns control to the test, since a fatal stop must not return to its
  // caller.
  throw core::FatalStop(text);
}

}  // namespace testing_support
