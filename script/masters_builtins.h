// The party, account, item and group built-ins over the account list, the
// group tree and the price lists.
#pragma once

#include "script/seams.h"

namespace script {

class MastersBuiltins : public BuiltinProvider {
 public:
  MastersBuiltins() : BuiltinProvider(true) {}  // writes only its calls' own argument slots
  bool Run(CScript& script, int row, CallArgs& args, CallResult& result) override;
  std::vector<int> Rows() const override;
};

MastersBuiltins& MastersProvider();

}  // namespace script
