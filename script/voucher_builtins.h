// The providers of the voucher built-ins (buffer values; store, tests and
// custom types) and of the account matrix built-ins, and the factory of the
// voucher and matrix objects of the create statement.
#pragma once

#include "model/accounts/amat.h"
#include "script/seams.h"

namespace script {

BuiltinProvider& VoucherValueProvider();
BuiltinProvider& VoucherStoreProvider();
BuiltinProvider& MatrixProvider();

// An account matrix held by a script variable (type 12); closed (a
// temporary one deleted) with the object.
class MatrixObject : public ScriptObject {
 public:
  model::CAccMatrix m;
};

// Makes voucher buffers (type 5) and account matrices (type 12); other
// types give null (the variable stays empty).
ObjectFactory& BooksObjectFactory();

}  // namespace script
