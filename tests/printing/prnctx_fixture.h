// The fixture shared by the print-variable tests: a known company name and
// decimals, a cleared print context and a voucher, company state restored.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "model/vouchers/buffer/voucher.h"
#include "printing/prnctx.h"

class PrnCtxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHdr = core::Company().hdr;
    savedCtx = core::CompanyCtx();
    core::Company().hdr.name = "Acme Traders";
    core::CompanyCtx().decimals = 2;
    printing::ClearPrnCtx(ctx);
  }
  void TearDown() override {
    core::Company().hdr = savedHdr;
    core::CompanyCtx() = savedCtx;
  }
  // `tmpl` expanded by `expand` into a buffer of `room` bytes prefilled
  // with a marker, read back up to its terminator.
  template <class Expander>
  std::string ExpandWith(Expander expand, const char* tmpl, size_t room) {
    std::string out(room, '\x7f');
    expand(ctx, out.data(), tmpl, room);
    return std::string(out.c_str());
  }
  core::CompHdr savedHdr;
  core::CompanyContext savedCtx;
  printing::PrnCtx ctx;
  model::CVoucher vou{0};
};
