// The browser built-ins (building, cells, rows, parameters) and the seams
// through which the script engine runs browsers, installed together.
#pragma once

#include <span>
#include <string>

#include "script/seams.h"

namespace browsers {

class BrowserBuiltins : public script::BuiltinProvider {
 public:
  BrowserBuiltins() : script::BuiltinProvider(true) {}  // writes only its calls' own argument slots
  bool Run(script::CScript& script, int row, script::CallArgs& args, script::CallResult& result) override;
  std::vector<int> Rows() const override;
};

// Runs browsers for the statement interpreter (run browser, run group,
// open group); the script-hooks layer extends it.
class BrowserHostSeam : public script::ScriptHostSeam {
 public:
  void RunBrowser(script::CScript& script, int browser) override;
  void RunGroup(script::CScript& script, int group) override;
  void OpenBrowser(const std::string& groupName) override;
  // The company in exclusive use for statement kind 6 (CSync).
  bool BeginExclusive() override;
  void EndExclusive() override;
  // The statement kinds that build browsers (15-17, 19, 26, 28).
  void ExecBooks(script::CScript& script, int kind, const int32_t* fields, const script::RunArgs& args) override;
};

// The provider of each family the engine hands to a provider, as the
// program installs them.
struct FamilyProvider {
  script::BuiltinFamily family;
  script::BuiltinProvider& provider;
};
std::span<const FamilyProvider> BuiltinProviders();

// Installs the browser and voucher providers and the voucher object factory
// (the single objects of the program); Remove takes them out. The host seam
// is not among them: in the program it is the one that shows the scripts'
// windows (a BrowserHostSeam of its own), filled where the program is put
// together.
void InstallBrowserSeams();
void RemoveBrowserSeams();
// The host for runs without windows (tools, benchmarks, headless tests):
// browsers run, and nobody is asked anything.
BrowserHostSeam& PlainBrowserHost();

}  // namespace browsers
