// Running a built-in row: the engine's own rows first, then the provider of
// the row's family.
#pragma once

#include <vector>

#include "script/seams.h"

namespace script {

class CScript;

// Runs `row` with decoded arguments. Returns false when nothing provides the
// row (the caller reports it once); the result is then left at 0 or none.
bool RunBuiltin(CScript& script, int row, CallArgs& args, CallResult& result);

// Where a row runs, found once for a call the interpreter keeps decoded: its
// family and, for a row the engine runs itself, the handler. RunRouted runs
// it as RunBuiltin does.
struct BuiltinRoute {
  BuiltinFamily family = BuiltinFamily::kReserved;
  void (*engine)(CScript&, CallArgs&, CallResult&) = nullptr;
  bool waits = false;  // waits on the person: the script's own sections are set aside
};
BuiltinRoute RouteOf(int row);
// Its answer: kNotRun, or how far the argument block may have been written.
enum class Ran { kNotRun, kOwnSlots, kAnySlot };
Ran RunRouted(CScript& script, const BuiltinRoute& route, int row, CallArgs& args, CallResult& result);

// The engine's dates, amounts, numbers and texts; false for other rows.
bool RunValueBuiltin(CScript& script, int row, CallArgs& args, CallResult& result);

// The rows the engine's own tables list (repeats kept): the value family and
// the rows it runs for every program (messages, the persistent values, the
// script's own state).
std::vector<int> EngineRows();
const std::vector<int>& ValueRows();

// Token n of a text cut at a separator: token n when the text holds n + 1
// tokens, else the last one.
std::string GetToken(std::string text, int n, const std::string& separator);

// By-reference outputs: write into the variable an argument came from;
// dropped when it came from none.
void SetRefAmount(CScript& s, const CallArg& a, double v);
void SetRefWord(CScript& s, const CallArg& a, int32_t v);
void SetRefText(CScript& s, const CallArg& a, std::optional<std::string> text);

}  // namespace script
