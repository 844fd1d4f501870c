// Helpers of the browser tests: a run over given columns with a fresh
// result table, and the company decimals pinned to 2.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "browsers/rows.h"
#include "core/company_context.h"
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
