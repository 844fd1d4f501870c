// The version 9.02 block of voucher printing formats, recorded field by field.
#include <gtest/gtest.h>

#include "vouprint/export902.h"
#include "vouprint/vouprn.h"

namespace {

// Every field as "kind name value".
struct Recorder : vouprint::Vou902Sink {
  // One entry per sink call, in call order, so a position in this list stands for the position in
  // the exported block.
  std::vector<std::string> lines;
  void Begin(const char* n) override { lines.push_back(std::string("begin ") + n); }
  void End(const char* n) override { lines.push_back(std::string("end ") + n); }
  void Text(const char* n, const std::string& v) override { lines.push_back(std::string("text ") + n + " " + v); }
  void Number(const char* n, int32_t v) override { lines.push_back(std::string("number ") + n + " " + std::to_string(v)); }
  void YesNo(const char* n, bool v) override { lines.push_back(std::string("flag ") + n + (v ? " Yes" : " No")); }
  void Word(const char* n, const char* t, int32_t v) override {
    lines.push_back(std::string("word ") + n + " " + t + " " + std::to_string(v));
  }
  void VType(const char* n, int32_t v) override { lines.push_back(std::string("vtype ") + n + " " + std::to_string(v)); }
  void CusVou(const char* n, int32_t v) override { lines.push_back(std::string("cusVou ") + n + " " + std::to_string(v)); }
  void CcConfig(const char* n, int32_t v) override { lines.push_back(std::string("cc ") + n + " " + std::to_string(v)); }
  // Gives the index of the first exact match, or lines.size() if there is none, so a line's
  // presence is tested by comparing with lines.size().
  size_t Find(const std::string& line) const { return size_t(std::find(lines.begin(), lines.end(), line) - lines.begin()); }
};

}  // namespace

TEST(Export902Test, BlockOfAFormatInFieldOrder) {
  vouprint::CVouPrn store;
  // The edits below go to the copy in slot 3. copyName counts from 0 and the exported names from
  // 1, so copyName[1] comes out as CopyName2.
  vouprint::CVouPrn::CopyFormat(store.Slot(3), store.BuiltIn(9), 0);  // "Invoice with Items"
  store.Slot(3).nCopies = 2;
  store.Slot(3).copyName[1] = "Duplicate";
  Recorder r;
  vouprint::Export902(store, r);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.front(), "begin vPrnFmt");
  EXPECT_EQ(r.lines.back(), "end vPrnFmt");
  // Empty strings are recorded too: Text adds the blank before the value, so an empty expr gives
  // "text expr " with the blank at its end.
  const std::vector<std::string> head(r.lines.begin(), r.lines.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{"begin vPrnFmt", "text name Invoice with Items", "flag isJit No", "text expr ",
                                            "flag isBottomLoop No", "flag isLandscape No", "flag isAsk No", "text prompt "}));
  // EXPECT_LT asks only for the order of two lines; the checks with + 1 ask that nothing is
  // written between them.
  EXPECT_LT(r.Find("word format vouPrnFmt 0"), r.Find("flag isDiffHdr No"));
  EXPECT_EQ(r.Find("word appliesType vfmtApplType 0") + 1, r.Find("number nCopies 2"));
  EXPECT_EQ(r.Find("number nCopies 2") + 1, r.Find("vtype applIdIntVou 5"));
  EXPECT_EQ(r.Find("text CopyName2 Duplicate"), r.Find("text CopyName1 Original") + 1);
  EXPECT_LT(r.Find("begin header"), r.Find("begin footer"));
  EXPECT_LT(r.Find("begin footerLast"), r.Find("begin surface"));
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "begin column"), 6);
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "flag rightAllign Yes"), 4);
  EXPECT_LT(r.Find("begin titleFont"), r.Find("begin totalFont"));
}

TEST(Export902Test, BillFormatsHaveNoFormatWordAndLinksNameTheirKind) {
  vouprint::CVouPrn store;
  // Both slots carry the same id 7 and differ in appliesType, so only the sink method called and
  // the field name tell the two links apart.
  for (int s : {0, 1}) {
    store.Slot(s).inUse = 1;
    store.Slot(s).format = s == 0 ? vouprint::kFmtDeo : vouprint::kFmtHtml;
    store.Slot(s).appliesType = s == 0 ? 2 : 1;
    store.Slot(s).applId = 7;
  }
  Recorder r;
  vouprint::Export902(store, r);
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "begin vPrnFmt"), 2);
  // rfind at position 0 matches only lines that start with "word format". Two blocks with one such
  // line mean that one block leaves the word out; the next check finds the remaining line, with
  // value 3.
  EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(), [](const std::string& l) { return l.rfind("word format", 0) == 0; }), 1);
  EXPECT_NE(r.Find("word format vouPrnFmt 3"), r.lines.size());
  EXPECT_NE(r.Find("cc applIdcc 7"), r.lines.size());
  EXPECT_NE(r.Find("cusVou applIdCusVou 7"), r.lines.size());
}
