// Letters to parties: ids and the default text, unique names in any case,
// line ends, the name list, and the exclusive open against another process.
#include <gtest/gtest.h>

#include <string>

#include "model/notes/ltr.h"
#include "platform/sys/codec.h"
#include "tests/model/notes_fixture.h"

namespace notes_test {
namespace {

using model::Ltr;
using model::LtrRec;

// Each test starts with an empty letter list, created and opened in the fresh company folder. The
// list is one process-wide object, so tests reach it through Ltr() and its dialog seam.
class LtrTest : public NotesTest {
 protected:
  // The base comes first because it sets the company folder in which the list is made.
  void SetUp() override {
    NotesTest::SetUp();
    ASSERT_EQ(Ltr().Create(), 1);
    ASSERT_EQ(Ltr().Open(), 1);
  }
  // The dialog is dropped because it may refer to locals of a finished test, and the list is
  // closed before the base resets the paths.
  void TearDown() override {
    Ltr().editDialog = nullptr;
    Ltr().Close();
    NotesTest::TearDown();
  }
  // Adds a letter named `name` with the dialog seam; the text it was offered.
  std::string AddNamed(const std::string& name, const std::string& text = "") {
    std::string offered;
    // A new letter reaches the dialog with id -1, already in use and without a name. The offered
    // text is copied before the caller's text replaces it.
    Ltr().editDialog = [&](LtrRec& r, int id) {
      EXPECT_EQ(id, -1);
      EXPECT_EQ(r.inUse, 1);
      EXPECT_EQ(r.name, "");
      offered = r.text;
      r.name = name;
      if (!text.empty()) r.text = text;
      return true;
    };
    EXPECT_EQ(Ltr().AddLetter(), 1);
    return offered;
  }
};

// Ids count from 0, so A to D get 0 to 3, and the text shows the id padded to three digits.
TEST_F(LtrTest, AFourthLetterGetsId3AndItsTextSays003) {
  AddNamed("A");
  AddNamed("B");
  AddNamed("C");
  std::string text = AddNamed("D");
  EXPECT_EQ(Ltr().Count(), 4);
  EXPECT_EQ(text,
            "Date : {today}\n\n\nTo\n\n{pName}\n{pAddr1} {pAddr2}\n{pAddr3} {pAddr4}\n\nDear Sirs\n\n"
            "This is to inform you that we are sending this letter number 003 to you\n\nThanking You");
  LtrRec r;
  ASSERT_EQ(Ltr().Get(3, r), 1);
  EXPECT_EQ(r.name, "D");
  EXPECT_EQ(r.text, text);
}

// Deleting only clears inUse. The name check passes over such a letter, and the next one added
// takes its id: the offered text says 000, not 002.
TEST_F(LtrTest, ADeletedLettersIdAndNameAreReused) {
  AddNamed("Reminder");
  AddNamed("Thanks");
  ASSERT_EQ(Ltr().Delete(0), 1);
  LtrRec r;
  ASSERT_EQ(Ltr().Get(0, r), 1);
  EXPECT_EQ(r.inUse, 0);
  EXPECT_EQ(r.name, "Reminder") << "a deleted letter keeps its name and text";
  EXPECT_EQ(Ltr().CheckName(-1, "REMINDER"), 1);
  std::string text = AddNamed("reminder");
  EXPECT_NE(text.find("number 000 "), std::string::npos);
  EXPECT_EQ(Ltr().Count(), 2);
}

// The id given to CheckName is the letter being named, and its own name is no clash: "DUE notice"
// passes for letter 0, but "Due notice" is refused for letter 1. An id of -1 stands for a new
// letter.
TEST_F(LtrTest, NamesAreUniqueInAnyCase) {
  AddNamed("Due Notice");
  AddNamed("Other");
  struct Case {
    int id;
    const char* name;
    int ok;
    int message;
  } const cases[] = {
      {-1, "due notice", 0, 61207}, {-1, "DUE NOTICE", 0, 61207}, {1, "Due notice", 0, 61207},
      {0, "DUE notice", 1, 0},      {-1, "Due Notice 2", 1, 0},   {-1, "", 0, 57684},
  };
  for (const Case& c : cases) {
    if (c.message) host.ExpectMessage(c.message);
    EXPECT_EQ(Ltr().CheckName(c.id, c.name), c.ok) << c.name;
  }
  // Reads the last message seen, so the blank name has to stay the last case in the table.
  EXPECT_EQ(host.seen().back().text, "Name cannot be blank.");
  host.ExpectMessage(61207);
  Ltr().CheckName(-1, "OTHER");
  // The message quotes the name as typed, not the stored "Other".
  EXPECT_EQ(host.seen().back().text, "Letter 'OTHER' already present.");
}

TEST_F(LtrTest, NamesAlikeInTheirFirst50CharactersClash) {
  AddNamed(std::string(50, 'q'));
  host.ExpectMessage(61207);
  // The name asked for has 54 characters; without its tail it equals the stored one but for case.
  EXPECT_EQ(Ltr().CheckName(-1, std::string(50, 'Q') + "tail"), 0);
}

TEST_F(LtrTest, IdsOutOfRangeAreRefused) {
  AddNamed("Only");
  // Accepts whatever it is given, so a 0 from Edit comes from the id check and not from a
  // cancelled dialog. The dialog AddNamed leaves behind would not do, as it expects id -1.
  Ltr().editDialog = [](LtrRec&, int) { return true; };
  for (int id : {-1, 1, 99999}) {
    LtrRec r;
    EXPECT_EQ(Ltr().Get(id, r), 0) << id;
    EXPECT_EQ(Ltr().Edit(id), 0) << id;
    EXPECT_EQ(Ltr().Delete(id), 0) << id;
  }
  EXPECT_EQ(Ltr().Count(), 1);
  ASSERT_EQ(Ltr().Delete(0), 1);
  EXPECT_EQ(Ltr().Edit(0), 0) << "a deleted letter is not edited";
}

TEST_F(LtrTest, LineBreaksComeBackAsLineFeedsOnly) {
  // CR LF, a lone CR and a lone LF each count as one break, so "\n\r\n" comes back as two line
  // feeds, not three.
  AddNamed("L", "Line one\r\nLine two\rLine three\n\r\nEnd");
  LtrRec r;
  ASSERT_EQ(Ltr().Get(0, r), 1);
  EXPECT_EQ(r.text, "Line one\nLine two\nLine three\n\nEnd");
  Ltr().editDialog = [](LtrRec& rec, int id) {
    EXPECT_EQ(id, 0);
    rec.text += "\r\n";
    return true;
  };
  ASSERT_EQ(Ltr().Edit(0), 1);
  ASSERT_EQ(Ltr().Get(0, r), 1);
  EXPECT_EQ(r.text, "Line one\nLine two\nLine three\n\nEnd\n");
}

TEST_F(LtrTest, LongNamesAndTextsAreCutToTheirFields) {
  std::string text(5000, 'w');
  // A byte that is not valid UTF-8 on its own: it must come back unchanged and count as one of the
  // 4000.
  text[0] = '\xfc';
  AddNamed(std::string(60, 'N'), text);
  LtrRec r;
  ASSERT_EQ(Ltr().Get(0, r), 1);
  EXPECT_EQ(r.name, std::string(50, 'N'));
  EXPECT_EQ(r.text, text.substr(0, 4000));
  uint8_t b[LtrRec::kSize];
  r.Store(b);
  EXPECT_EQ(plat::GetI32(b, 52), 1);
  // The text begins at byte 56 of the stored row, so 4000 characters fill bytes 56 to 4055 and the
  // next one must be the closing zero.
  EXPECT_EQ(b[56 + 4000], 0);
}

// A position in the list is not an id: zeta, Alpha and mid get ids 0, 1 and 2, and with mid
// deleted the sorted list gives 1, then 0.
TEST_F(LtrTest, TheNameListHoldsLettersInUseSortedByName) {
  AddNamed("zeta");
  AddNamed("Alpha");
  AddNamed("mid");
  Ltr().Delete(2);
  auto list = Ltr().GetNameList();
  ASSERT_EQ(list->VisibleCount(), 2);
  EXPECT_EQ(list->NameAt(0), "Alpha");
  EXPECT_EQ(list->IdAt(0), 1);
  EXPECT_EQ(list->NameAt(1), "zeta");
  EXPECT_EQ(list->IdAt(1), 0);
  std::string name;
  EXPECT_EQ(Ltr().GetName(1, name), 1);
  EXPECT_EQ(name, "Alpha");
  EXPECT_EQ(Ltr().GetName(7, name), 0);
}

TEST_F(LtrTest, WhileAnotherProcessHoldsTheListOpenFailsAndTheFileStaysAsItWas) {
  AddNamed("Kept");
  // Closed before the other process starts, so that it can take the file and the bytes read next
  // are the settled content.
  Ltr().Close();
  std::string bytes = testing_support::ReadFileBytes(dir / "ltrlist");
  auto release = HoldInOtherProcess([] {
    // Static, so the list stays open after the lambda returns and until the child ends.
    static model::CLtr list;  // the other computer's Letters to Parties list
    return list.Open() == 1;
  });
  EXPECT_EQ(Ltr().Open(), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "ltrlist"), bytes);
  // Waits for the child to end, so the file is free before the next Open.
  release();
  ASSERT_EQ(Ltr().Open(), 1);
  LtrRec r;
  ASSERT_EQ(Ltr().Get(0, r), 1);
  EXPECT_EQ(r.name, "Kept");
}

TEST_F(LtrTest, ATornLastRecordKeepsTheWholeLetters) {
  AddNamed("One");
  AddNamed("Two");
  Ltr().Close();
  std::string bytes = testing_support::ReadFileBytes(dir / "ltrlist");
  // The 300 extra bytes are less than one row, as a write broken off would leave; Open drops them
  // and both letters stay.
  testing_support::WriteFileBytes(dir / "ltrlist", bytes + std::string(300, '\x01'));
  ASSERT_EQ(Ltr().Open(), 1);
  EXPECT_EQ(Ltr().TornCut(), 1);
  EXPECT_EQ(Ltr().Count(), 2);
  EXPECT_EQ(Ltr().GetNameList()->VisibleCount(), 2);
}

}  // namespace
}  // namespace notes_test
