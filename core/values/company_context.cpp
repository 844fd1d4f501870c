// The open company's context for amounts and dates.
#include "core/values/company_context.h"

namespace core {

CompanyContext& CompanyCtx() {
  static CompanyContext ctx;
  return ctx;
}

}  // namespace core
