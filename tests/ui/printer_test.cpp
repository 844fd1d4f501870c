// Print jobs into PDF files: pages, paper and orientation; the PDF printer
// in the printer list, its file question, and files that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "platform/print/printer.h"
#include "platform/sys/write_gate.h"
#include "platform/ui/harness.h"
#include "platform/ui/sys.h"
#include "platform/ui/sys_qt.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::ModalScript;

// The system's printers as a test sets them, for one scope.
class StandInPrinters {
 public:
  StandInPrinters(std::vector<std::string> names, std::string defaultName) {
    print::SetSystemPrintersForTest(print::SystemPrinters{std::move(names), std::move(defaultName)});
  }
  ~StandInPrinters() { print::SetSystemPrintersForTest(std::nullopt); }
};

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What `pdfinfo` says on the line that starts with `key` ("Pages:").
std::string PdfInfo(const std::string& pdf, const std::string& key) {
  std::string out;
  if (testing_support::RunTool({"pdfinfo", pdf}, out) != 0) return "pdfinfo failed: " + out;
  const size_t at = out.find("\n" + key);
  if (at == std::string::npos) return "";
  const size_t from = out.find_first_not_of(' ', at + 1 + key.size());
  return out.substr(from, out.find('\n', from) - from);
}

// One page with a line of text through a job that has begun.
void DrawPage(print::PrintJob& job, const std::string& text) {
  job.Page().SelectFont(ui::Font("Liberation Sans", -job.Dpi() / 6));
  job.Page().TextOut(0, 0, text);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PrintJobTest, PagesGoIntoAPdfFile) {
  testing_support::TempDir dir;
  print::PageSetup setup;
  print::PrintJob job(setup, dir / "report.pdf");
  ASSERT_TRUE(job.Begin("Trial Balance"));
  ui::Size page = job.PageSize();
  EXPECT_GT(page.cy, page.cx);  // portrait A4
  EXPECT_GT(job.Dpi(), 0);
  job.Page().SelectFont(ui::Font("Liberation Sans", -job.Dpi() / 6));
  job.Page().TextOut(0, 0, "Trial Balance");
  ASSERT_TRUE(job.NewPage());
  job.Page().TextOut(0, 0, "Page 2");
  ASSERT_TRUE(job.End());
  std::string pdf = testing_support::ReadFileBytes(dir / "report.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page\r") + Count(pdf, "/Type /Page "), 2);
}

TEST(PrintJobTest, LandscapeSwapsThePageAndCustomPaperTakesItsSize) {
  testing_support::TempDir dir;
  print::PageSetup setup;
  setup.landscape = true;
  print::PrintJob wide(setup, dir / "wide.pdf");
  ASSERT_TRUE(wide.Begin("wide"));
  EXPECT_GT(wide.PageSize().cx, wide.PageSize().cy);
  wide.End();

  setup.landscape = false;
  setup.paper = print::kPaperCustom;
  setup.widthTenthsMm = 2032;   // 80 columns at 10 per inch
  setup.heightTenthsMm = 2794;  // 66 lines at 6 per inch
  print::PrintJob custom(setup, dir / "custom.pdf");
  ASSERT_TRUE(custom.Begin("custom"));
  ui::Size page = custom.PageSize();
  double ratio = double(page.cx) / page.cy;
  EXPECT_NEAR(ratio, 2032.0 / 2794.0, 0.03);
  custom.End();
}

struct ListCase {
  const char* what;
  std::vector<std::string> system;
  std::string systemDefault;
  std::vector<std::string> listed;
  std::string defaultPrinter;
};

