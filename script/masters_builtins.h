// The party, account, item and group built-ins over the account list, the
// group tree and the price lists.
#pragma once

#include "script/seams.h"

namespace script {

class MastersBuiltins : public BuiltinProvider {
 public:
  bool Run(CScript& script, int row, CallArgs& args, CallResult& result) override;

 private:
  bool RunGetter(int row, CallArgs& a, CallResult& r);
  bool RunSetter(int row, CallArgs& a, CallResult& r);
  bool RunCreator(int row, CallArgs& a, CallResult& r);
  bool RunLists(CScript& s, int row, CallArgs& a, CallResult& r);
};

MastersBuiltins& MastersProvider();

}  // namespace script
