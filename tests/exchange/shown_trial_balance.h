// The Trial Balance as its window shows it, run headless through the
// compiled browse script over the open company: each row's Particulars and
// its Debit and Credit cells as their texts, and the two columns' totals as
// the totals line shows them, read back in whole units of the company's
// last decimal.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browsers/br_builtins.h"
#include "browsers/brdef.h"
#include "browsers/cell_text.h"
#include "browsers/rows.h"
#include "browsers/runner.h"
#include "script/script.h"
#include "tests/browsers/browse_script.h"

namespace txt_test {

struct ShownTrialBalance {
  struct Row {
    std::string particulars, debit, credit;
  };
  std::vector<Row> rows;
  std::string debitTotal, creditTotal;
  int shows = 0;
};

// A shown amount ("1,234.56", "1.55 Cr", "(-)0.05", "") in units of its
// last decimal, worked on the digits; -1 for a text that is no amount.
inline int64_t ShownUnits(const std::string& text, int decimals) {
  int64_t whole = 0, fraction = 0;
  int places = -1, digits = 0;
  bool negative = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
      if (places < 0) {
        whole = whole * 10 + (c - '0');
      } else {
        fraction = fraction * 10 + (c - '0');
        ++places;
      }
    } else if (c == '.' && places < 0) {
      places = 0;
    } else if (text.compare(i, 2, "Cr") == 0) {
      negative = true;
      ++i;
    } else if (text.compare(i, 2, "Dr") == 0) {
      ++i;
    } else if (text.compare(i, 3, "(-)") == 0) {
      negative = true;
      i += 2;
    } else if (c == '-') {
      negative = true;
    } else if (c != ',' && c != ' ') {
      return -1;
    }
  }
  if (digits == 0) return text.empty() ? 0 : -1;
  if (places != decimals && !(places < 0 && decimals == 0)) return -1;
  int64_t scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const int64_t units = whole * scale + fraction;
  return negative ? -units : units;
}

// Runs the "tb" group's default browser over `period`.
inline ShownTrialBalance RunShownTrialBalance(const script::Period& period) {
  class TakingView : public browsers::BrowserView {
   public:
    // The columns' decimals set as the window sets them.
    void Setup(script::BrowseContext& ctx) override { browsers::SetColDecimals(ctx.run.cols); }
    int Show(script::BrowseContext& ctx) override {
      ++shown.shows;
      const browsers::BrRun& run = ctx.run;
      const browsers::PctMode pct = browsers::PctOf(run.def);
      std::vector<uint8_t> value;
      auto text = [&](int32_t r, int col) {
        uint32_t f = 0;
        value.clear();
        browsers::GetCell(run, r, col, f, value);
        value.resize(std::max<size_t>(value.size(), 8));
        browsers::CellTexts t;
        browsers::CellText(run.cols[size_t(col)], f, value.data(), pct, t);
        return t.text[0];
      };
      for (int32_t r = 0; r < run.table.RowCount(); ++r)
        shown.rows.push_back({text(r, 0), text(r, 3), text(r, 4)});
      std::string out[3];
      const browsers::BrCol& dr = run.cols[3];
      browsers::FormatAmtCell(dr.totalDr, dr.totalCr, dr.flags, browsers::TotalDecimals(dr), dr.type, pct, out, 0);
      shown.debitTotal = out[0];
      const browsers::BrCol& cr = run.cols[4];
      browsers::FormatAmtCell(cr.totalDr, cr.totalCr, cr.flags, browsers::TotalDecimals(cr), cr.type, pct, out, 0);
      shown.creditTotal = out[0];
      titles = run.cols[3].title + "/" + run.cols[4].title;
      return browsers::kEndClose;
    }
    int32_t DrillValue() const override { return 0; }
    ShownTrialBalance shown;
    std::string titles;
  };
  std::unique_ptr<script::CScript> browse;
  browse_test::LoadBrowseScript(browse);
  if (!browse) return {};
  TakingView view;
  browsers::InstallBrowserSeams();
  script::SetScriptHostSeam(&browsers::PlainBrowserHost());
  browsers::Runner().SetView(&view);
  script::CScript::ProgramPeriod() = period;
  browsers::Runner().OpenBrowser(*browse, "tb", 0);
  browsers::Runner().SetView(nullptr);
  script::SetScriptHostSeam(nullptr);
  browsers::RemoveBrowserSeams();
  script::CScript::ProgramPeriod() = script::Period{};
  EXPECT_EQ(view.titles, "Debit/Credit");
  return view.shown;
}

}  // namespace txt_test
