// The providers of the voucher built-ins (buffer values; store, tests and
// custom types) and the factory of voucher objects for the create statement.
#pragma once

#include "script/seams.h"

namespace script {

BuiltinProvider& VoucherValueProvider();
BuiltinProvider& VoucherStoreProvider();
// Makes voucher buffers (type 5); other types it leaves to other factories (null).
ObjectFactory& VoucherObjectFactory();

}  // namespace script
