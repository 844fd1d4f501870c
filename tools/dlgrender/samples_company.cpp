// Samples of the company dialogs: opening screen, Select Company over a few
// sample companies, Edit Company, Data Path, Login, the users dialogs.
#include "tools/dlgrender/samples.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "platform/sys/fs.h"
#include "core/values/company_context.h"
#include "shell/creditsdlg.h"
#include "shell/datapathdlg.h"
#include "shell/fontdlg.h"
#include "shell/notesdlg.h"
#include "shell/optsheet.h"
#include "shell/userdlgs.h"
#include "shell/edcompdlg.h"
#include "shell/logindlg.h"
#include "shell/openscreen.h"
#include "shell/selcompdlg.h"
#include "shell/slideshowdlg.h"
#include "shell/tutorpagedlg.h"

namespace dlgrender {
namespace {

// A data folder under /tmp with three companies (one consolidated).
std::string SampleDataFolder() {
  // The path is kept between calls: the first call builds the folder and later ones return at
  // once. If mkdtemp fails, root stays empty and the caller gets an empty string.
  static std::string root;
  if (!root.empty()) return root;
  // This has to be a writable array, since mkdtemp overwrites the X characters with the name it
  // chose.
  static char dir[] = "/tmp/dlgrender-comp-XXXXXX";
  if (!mkdtemp(dir)) return root;
  root = dir;
  // The paths are set before the loop because ReadCompanyHeader and the file write below look for
  // each company under root.
  core::Global().SetProgramPath(root);
  core::Global().SetDataPath(root);
  // This applies to the whole process, so it comes before the first company is created and any
  // password hashing on the way runs at the lowest cost.
  core::SetPwHashCost(core::PwHashCost::kMinimum);
  struct Co {
    const char* name;
    int start, months, lastMonth, lastDay, consol;
  } cos[] = {{"Shree Ganesh Enterprises", 2023, 36, 29, 17, 0},
             {"Lotus Traders", 2025, 12, 8, 3, 0},
             {"Group Consolidation", 2024, 24, 0, 1, 1}};
  // Each company is created, closed, read back from disk, changed in two fields and written out
  // again. A company that fails at any step is skipped and the others still go ahead.
  for (const Co& co : cos) {
    core::CompHdr h;
    core::InitCompHdr(h, co.start, 5);
    h.name = co.name;
    h.isConsol = co.consol;
    // User 0 gets the administrator rights before Create, so they are already in the header that
    // Create receives.
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    if (!core::Company().Create(h)) continue;
    core::Company().Close(0);
    // The years of books and the last voucher date of a company in use.
    core::CompHdr used;
    // The header is read from disk rather than taken from h, so the rewrite keeps whatever Create
    // and Close stored and changes only the count and the date.
    if (!shell::ReadCompanyHeader(root, h.folder, used)) continue;
    used.booksCount = co.months;
    // The month can run past 12: the first company passes 29 with 36 months of books. Keep
    // lastMonth below the months column when adding a row.
    used.lastVouDate = core::MakeDate(co.lastMonth, co.lastDay);
    // Encode fills a plain byte buffer, so the buffer must have the full kSize bytes. The stream
    // is opened without append and replaces the old header file as a whole, and being a temporary
    // it is closed at the end of the statement.
    std::vector<uint8_t> bytes(core::CompHdr::kSize);
    used.Encode(bytes.data());
    std::ofstream(plat::JoinPath(plat::JoinPath(root, h.folder), "company"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  core::Global().cnf.SetLastCompany("Lotus.cmp");
  return root;
}

// The stated return type turns the pointer to the derived dialog into one to ui::Dialog. The other
// samples with a written return type rely on the same conversion.
const Sample kDlg110{"", 110, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<shell::COpenScreen>();
}};

const Sample kDlg131{"", 131, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // Variant 1 points the data path at a newly made empty folder, so there is no company to list.
  // Other variants use the three sample companies.
  if (variant == 1) {
    static char empty[] = "/tmp/dlgrender-empty-XXXXXX";
    mkdtemp(empty);
    core::Global().SetDataPath(empty);
  } else {
    SampleDataFolder();
  }
  return std::make_unique<shell::CSelCompDlg>();
}};

const Sample kDlg130{"", 130, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // The header is static, so it outlives this function whatever the dialog keeps of it. Both
  // variants share it, and InitCompHdr resets it first so that the name and address of variant 1
  // don't turn up in a later blank one.
  static core::CompHdr hdr;
  core::InitCompHdr(hdr, 2025, 5);
  core::Global().SetDataPath("/home/office/korvo/data");
  if (variant == 1) {
    hdr.name = "Shree Ganesh Enterprises";
    hdr.addr1 = "12, Station Road";
    hdr.addr2 = "Near Bus Stand";
    hdr.addr3 = "Pune 411001";
    hdr.users[0].maskA = core::kRightAdmin;
    // The dialog's header also becomes the current company's, with user 0 logged in. That user was
    // given the administrator right just above, so the copy must come after it.
    core::Company().hdr = hdr;
    core::Company().curUser = 0;
    return std::make_unique<shell::CEdCompDlg>(hdr, false);
  }
  return std::make_unique<shell::CEdCompDlg>(hdr, true);
}};

const Sample kDlg311{"", 311, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  core::Global().SetProgramPath("/opt/korvo");
  core::ProgCnf& cnf = core::Global().cnf;
  cnf.SetDataFolder(1, "/home/office/accounts");
  cnf.SetDataFolder(2, "/srv/share/korvo-data");
  // The count includes index 0, which is left as it was, so the two folders set here make three.
  // The default, index 1, is the accounts folder.
  cnf.SetDataFolderCount(3);
  cnf.SetDefaultDataFolder(1);
  return std::make_unique<shell::CDataPathDlg>();
}};

const Sample kDlg284{"", 284, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  auto dlg = std::make_unique<shell::CLoginDlg>("Shree Ganesh Enterprises");
  // The fields are filled before the dialog is handed back, so they are in place by the time it is
  // initialised.
  dlg->users = {"Admin", "Meera", "Ravi"};
  dlg->preselect = 1;
  return dlg;
}};

