// backup N: backs up, lists and restores the generated company of the books
// benchmark with N vouchers (100,000 by default), printing each time, the
// archive's size and how steadily the progress bar moved (its steps and the
// longest pause between two of them).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testdata/books_gen.h"
#include "core/host/host.h"
#include "core/store/recfile.h"
#include "exchange/bkup.h"
#include "exchange/restore_list.h"
#include "platform/sys/fs.h"

namespace {

using Clock = std::chrono::steady_clock;
double Secs(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Answers Yes to questions and records the progress bar's steps.
class BenchHost final : public core::Host {
 public:
  // Messages go to stderr, so the figures on stdout stay apart from them. The masked style gives
  // the button set: a box with only OK gets OK, and every other set gets Yes, whatever its buttons
  // are.
  int Message(int id, const std::string& text, unsigned style) override {
    std::fprintf(stderr, "message %d: %s\n", id, text.c_str());
    return (style & core::kMbButtonMask) == core::kMbOk ? core::kIdOk : core::kIdYes;
  }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override {
    std::fprintf(stderr, "fatal: %s\n", text.c_str());
    std::exit(1);
  }
  // Restarts the pause clock but keeps the step count and the longest pause, so time spent before
  // a bar opens is not counted as a pause, and several bars in one operation add up.
  void ProgressPush(const std::string&) override { last = Clock::now(); }
  // The arguments are ignored; only the moment of the call matters. Steps at 0.1, 0.5 and 0.6 s
  // after the push give gaps of 0.1, 0.4 and 0.1 s, so the longest is 0.4 s. Time after the last
  // step is not measured.
  void ProgressStep(int, int) override {
    const double gap = Secs(last);
    if (gap > longest) longest = gap;
    last = Clock::now();
    ++steps;
  }
  // Needed before each measured operation, or the restore would report the backup's steps as well.
  void Reset() {
    steps = 0;
    longest = 0;
    last = Clock::now();
  }
  int steps = 0;
  double longest = 0;
  Clock::time_point last = Clock::now();
};

// Stands in for the user's choices; drive and archive must be filled in before a restore asks for
// them.
class BenchUi final : public exchange::BkupUi {
 public:
  bool SelectDrive(bool, const std::string&, std::string& out) override {
    out = drive;
    return true;
  }
  bool SelectCompanies(const std::string&, core::ListboxServer&) override { return false; }
  // Succeeds only when the archive's information reads back with result 1.
  bool ChooseArchive(std::string& source, std::string& out, exchange::BkuInfo& info) override {
    out = archive;
    return exchange::ReadBkuInfo(plat::JoinPath(source, archive), info) == 1;
  }
  bool MayReplace(const std::string&, const std::string&) override { return true; }
  std::string drive, archive;
};

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  BenchHost host;
  core::SetHost(&host);
  // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
  char tmpl[] = "/tmp/backup-bench-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  const std::string data = root + "/data", drive = root + "/drive";
  plat::MakePath(data);
  // Despite its extension this is a folder; the archive is a file inside it.
  plat::MakePath(drive + "/KORVO901.BKU");
  core::Global().SetProgramPath(root);
  bookgen::Books books;
  if (!bookgen::MakeBooksWithVouchers(data, n, books)) {
    std::fprintf(stderr, "cannot create the company\n");
    return 1;
  }
  model::CVouList& store = model::VouList();
  // Read while the books are still open, for comparison by eye with the count after the restore.
  const int vouchers = store.VouCount();
  core::Company().Close(0);
  const std::string folder = books.folder, stem = exchange::CBkup::Stem(folder);
  int64_t bytes = 0;
  for (const std::string& f : plat::ListFolder(data + "/" + folder, "*")) bytes += plat::FileSize(data + "/" + folder + "/" + f);
  std::printf("company %s: %d vouchers, %.1f MB in its folder\n", folder.c_str(), vouchers, bytes / 1048576.0);

  exchange::CBkup& bkup = exchange::Bkup();
  BenchUi ui;
  ui.drive = drive;
  ui.archive = stem + ".bku";
  bkup.ui = &ui;

  host.Reset();
  auto t = Clock::now();
  const int backedUp = bkup.BackupComp(drive + "/KORVO901.BKU", data + "/" + folder, stem, folder, 1);
  std::printf("backup: %s in %.3f s, archive %.1f MB, %d progress steps, longest pause %.3f s\n",
              backedUp ? "done" : "FAILED", Secs(t), plat::FileSize(drive + "/KORVO901.BKU/" + ui.archive) / 1048576.0,
              host.steps, host.longest);

  t = Clock::now();
  exchange::RestoreList list;
  const int rows = list.Fill(drive + "/KORVO901.BKU");
  std::printf("list: %d archive(s) in %.4f s\n", rows, Secs(t));

  host.Reset();
  t = Clock::now();
  // Takes no arguments: the drive and archive come from ui. The company's folder is still in place
  // from before the backup.
  const int restored = bkup.Restore();
  std::printf("restore: %s in %.3f s, %d progress steps, longest pause %.3f s\n", restored ? "done" : "FAILED", Secs(t),
              host.steps, host.longest);

  const int opened = core::Company().Open(folder);
  std::printf("restored company: %s, %d vouchers\n", opened ? "opens" : "DOES NOT OPEN",
              opened ? model::VouList().VouCount() : 0);
  core::Company().Close(0);
  plat::RemoveTree(root);
  // The listing and the voucher counts do not affect the exit code.
  return backedUp && restored && opened ? 0 : 1;
}
