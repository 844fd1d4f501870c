// The providers of the voucher built-ins (buffer values; store, tests and
// custom types) and of the account matrix built-ins, and the factory of the
// voucher and matrix objects of the create statement.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/accounts/amat.h"
#include "model/vouchers/buffer/voucher.h"
#include "script/seams.h"
#include "core/host/seam.h"

namespace script {

// What the voucher built-ins need of later layers (the entry dialog, the text
// command writer); the program fills them at start-up. An unset seam makes
// its row report nothing done (0 or false).
struct VoucherSeams {
  // VouOpenDialog: enters one new voucher of the type; 1 after OK.
  core::Seam<int(int32_t type)> openDialog{"VoucherSeams().openDialog"};
  // vouExport: writes the voucher as a text-command block to the file.
  core::Seam<bool(const model::CVoucher& v, ScriptObject* file)> exportVoucher{"VoucherSeams().exportVoucher"};
  // The custom voucher types: the picker (index, base type out) and names;
  // the company's own (CCusVou) unless replaced.
  core::Seam<int32_t(int32_t baseType, int32_t& typeOut)> selectCustomType{"VoucherSeams().selectCustomType"};
  core::Seam<std::string(int32_t index)> customTypeName{"VoucherSeams().customTypeName"};
};
VoucherSeams& GetVoucherSeams();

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