// Users of a sample company, Meera logged in as administrator.
shell::CUsersDlg::Users& SampleUsers() {
  // The dialogs get a reference to this one array, so it has to outlive the call. The first five
  // entries are filled again on each call, which undoes a changed name, preset or discount limit.
  static shell::CUsersDlg::Users users{};
  const char* names[] = {"Admin", "Meera", "Ravi Kumar", "Counter 1", "Accounts"};
  int presets[] = {core::kPresetAdmin, core::kPresetAdmin, core::kPresetOperator, core::kPresetReadOnly,
                   core::kPresetCustom};
  for (int i = 0; i < 5; ++i) {
    users[size_t(i)].name = names[i];
    users[size_t(i)].inUse = 1;
    // The custom user gets the operator's rights as a starting point. The preset is stored after
    // ApplyPreset, so "Accounts" ends up marked custom although operator rights were applied to
    // it.
    core::ApplyPreset(users[size_t(i)], presets[i] == core::kPresetCustom ? core::kPresetOperator : presets[i]);
    users[size_t(i)].preset = presets[i];
    users[size_t(i)].maxDiscount = 10;
  }
  // The company header receives its own copy, so a later change to the returned array doesn't
  // reach it until the next call.
  core::Company().hdr.users = users;
  core::Company().curUser = 1;
  return users;
}

const Sample kDlg283{"", 283, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<shell::CUsersDlg>(SampleUsers());
}};

const Sample kDlg142{"", 142, [](int variant) -> std::unique_ptr<ui::Dialog> {
  shell::CUsersDlg::Users& users = SampleUsers();
  // Variant 1 passes a blank read-only user with index -1, as it has no place in the list yet.
  // Otherwise the dialog gets users[4], the custom user "Accounts", with its own index.
  if (variant == 1) {
    static core::UserRec fresh;
    fresh = core::UserRec{};
    core::ApplyPreset(fresh, core::kPresetReadOnly);
    return std::make_unique<shell::CEdUserDlg>(fresh, -1, users);
  }
  return std::make_unique<shell::CEdUserDlg>(users[4], 4, users);
}};

const Sample kDlg222{"", 222, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  // The number of decimals is set here because SampleUsers doesn't touch the company context.
  core::CompanyCtx().decimals = 2;
  return std::make_unique<shell::CUserPermDlg>(SampleUsers()[2]);
}};

const Sample kDlg285{"", 285, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<shell::CEditPassDlg>("Meera");
}};

// The options sheet over a sample company's header; each page also alone.
void SampleOptionsCompany() {
  // The users come first, so an administrator is logged in before the options are built.
  SampleUsers();
  core::CCompany& c = core::Company();
  c.hdr.isInv = 1;
  c.hdr.askDiscount = 1;
  c.hdr.qtyDigits = 3;
  c.hdr.digits = 2;
  // The flags are set by hand, as no company is opened here: the pages see one that is open and
  // writable. UpdateContext has to come last to pick up the header fields set above.
  c.isOpen = true;
  c.readOnly = false;
  c.UpdateContext();
}

const Sample kDlg9177{"", 9177, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  SampleOptionsCompany();
  return std::make_unique<shell::COptSheet>("Korvo Options");
}};

// The company is prepared before the page is constructed, so a page may read it in its
// constructor. The return type is already the base dialog, so the samples below need not state
// one.
template <typename Page>
std::unique_ptr<ui::Dialog> MakePage() {
  SampleOptionsCompany();
  return std::make_unique<Page>();
}
const Sample kDlg177{"", 177, [](int) { return MakePage<shell::CoptView>(); }};
const Sample kDlg179{"", 179, [](int) { return MakePage<shell::COptVouEdit>(); }};
const Sample kDlg181{"", 181, [](int) { return MakePage<shell::COptInv>(); }};
const Sample kDlg182{"", 182, [](int) { return MakePage<shell::COptOther>(); }};
const Sample kDlg240{"", 240, [](int) { return MakePage<shell::COptSkin>(); }};