TEST(PrinterListTest, SaveAsPdfFollowsTheSystemsPrintersAndIsTheDefaultWhenTheSystemHasNone) {
  const ListCase cases[] = {
      {"no printer", {}, "", {"Save as PDF"}, "Save as PDF"},
      {"two printers", {"Office Laser", "Label"}, "Label", {"Office Laser", "Label", "Save as PDF"}, "Label"},
      {"printers but no default", {"Office Laser"}, "", {"Office Laser", "Save as PDF"}, "Save as PDF"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    StandInPrinters printers(c.system, c.systemDefault);
    EXPECT_EQ(print::PrinterNames(), c.listed);
    EXPECT_EQ(print::DefaultPrinter(), c.defaultPrinter);
    EXPECT_TRUE(print::PrinterExists("Save as PDF"));
    EXPECT_FALSE(print::PrinterExists("Save as pdf")) << "names compare exactly";
    print::PageSetup setup;
    EXPECT_EQ(print::SetPrinterPaper("Save as PDF", &setup, true, print::kPaperLetter, 0, 0), 1);
  }
}

TEST(PdfPrinterTest, AJobOnTheSaveAsPdfPrinterAsksForTheFileAndKeepsThePageSetup) {
  StandInPrinters none({}, "");
  testing_support::TempDir dir;
  ModalScript script;
  print::PageSetup setup;  // the default printer: Save as PDF
  setup.landscape = true;
  setup.paper = print::kPaperLetter;
  print::PrintJob job(setup);
  EXPECT_EQ(job.Kind(), print::PrintJob::Target::kPdf);
  script.ExpectPicker("save", dir / "ledger");  // typed without ".pdf"
  ASSERT_TRUE(job.Begin("KORVO - Report", "Ledger: Anand/Bharat"));
  DrawPage(job, "Anand Stores 1,053.15");
  ASSERT_TRUE(job.NewPage());
  DrawPage(job, "Bharat Mart 209.79");
  ASSERT_TRUE(job.End());
  ASSERT_EQ(script.PickerCaptions(), std::vector<std::string>{"Save as PDF"});
  const std::string proposed = script.PickerProposals().at(0);
  EXPECT_EQ(std::filesystem::path(proposed).filename(), "Ledger_ Anand_Bharat.pdf");
  EXPECT_TRUE(std::filesystem::path(proposed).is_absolute()) << proposed;
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"ledger.pdf"}) << "the name gets its .pdf, no temporary is left";
  EXPECT_EQ(PdfInfo(dir / "ledger.pdf", "Pages:"), "2");
  EXPECT_EQ(PdfInfo(dir / "ledger.pdf", "Page size:"), "792 x 612 pts (letter)") << "landscape letter";
  std::string text;
  ASSERT_EQ(testing_support::RunTool({"pdftotext", dir / "ledger.pdf", "-"}, text), 0);
  EXPECT_NE(text.find("Anand Stores 1,053.15"), std::string::npos) << text;
  EXPECT_NE(text.find("Bharat Mart 209.79"), std::string::npos) << text;
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(script.Failures().empty());
}

TEST(PdfPrinterTest, CancelOnTheFileQuestionPrintsNothing) {
  StandInPrinters printers({"Office Laser"}, "Office Laser");
  testing_support::TempDir dir;
  ModalScript script;
  print::PageSetup setup;
  setup.printer = "Save as PDF";
  print::PrintJob job(setup);
  script.ExpectPicker("save", dir / "never.pdf", false);
  EXPECT_FALSE(job.Begin("KORVO - Report", "Trial Balance"));
  EXPECT_TRUE(job.Cancelled());
  EXPECT_TRUE(job.FailedFile().empty());
  EXPECT_FALSE(job.End());
  EXPECT_TRUE(Entries(dir.path()).empty());
  EXPECT_EQ(std::filesystem::path(script.PickerProposals().at(0)).filename(), "Trial Balance.pdf");
  EXPECT_TRUE(script.Failures().empty());
}

struct RefusalCase {
  const char* what;
  const char* file;    // under the test's folder
  bool atBegin;        // refused before anything is drawn
  int limitBytes;      // a full disk: writes past this many bytes fail (0: none)
};

