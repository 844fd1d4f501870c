// A fresh account of a name under a group, as tests set up their charts.
#pragma once

#include <string>

#include "model/accounts/acc.h"

namespace testing_support {

// The new account's index, -1 when it cannot be added.
inline int AddAccount(const std::string& name, int group) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = name;
  r.parent = group;
  return model::AccList().AddAcc(r);
}

}  // namespace testing_support