const Sample kDlg233{"", 233, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // Both variables are static because the dialog is given the text and the address of show, which
  // must stay valid after the return. The text is assigned anew on each path, so variants don't
  // mix.
  static std::string text;
  static int32_t show = 1;
  if (variant == 7) {
    text = "Accounts checked: 212\nVouchers checked: 4,318\nVoucher 1,207: the party account was missing; "
           "posted to Suspense A/c.\nRebuild finished with 1 problem.";
    return std::make_unique<shell::CNotesDlg>(text, false, nullptr, shell::CNotesDlg::kRebuildLog);
  }
  text = "Stock audit on the 15th of every month.\nGST returns are filed by Meera; ask her before editing "
         "purchase vouchers of last quarter.\n\nBank: Current account 0042-118 at Station Road branch.";
  return std::make_unique<shell::CNotesDlg>(text, variant == 1, &show, shell::CNotesDlg::kCompanyNote);
}};

const Sample kDlg264{"", 264, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // The dialog gets the address of this font, so it must outlive the function. The fields set here
  // are reset on each call, which drops changes made to them in an earlier dialog.
  static vouprint::PrnFont font;
  font.face = "Liberation Serif";
  font.size = 16;
  font.flags = vouprint::PrnFont::kBold | vouprint::PrnFont::kAlignCenter | vouprint::PrnFont::kLineBottom;
  font.bgColor = 0xE0F0FF;
  font.foreColor = 0x800000;
  return std::make_unique<shell::CFontDlg>(&font, variant == 1 ? 0 : 1);
}};

// The credits some way into their roll.
struct RolledCredits : shell::CCreditsDlg {
  // The base class sets up the roll first, then 420 ticks are run by hand at once, so the picture
  // needs no waiting for a timer.
  bool OnInitDialog() override {
    shell::CCreditsDlg::OnInitDialog();
    for (int i = 0; i < 420; ++i) Tick();
    return true;
  }
};
const Sample kDlg213{"", 213, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<RolledCredits>();
}};

const Sample kDlg330{"", 330, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // The page is shared by both variants, so the three fields are assigned on each call.
  static shell::TutorPage page;
  page.placement = variant == 1 ? "." : "P";
  page.title = variant == 1 ? "Continue..." : "Creating an Account";
  page.text = variant == 1 ? "" :
      "Press {b}Alt+A{} to open the list of accounts, then {b}Insert{} to add one.\n\n"
      "Type the name, choose its group and press {b}Ctrl+Enter{} to save it.";
  return std::make_unique<shell::CTutorPageDlg>(page);
}};

// A drive with a table of contents and one show of two slides; variant 1
// shows the first slide.
struct ShownSlides : shell::CSlideShowDlg {
  using shell::CSlideShowDlg::CSlideShowDlg;
  // The constructors are inherited and don't take the variant, so it is set after construction and
  // before OnInitDialog reads it.
  int variant = 0;
  bool OnInitDialog() override {
    shell::CSlideShowDlg::OnInitDialog();
    // The command is sent after the base class has initialised the dialog, since it acts on what
    // that step loaded.
    if (variant == 1) SendCommand(1755);
    return true;
  }
};
const Sample kDlg347{"", 347, [](int variant) -> std::unique_ptr<ui::Dialog> {
  static char dir[] = "/tmp/dlgrender-show-XXXXXX";
  if (!mkdtemp(dir)) return nullptr;
  std::string show = plat::JoinPath(plat::JoinPath(dir, "kvsshow"), "acc");
  // This makes the show's folder and its parent, which toc.txt below needs. Both text files are
  // written through temporaries and so are closed before the dialog is built.
  plat::MakePath(show);
  std::ofstream(plat::JoinPath(plat::JoinPath(dir, "kvsshow"), "toc.txt"))
      << "Creating Accounts|acc\nEntering Vouchers|vou\nBalance Sheet and Reports|rep\n";
  std::ofstream(plat::JoinPath(show, "sshow.txt"))
      << "sl The Accounts List\nst Press Alt+A to open the list of accounts.\nbm accounts\n"
         "re 40 60 300 120 thk red fl\nar 360 120 l blu\ntx c blu x The list of accounts\nsl end\n";
  ui::Bitmap pic = ui::Bitmap::Create(650, 475, 0xF0E8E0);
  {
    // The inner block ends the drawing context before the bitmap is saved.
    ui::DC dc(pic);
    // The white box matches the "re 40 60 300 120" line of the script: 40 + 300 = 340 and 60 + 120
    // = 180. Change both together, or the frame no longer fits the picture.
    dc.FillSolid({40, 60, 340, 180}, 0xFFFFFF);
    dc.SelectFont(ui::Font("Liberation Sans", -14));
    dc.TextOut(50, 70, "Cash");
    dc.TextOut(50, 95, "Profit and Loss Account");
    dc.TextOut(50, 120, "Sales Account");
  }
  // The file name must match the "bm accounts" line of the script.
  pic.SaveBmp(plat::JoinPath(show, "accounts.bmp"));
  auto dlg = std::make_unique<ShownSlides>(dir);
  dlg->variant = variant;
  return dlg;
}};

}  // namespace
}  // namespace dlgrender
