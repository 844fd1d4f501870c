// The built-ins of files, database connections, pickers, progress, messages
// and system services, and the ODBC loop (statement kind 35).
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "platform/odbc/dbconn.h"
#include "script/file_guard.h"
#include "script/builtin_index.h"
#include "script/seams.h"

namespace script {

// A file variable's handle (type 9): every operation seeks to the remembered
// position (reads) or the end (writes) first, so several handles on one file
// do not disturb each other. Only fileclose closes it.
class FileObject : public ScriptObject {
 public:
  ~FileObject() override;
  std::FILE* file = nullptr;
  int mode = 0;  // 0 written, 1 read
  long position = 0;
};

// A database connection variable (type 14).
class DbObject : public ScriptObject {
 public:
  plat::CDbConn db;
};

class SystemBuiltins : public BuiltinProvider {
 public:
  // Reads of a file line stop at this many characters.
  static constexpr int kMaxLine = 1999;
  // Sleep waits at most this long: a script must not freeze the program.
  static constexpr int kMaxSleepMs = 10000;

  // A row of the family; `self` holds the file guard.
  using Fn = void (*)(SystemBuiltins& self, CScript& s, CallArgs& a, CallResult& r);
  struct Handler {
    Builtin row;
    Fn run;
  };

  SystemBuiltins();  // writes only its calls' own argument slots
  bool Run(CScript& script, int row, CallArgs& args, CallResult& result) override;
  std::vector<int> Rows() const override { return index_.Rows(); }
  FileGuard& Guard() { return guard_; }

 private:
  HandlerIndex<Handler> index_;
  FileGuard guard_;
};

// The family's tables of files and of databases; the provider joins them
// with its own (pickers, progress, messages and system services).
std::span<const SystemBuiltins::Handler> FileHandlers();
std::span<const SystemBuiltins::Handler> DbHandlers();

// The program's provider of the family.
SystemBuiltins& SystemProvider();

// Whether script `s` may write (create, empty, remove, make a folder at)
// `path`: `guard` allows it, it reaches none of a company's own files (else
// refused with words naming it, 65180), it names no file with other names
// (65182) and, in a company closed to writing, it lies outside the
// company's folder (a write into it is refused with the closure's words,
// once per run). Any path to the folder counts: a second mount, a link
// (platform/sys/named_file.h). `contents`: the file's contents are to be
// written, so it must be a plain file too (65183); else it is removed or a
// folder is made.
bool MayWriteFile(CScript& s, const FileGuard& guard, const std::string& path, bool contents = true);

// The file name "<data root>/<folder>/autoimp/aNNNNN.imp" with the first
// number from 0 that names no file (99999 when all do); empty when `folder`
// is not a bare folder name.
std::string AutoImportFile(const std::string& folder);

// The kind of file SelectFile's argument asks for: the picker's filter and
// the extension a name typed without one gets. A bare extension ("xlsx",
// ".txt") lists the files that end in it ("Excel workbooks (*.xlsx)"); a
// pattern ("*.txt;*.csv") lists what it matches, as "Files (...)"; words
// with patterns in parentheses ("Price lists (*.xlsx)") are the script's
// own and kept. The extension is the first pattern's, when it is a plain
// "*.ext"; an empty argument lists every file.
struct PickFileType {
  std::string filter;
  std::string suffix;
};
PickFileType PickFileTypeOf(const std::string& argument);

// Statement kind 35: C a connection variable, D the statement text, A the
// first of B result variables, E the body.
void ExecOdbcLoop(CScript& s, const int32_t* f, const RunArgs& args);

}  // namespace script
