// The text-file built-ins: handles with a remembered position, and every
// path checked by the file guard. Every write goes through the file layer's
// calls for files a person names (platform/sys/named_file.h).
#include <cstring>

#include "core/company/global.h"
#include "core/host/named_file_words.h"
#include "model/lock_refusal.h"
#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/sys_builtins.h"

namespace script {
namespace {

// Runs the script calls that create, open, read, write and delete text files. A handler turns its
// arguments into a path or text, asks the guard where a file is to be touched by name, and then
// acts. An open file lives in a FileObject held by a script variable; Open puts it there, and the
// read and write handlers find it again through FileOf, so without a successful open they do
// nothing. Reads and writes share the handle's remembered position.
FileObject* FileOf(CScript& s, const CallArg& a) {
  return a.ref >= 0 ? dynamic_cast<FileObject*>(s.VarObject(a.ref)) : nullptr;
}

// Opens a new handle into the file variable; true when the file opened.
bool OpenInto(CScript& s, const CallArg& var, const std::string& path, int mode) {
  std::FILE* f = mode == 0 ? plat::OpenNamedToWrite(path, "w+") : std::fopen(path.c_str(), "r");
  if (!f) return false;
  auto h = std::make_shared<FileObject>();
  h->file = f;
  h->mode = mode;
  if (var.ref >= 0) s.SetVarObject(var.ref, h);
  return true;  // a handle with no variable to hold it closes at once
}

// Text goes to the end of the file whatever was read before, and the position moves there too, so
// a later ReadLine starts behind the text just written.
bool WriteText(FileObject* h, const std::string& text) {
  if (!h || !h->file) return false;
  std::fseek(h->file, 0, SEEK_END);
  // A short write or a refused flush (a full disk, a read handle) is false.
  const bool written = std::fwrite(text.data(), 1, text.size(), h->file) == text.size();
  // fwrite may only fill the buffer; flushing here makes a failing disk show in this call's result
  // and not at close.
  const bool flushed = std::fflush(h->file) == 0;
  std::clearerr(h->file);
  h->position = std::ftell(h->file);
  return written && flushed;
}

}  // namespace

// Runs when the last reference goes, which is how fileclose closes a file: it only empties the
// variable.
FileObject::~FileObject() {
  if (file) std::fclose(file);
}

// The guard is asked first, so a path outside its roots is refused without a message; the later
// refusals are the ones reported through the script.
bool MayWriteFile(CScript& s, const FileGuard& guard, const std::string& path, bool contents) {
  if (!guard.Allowed(path, FileGuard::kWrite)) return false;
  switch (const int why = contents ? plat::NamedWriteRefusal(path) : plat::NamedChangeRefusal(path)) {
    case 0:
      return true;
    case plat::kClosedToWriting:
      s.RefuseIfClosed();
      return false;
    default:
      s.TellRefusal(model::MasterRefusal{core::NamedFileRefusalMsg(why), {path}});
      return false;
  }
}

// Gives the first unused name and creates nothing: with a00000.imp and a00001.imp present it
// returns a00002.imp, and returns it again until that file exists.
std::string AutoImportFile(const std::string& folder) {
  if (!FileGuard::IsBareName(folder)) return std::string();
  const std::string dir = plat::JoinPath(core::Global().DataPath(), folder, "autoimp");
  char name[24];
  for (int i = 0; i <= 99999; ++i) {
    std::snprintf(name, sizeof name, "a%05d.imp", i);
    const std::string path = plat::JoinPath(dir, name);
    if (i == 99999 || !plat::FileExists(path)) return path;
  }
  return std::string();
}

namespace {

using B = Builtin;
using Self = SystemBuiltins&;
using Args = CallArgs&;
using Out = CallResult&;

// DeleteFile: 0 deleted, -1 not (refused paths and folders too).
void DeleteFile(Self self, CScript& s, Args a, Out r) {
  const std::string path = ArgPath(a.a[0]);
  const bool file = plat::FileExists(path) && !plat::IsFolder(path);
  // The file test stands first, so a missing file or a folder gives -1 without any refusal being
  // shown.
  r.word = file && MayWriteFile(s, self.Guard(), path, false) && plat::RemoveNamedFile(path) ? 0 : -1;
}

void CompanyFileName(Self, CScript&, Args a, Out r) {
  const std::string name = ArgText(a.a[0]);
  r.text = FileGuard::IsBareName(name) && !core::Global().CompanyPath().empty()
               ? plat::JoinPath(core::Global().CompanyPath(), name).substr(0, 255)
               : std::string();
}

// A folder that is already there needs no write.
void MakeDir(Self self, CScript& s, Args a, Out r) {
  const std::string path = ArgPath(a.a[0]);
  if (!self.Guard().Allowed(path, FileGuard::kWrite)) return;
  if (plat::IsFolder(path)) {
    r.word = 1;
    return;
  }
  r.word = MayWriteFile(s, self.Guard(), path, false) && plat::MakeNamedFolder(path) ? 1 : 0;
}

// The mode is both the kind of access asked of the guard and the number OpenInto receives. When
// opening fails, the variable keeps the object it held.
template <int mode>
void Open(Self self, CScript& s, Args a, Out r) {
  const std::string path = ArgPath(a.a[1]);
  const bool may = mode == 0 ? MayWriteFile(s, self.Guard(), path) : self.Guard().Allowed(path, FileGuard::kRead);
  r.word = may && OpenInto(s, a.a[0], path, mode) ? 1 : 0;
}

void ReadLine(Self, CScript& s, Args a, Out r) {
  FileObject* h = FileOf(s, a.a[0]);
  if (!h || !h->file) return;
  std::fseek(h->file, h->position, SEEK_SET);
  // A line longer than the buffer arrives in pieces, the next call going on where this one
  // stopped.
  char line[SystemBuiltins::kMaxLine + 1];
  if (std::fgets(line, sizeof line, h->file)) {
    SetRefText(s, a.a[1], std::string(line, std::strlen(line)));
    r.word = 1;
  } else {
    SetRefText(s, a.a[1], std::string());
  }
  h->position = std::ftell(h->file);
}

// clang-format off
constexpr SystemBuiltins::Handler kFileHandlers[] = {
    {B::DeleteFile, DeleteFile},
    {B::GetCompFname, CompanyFileName},
    {B::GetKORVODir, [](Self, CScript&, Args, Out r) { r.text = core::Global().ProgramPath().substr(0, 255); }},
    {B::MakeDir, MakeDir},
    {B::fileopenwrite, Open<0>},
    {B::fileOpenRead, Open<1>},
    {B::fileclose, [](Self, CScript& s, Args a, Out r) {
       // FileOf also proves that the argument refers to a variable, so the index is valid here.
       if (FileOf(s, a.a[0])) s.SetVarObject(a.a[0].ref, nullptr);
       r.word = 1;
     }},
    {B::fileReadString, ReadLine},
    {B::fileWriteString, [](Self, CScript& s, Args a, Out r) { r.word = WriteText(FileOf(s, a.a[0]), ArgText(a.a[1])) ? 1 : 0; }},
    {B::fileWriteStringLn, [](Self, CScript& s, Args a, Out r) { r.word = WriteText(FileOf(s, a.a[0]), ArgText(a.a[1]) + "\n") ? 1 : 0; }},
    {B::GetAutoImportFile, [](Self, CScript&, Args a, Out r) { r.text = AutoImportFile(ArgText(a.a[0])).substr(0, 255); }},
};
// clang-format on

}  // namespace

std::span<const SystemBuiltins::Handler> FileHandlers() { return kFileHandlers; }

}  // namespace script
