// HTML output: the part sequences by detail count, escaping of values,
// pieces of long lines, a new private file per copy.
#include <sys/stat.h>

#include "platform/sys/fs.h"
#include "tests/vouprint/print_fixture.h"
#include "vouprint/htmlout.h"
#include "model/vouchers/store/vouleave.h"

using vouprint::VPrnFmt;

namespace {

VPrnFmt HtmlFormat(int loop, int det) {
  VPrnFmt f;
  f.inUse = 1;
  f.name = "Web";
  f.format = vouprint::kFmtHtml;
  f.htmLoopType = loop;
  f.nHtmlDet = det;
  f.html = {"HDR", "FTR", "ACC {srNum}", "ITEM {srNum}", "BLANK"};
  return f;
}

}  // namespace

class HtmlTest : public PrintTest {
 protected:
  std::string Write(const VPrnFmt& f, const model::CVoucher& v) {
    printing::PrnCtx ctx;
    printing::ClearPrnCtx(ctx);
    ctx.voucher = &v;
    std::FILE* file = std::tmpfile();
    EXPECT_EQ(vouprint::WriteHtml(file, f, ctx), 1);
    std::rewind(file);
    std::string out;
    for (int c; (c = std::fgetc(file)) != EOF;) out += char(c);
    std::fclose(file);
    return out;
  }
};

TEST_F(HtmlTest, PartSequencesByDetailLinesPerPage) {
  struct Case {
    int loop, det;
    model::CVoucher v;
    const char* expected;
  } cases[] = {
      {0, 0, Journal(3), "HDR\nACC 1\nACC 2\nACC 3\nFTR\n"},
      {1, 5, Sales(3, 5), "HDR\nITEM 1\nITEM 2\nITEM 3\nBLANK\nBLANK\nFTR\n"},
      {0, 2, Journal(4), "HDR\nACC 1\nACC 2\nFTR\nHDR\nACC 3\nACC 4\nFTR\n"},
      {2, 0, Sales(2, 5), "HDR\nITEM 1\nITEM 2\nACC 3\nACC 4\nFTR\n"},  // the computed sales line is left out
      {1, 3, Journal(2), ""},                                             // no item lines: an empty page
  };
  for (Case& c : cases) EXPECT_EQ(Write(HtmlFormat(c.loop, c.det), c.v), c.expected) << c.loop << "/" << c.det;
}

TEST_F(HtmlTest, VariableValuesAreEscapedAndMarkupIsKept) {
  VPrnFmt f = HtmlFormat(0, 0);
  f.html[0] = "<h1 class=\"x\">{rem}</h1>";
  model::CVoucher v = Journal(1);
  v.remark = "<b>&";
  EXPECT_EQ(Write(f, v), "<h1 class=\"x\">&lt;b&gt;&amp;</h1>\nACC 1\nFTR\n");
}

// Only a variable's value is escaped: a brace group that is not a variable
// (CSS, script) is the template's own markup and is copied as written; an
// unclosed "{" is dropped as in every template.
TEST_F(HtmlTest, BraceGroupThatIsNotAVariableCopiedAsWritten) {
  struct Case {
    const char* part;
    const char* expected;
  } cases[] = {
      {"<style>td { font-family: \"Courier New\" }</style>", "<style>td { font-family: \"Courier New\" }</style>"},
      {"<script>if (a < b) { f('{xy}'); }</script>", "<script>if (a < b) { f('{xy}'); }</script>"},
      {"x{y", "xy"},
      {"<i>{ rem }</i>", "<i>{ rem }</i>"},
      {"{{rem}}", "{&lt;b&gt;&amp;&quot;}"},
      {"a<b>{rem}&amp;", "a<b>&lt;b&gt;&amp;&quot;&amp;"},
  };
  model::CVoucher v = Journal(1);
  v.remark = "<b>&\"";
  for (const Case& c : cases) {
    VPrnFmt f = HtmlFormat(0, 0);
    f.html[0] = c.part;
    EXPECT_EQ(Write(f, v), std::string(c.expected) + "\nACC 1\nFTR\n") << c.part;
  }
}

TEST_F(HtmlTest, LongLinesAreTakenInPiecesOf500) {
  VPrnFmt f = HtmlFormat(0, 0);
  f.html[0] = std::string(500, 'a') + std::string(500, 'b') + std::string(200, 'c') + "\r\nend";
  EXPECT_EQ(Write(f, Journal(1)),
            std::string(500, 'a') + "\n" + std::string(500, 'b') + "\n" + std::string(200, 'c') + "\nend\nACC 1\nFTR\n");
}

TEST_F(HtmlTest, EveryCopyGetsItsOwnPrivateFileAndIsShown) {
  VPrnFmt& f = store.Slot(0);
  f = HtmlFormat(0, 0);
  f.nCopies = 2;
  f.copyName = {"First", "Second"};
  f.html[0] = "{copyName}";
  f.isJit = 1;
  f.applId = 1;
  store.PrintVou(model::VouLeaving::JustSaved(Journal(2)), 1);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0], pages[1]);
  EXPECT_EQ(testing_support::ReadFileBytes(pages[0]).substr(0, 6), "First\n");
  EXPECT_EQ(testing_support::ReadFileBytes(pages[1]).substr(0, 7), "Second\n");
  struct stat st{};
  ASSERT_EQ(stat(pages[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

// Each printed copy was a file left in the temporary folder for good: the
// pages stay for the viewer while the program runs and are removed when the
// store that printed them ends, as the program's store does at exit.
TEST_F(HtmlTest, PrintedPagesRemovedWhenTheStoreEnds) {
  std::vector<std::string> shown;
  {
    vouprint::CVouPrn local;
    local.Out().showHtml = [&](const std::string& path) { shown.push_back(path); };
    VPrnFmt& f = local.Slot(0);
    f = HtmlFormat(0, 0);
    f.nCopies = 2;
    f.copyName = {"First", "Second"};
    f.applId = 1;
    f.isJit = 1;
    local.PrintVou(model::VouLeaving::JustSaved(Journal(2)), 1);
    local.PrintVou(model::VouLeaving::JustSaved(Journal(1)), 1);
    ASSERT_EQ(shown.size(), 4u);
    for (const std::string& p : shown) EXPECT_TRUE(plat::FileExists(p)) << "the viewer still reads " << p;
  }
  for (const std::string& p : shown) EXPECT_FALSE(plat::FileExists(p)) << p;
}

TEST_F(HtmlTest, WithoutAViewerSeamTheDesktopOpensThePage) {
  store.Out().showHtml = nullptr;
  VPrnFmt& f = store.Slot(0);
  f = HtmlFormat(0, 0);
  f.applId = 1;
  f.isJit = 1;
  store.PrintVou(model::VouLeaving::JustSaved(Journal(1)), 1);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().kind, "open");
  const std::string url = host.seen().back().text;
  EXPECT_EQ(url.substr(0, 7), "file://");
  std::remove(url.substr(7).c_str());
}