TEST(PdfPrinterTest, APdfThatCannotBeWrittenIsRefusedNamingTheFileAndLeavesNoPartialFile) {
  const RefusalCase cases[] = {
      {"a missing folder", "missing/report.pdf", true, 0},
      {"a folder that is a file", "plain/report.pdf", true, 0},
      {"a full disk", "report.pdf", false, 600},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    testing_support::WriteFileBytes(dir / "plain", "not a folder");
    // A file of the name already there keeps its bytes when the new one fails.
    testing_support::WriteFileBytes(dir / "report.pdf", "the earlier report");
    const std::vector<std::string> before = Entries(dir.path());
    const std::string path = dir / c.file;
    print::PageSetup setup;
    print::PrintJob job(setup, path);
    bool ended = false;
    if (job.Begin("KORVO - Report", "Trial Balance")) {
      EXPECT_FALSE(c.atBegin);
      for (int page = 0; page < 3; ++page) {
        job.NewPage();
        DrawPage(job, "Page " + std::to_string(page + 1) + " of figures");
      }
      testing_support::FileSizeLimit disk(rlim_t(c.limitBytes));
      ended = job.End();
    } else {
      EXPECT_TRUE(c.atBegin);
    }
    EXPECT_FALSE(ended);
    EXPECT_FALSE(job.Cancelled());
    EXPECT_EQ(job.FailedFile(), path);
    EXPECT_FALSE(job.FailureReason().empty());
    EXPECT_EQ(Entries(dir.path()), before) << "no partial or temporary file";
    EXPECT_EQ(testing_support::ReadFileBytes(dir / "report.pdf"), "the earlier report");
  }
}

// The desktop's save dialog itself, answered as a person answers it: each
// step acts on the dialog open when it runs, in order, once that dialog is
// the one it answers (false: not yet, asked again at the next tick).
// Nothing answerable for 10 s ends the open dialog, so that the test fails
// instead of waiting.
class SaveDialogAnswers {
 public:
  using Step = std::function<bool(QWidget&)>;
  explicit SaveDialogAnswers(std::vector<Step> steps) : steps_(std::move(steps)), previous_(ui::SetPickerHookInternal(nullptr)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* open = QApplication::activeModalWidget();
      if (!open || open == last_) return;
      if (next_ < steps_.size() && steps_[next_](*open)) {
        last_ = open;
        ++next_;
        waiting_.restart();
      } else if (waiting_.hasExpired(10000)) {
        if (auto* dialog = qobject_cast<QDialog*>(open)) dialog->reject();
        waiting_.restart();
      }
    });
    waiting_.start();
    timer_.start();
  }
  ~SaveDialogAnswers() { ui::SetPickerHookInternal(std::move(previous_)); }
  size_t Done() const { return next_; }

 private:
  std::vector<Step> steps_;
  ui::PickerHook previous_;
  QTimer timer_;
  QElapsedTimer waiting_;
  size_t next_ = 0;
  QWidget* last_ = nullptr;
};

// `name` typed into the file name field of a save dialog, then Save; false
// while the open dialog is no save dialog. The toolkit activates a shown
// window some time later, and a field with the focus ignores selectFile;
// so the field's text is set as typing leaves it, with no file picked in
// the list (a picked file would win over the typed name), whether or not
// the field has the focus yet.
bool TypeNameAndSave(QWidget& w, const QString& name) {
  auto* dialog = qobject_cast<QFileDialog*>(&w);
  auto* field = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
  auto* files = dialog ? dialog->findChild<QAbstractItemView*>("listView") : nullptr;
  if (!field || !files || !dialog->isVisible()) return false;
  files->clearSelection();
  field->setText(name);
  QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  return true;
}

