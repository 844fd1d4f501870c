// Helpers of the browser tests: a run over given columns with a fresh
// result table, and the company decimals pinned to 2.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "browsers/procs.h"
#include "browsers/rows.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "tests/support/scripted_host.h"

namespace br_test {

struct Col {
  int type;
  int width = 0;
  uint32_t flags = 0;
};

inline std::vector<browsers::BrCol> Cols(const std::vector<Col>& spec) {
  std::vector<browsers::BrCol> out;
  for (size_t i = 0; i < spec.size(); ++i) {
    browsers::BrCol c;
    c.pos = int32_t(i);
    c.type = spec[i].type;
    c.width = spec[i].width;
    c.flags = spec[i].flags;
    out.push_back(c);
  }
  return out;
}

// The columns of a procedure's layout: texts 51 wide, amounts totalled.
inline std::vector<browsers::BrCol> Layout(const std::vector<int>& types) {
  std::vector<browsers::BrCol> cols;
  for (size_t i = 0; i < types.size(); ++i) {
    browsers::BrCol c;
    c.pos = int32_t(i);
    c.type = types[i];
    c.width = types[i] == 0 ? 51 : 0;
    if (browsers::IsAmountType(types[i])) c.flags = browsers::kColTotal;
    cols.push_back(c);
  }
  return cols;
}

// One pass of built-in procedure `selector` over [from, to] into `run`.
inline void RunSelector(browsers::BrRun& run, const std::vector<int>& types, int selector, int chosen, int32_t from,
                        int32_t to) {
  run.cols = Layout(types);
  run.def = browsers::BrDef{};
  run.range[0] = from;
  run.range[1] = to;
  run.chosen = chosen;
  ASSERT_EQ(browsers::BrStartPass(run), 1);
  browsers::InternalBr(run, selector);
  browsers::BrEndRows(run);
  ASSERT_EQ(run.table.Error(), 0);
}

// The company's outstanding slab limits (days).
inline void SetSlabs(const std::vector<int32_t>& limits) {
  core::CompHdr& h = core::Company().hdr;
  h.osbSlab = {};
  for (size_t i = 0; i < limits.size(); ++i) h.osbSlab[i] = limits[i];
  h.osbSlabCount = int32_t(limits.size());
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = core::CompanyCtx();
    core::CompanyCtx().decimals = 2;
  }
  void TearDown() override { core::CompanyCtx() = saved; }
  // Starts a pass of `run` over the columns.
  void Start(const std::vector<Col>& spec, uint32_t flags = browsers::kBrDateRange) {
    run.cols = Cols(spec);
    run.def.flags = flags;
    ASSERT_EQ(browsers::BrStartPass(run), 1);
  }
  browsers::BrRun run;
  testing_support::ScriptedHost host;
  core::CompanyContext saved;
};

}  // namespace br_test
