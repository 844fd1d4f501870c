// The provider of the balance, group-tree, statement-table and register
// built-ins (the expansion map is the running browser's).
#pragma once

#include "script/seams.h"

namespace browsers {

class BalanceBuiltins : public script::BuiltinProvider {
 public:
  BalanceBuiltins() : script::BuiltinProvider(true) {}  // writes only its calls' own argument slots
  bool Run(script::CScript& script, int row, script::CallArgs& args, script::CallResult& result) override;
  std::vector<int> Rows() const override;
};

}  // namespace browsers
