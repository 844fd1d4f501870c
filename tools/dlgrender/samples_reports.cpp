// Samples of the Ratios and Statistics dialogs over a small generated
// company with a year of trade (made once in a temporary folder that goes
// when the renderer ends).
#include <cstdlib>
#include <filesystem>

#include "core/store/section.h"
#include "ids/dialogs/browsers.h"
#include "testdata/books_gen.h"
#include "browsers/ui/ratiodlg.h"
#include "browsers/ui/statdlg.h"
#include "tools/dlgrender/samples.h"

namespace dlgrender {
namespace {

struct ReportBooks {
  std::string root;
  bookgen::Books books;
  core::DateRange year{};
  ReportBooks() {
    char pattern[] = "/tmp/korvo-reportsamples-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    core::Global().SetProgramPath(root);
    if (!bookgen::MakeCompany(root, 30, 6, books, true)) return;
    bookgen::VouGen gen(books, 11);
    model::CVoucher v(0);
    core::WriteSection section(core::SectionId::kBulkVouchers);
    for (int i = 0; i < 400; ++i) {
      gen.Next(v);
      if (model::VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, model::VouList().VouCount() - 1);
      if ((i & 63) == 0) gen.Prune();
    }
    section.End();
    year = {core::MakeDate(books.firstMonth, 1), core::MakeDate(books.firstMonth + 11, 31)};
  }
  ~ReportBooks() {
    core::Company().Close(0);
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

ReportBooks& Books() {
  static ReportBooks books;
  return books;
}

// Variant 0 all ratios, 1 the Current Ratio's figures.
const Sample kRatios("", dlgid::ratio::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  ReportBooks& b = Books();
  const int figure = variant == 1 ? browsers::kRtCurrentRatio : browsers::kAllRatiosFigure;
  return std::make_unique<browsers::CRatioDlg>(figure, nullptr, &b.year);
});
const Sample kStatistics("", dlgid::stat::kDialog, [](int) -> std::unique_ptr<ui::Dialog> {
  ReportBooks& b = Books();
  return std::make_unique<browsers::CStatDlg>(nullptr, &b.year);
});

}  // namespace
}  // namespace dlgrender
