// The custom-field, form and panel built-ins: field definitions of the
// places, values texts, the row context of custom-field cells, and the
// controls of the running dialog panel.
#pragma once

#include "script/builtin_index.h"

namespace script {

class CustomBuiltins : public TableProvider {
 public:
  CustomBuiltins();
};

CustomBuiltins& CustomProvider();

// Field n of a values text read and written by the scripts: n from 0 to 49,
// and a values text never longer than 3,050 bytes. Set returns false and
// leaves the text when either bound is passed.
bool SetCusField(std::string& values, int n, const std::string& value);

}  // namespace script