TEST(PdfPrinterTest, ANameTypedWithoutPdfIsAskedAboutBeforeItReplacesAFileAndKeepsItsOwnLetters) {
  testing_support::TempDir dir;
  const std::string earlier = dir / "रिपोर्ट.pdf";
  testing_support::WriteFileBytes(earlier, "the earlier report");
  std::string question;
  SaveDialogAnswers answers({
      // the name typed without its extension, then Save
      [](QWidget& w) { return TypeNameAndSave(w, QString::fromUtf8("रिपोर्ट")); },
      [&question](QWidget& w) {  // "replace it?": No
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box || !box->isVisible()) return false;
        question = box->text().toStdString();
        box->button(QMessageBox::No)->click();
        return true;
      },
      // back in the dialog: another name
      [](QWidget& w) { return TypeNameAndSave(w, QString::fromUtf8("रिपोर्ट नया")); },
  });
  std::string path = dir / "Trial Balance.pdf";
  ASSERT_TRUE(ui::PickSaveFileName("Save as PDF", "PDF files (*.pdf)", "pdf", path));
  EXPECT_EQ(answers.Done(), 3u);
  EXPECT_NE(question.find("रिपोर्ट.pdf"), std::string::npos) << question;
  EXPECT_EQ(path, dir / "रिपोर्ट नया.pdf") << "the name as typed, with its extension";
  EXPECT_EQ(testing_support::ReadFileBytes(earlier), "the earlier report");
}

TEST(PdfPrinterTest, AFileNameOutsideTheCodePageIsWrittenUnderThatName) {
  StandInPrinters none({}, "");
  testing_support::TempDir dir;
  ModalScript script;
  print::PrintJob job(print::PageSetup{});
  const std::string path = dir / "बही खाता.pdf";
  script.ExpectPicker("save", path);
  ASSERT_TRUE(job.Begin("KORVO - Report", "Trial Balance"));
  DrawPage(job, "Anand Stores 1,053.15");
  ASSERT_TRUE(job.End());
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"बही खाता.pdf"});
  EXPECT_EQ(PdfInfo(path, "Pages:"), "1");
  EXPECT_TRUE(script.Failures().empty());
}

TEST(PdfPrinterTest, AFolderWithoutRightsIsRefusedAtBegin) {
  if (geteuid() == 0) GTEST_SKIP() << "the super-user writes into any folder";
  testing_support::TempDir dir;
  const std::string locked = dir / "locked";
  ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
  print::PrintJob job(print::PageSetup{}, locked + "/report.pdf");
  EXPECT_FALSE(job.Begin("KORVO - Report"));
  EXPECT_EQ(job.FailedFile(), locked + "/report.pdf");
  EXPECT_EQ(job.FailureReason(), std::strerror(EACCES));
  EXPECT_TRUE(Entries(locked).empty());
  chmod(locked.c_str(), 0755);
}

// A PDF named in a folder closed to writing (a company the person can only
// read), directly or through a link to it: its folder's probe was made
// there and the file written at End (the closed folder's list is for the
// program's own files), or a refusal told as an unknown error. It is
// refused at Begin, before anything is tried there, with the refusal's
// code.
TEST(PdfPrinterTest, APdfNamedInAFolderClosedToWritingWasWrittenThere) {
  testing_support::TempDir dir;
  const std::string closed = dir / "co";
  ASSERT_EQ(mkdir(closed.c_str(), 0755), 0);
  std::filesystem::create_symlink(closed, dir / "link");
  plat::CloseToWriting(closed, [](const std::string&) { return true; });
  for (const std::string& path : {closed + "/report.pdf", dir / "link/report.pdf"}) {
    SCOPED_TRACE(path);
    print::PrintJob job(print::PageSetup{}, path);
    EXPECT_FALSE(job.Begin("KORVO - Report"));
    EXPECT_EQ(job.FailedFile(), path);
    EXPECT_EQ(job.FailureCode(), plat::kClosedToWriting);
    EXPECT_TRUE(Entries(closed).empty());
  }
  plat::OpenToWriting();
}

}  // namespace
