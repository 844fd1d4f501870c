// Seams through which the script engine reaches the subsystems above it
// (browsers, windows, the books, printing, Excel, ODBC). Each is filled by
// the subsystem that owns the work; an empty seam makes the engine do
// nothing for that part (a built-in whose family has no provider reports a
// clear error instead of a made-up result).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/host/seam.h"
#include "script/format/builtin_table.h"

namespace script {

class CScript;

// An object a variable holds: voucher buffer, account matrix, report layout,
// Excel object, statement table, file, database connection, custom data.
// Destroying it releases it.
class ScriptObject {
 public:
  virtual ~ScriptObject() = default;
};

// One decoded argument of a built-in call.
struct CallArg {
  double amount = 0;                // type 0
  int32_t word = 0;                 // types 1, 2, 3, 6, 8; the value word of object types
  std::optional<std::string> text;  // type 7 (a copy the call may change)
  ScriptObject* object = nullptr;   // types 4, 5, 9 to 14
  int32_t ref = -1;                 // the variable it came from, or -1
};
// The text of an argument; empty when it holds none.
inline std::string ArgText(const CallArg& a) { return a.text.value_or(""); }
// A path argument with '\\' separators as this system writes it.
inline std::string ArgPath(const CallArg& a) {
  std::string p = ArgText(a);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

struct CallArgs {
  int row = 0;
  int count = 0;
  CallArg a[kMaxBuiltinArgs];
};

struct CallResult {
  double amount = 0;
  int32_t word = 0;
  std::optional<std::string> text;  // none = no text
};

// Runs the built-ins of one family.
class BuiltinProvider {
 public:
  BuiltinProvider() = default;
  // `ownSlotsOnly`: Run writes no argument slot past the call's own
  // arguments, so the interpreter resets only those slots after a call.
  explicit BuiltinProvider(bool ownSlotsOnly) : ownSlotsOnly_(ownSlotsOnly) {}
  virtual ~BuiltinProvider() = default;
  bool OwnSlotsOnly() const { return ownSlotsOnly_; }
  // Runs `row`; returns false when this provider does not run that row.
  virtual bool Run(CScript& script, int row, CallArgs& args, CallResult& result) = 0;
  // The rows its tables list (repeats kept): what the completeness test reads.
  virtual std::vector<int> Rows() const { return {}; }

 private:
  bool ownSlotsOnly_ = false;
};

// Makes the objects of the create statement: voucher buffers (5), Excel
// objects (11) and account matrices (12). Report layouts (13) the engine
// makes itself (ReportLayout, script/report_seam.h). A null result leaves the variable empty.
class ObjectFactory {
 public:
  virtual ~ObjectFactory() = default;
  virtual std::shared_ptr<ScriptObject> Create(CScript& script, int type) = 0;
};

// The run arguments of a statement list (see CScript::Exec).
struct BrowseContext;  // the running browser; defined by the browser runner
struct RunArgs {
  int32_t value = -1;
  BrowseContext* browse = nullptr;
  int32_t index = -1;  // the running form, -1 none
  void* menu = nullptr;
  uint8_t* panel = nullptr;  // the drawn panel record being shown
};

// Windows, browsers and the books, as the statement interpreter needs them.
class ScriptHostSeam {
 public:
  virtual ~ScriptHostSeam() = default;
  // Exclusive use of the company (statement kind 6); false runs the else part.
  virtual bool BeginExclusive() { return false; }
  virtual void EndExclusive() {}
  virtual void RunBrowser(CScript&, int /*browser*/) {}
  virtual void ShowPanel(CScript&, int /*drawnPanel*/) {}
  virtual void PostCommand(int /*commandId*/) {}
  // Browser group: the remembered or default browser of the group.
  virtual void RunGroup(CScript&, int /*group*/) {}
  virtual void OpenBrowser(const std::string& /*groupName*/) {}
  // Shows form `form` modally with the focus in `focusField` (-1 none);
  // 1 after OK, 0 after Cancel.
  virtual int ShowForm(CScript&, int /*form*/, int /*focusField*/) { return 0; }
  // The open-file dialog filtered by `extension`; true with the chosen path.
  virtual bool SelectFile(const std::string& /*extension*/, std::string& /*path*/) { return false; }
  // The amount prompt showing `prompt` with `amount` in its edit; true on OK.
  virtual bool AskAmount(const std::string& /*prompt*/, double& /*amount*/) { return false; }
  // The statement kinds over the books, menus and outputs (15 to 17, 19 to
  // 29, 32, 35 to 37); `fields` are the statement's operand fields A to G.
  virtual void ExecBooks(CScript&, int /*kind*/, const int32_t* /*fields*/, const RunArgs&) {}
};

// Installs a provider for a family (nullptr removes it); the caller keeps
// ownership and removes it before destroying it. The families the engine
// answers itself (reserved, placeholders, no behaviour, values) take none.
void SetBuiltinProvider(BuiltinFamily family, BuiltinProvider* provider);
BuiltinProvider* GetBuiltinProvider(BuiltinFamily family);
void SetObjectFactory(ObjectFactory* factory);
ObjectFactory* GetObjectFactory();
void SetScriptHostSeam(ScriptHostSeam* seam);
ScriptHostSeam& GetScriptHostSeam();  // a do-nothing seam when none is set
// The host seam itself, for the one place that fills it.
core::InterfaceSeam<ScriptHostSeam>& ScriptHost();

}  // namespace script
