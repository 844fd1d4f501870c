// The database built-ins (dbConnect, dbExec) and the ODBC loop of statement
// kind 35, over CDbConn. A data source is reached by its name only; fetched
// texts arrive cut to their 256-byte buffer.
#include <cstdio>

#include "core/values/date.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/sys_builtins.h"

namespace script {
namespace {

// A fetched date as a packed date of the open company: the day/month/year
// text read as typed input is; -1 when the company cannot hold it.
int32_t CompanyDate(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
  core::PackedDate d = -1;
  return core::ParseDate(text, d, 0, 1) ? d : -1;
}

DbObject* DbOf(CScript& s, const CallArg& a) {
  if (auto* o = dynamic_cast<DbObject*>(a.object)) return o;
  return a.ref >= 0 ? dynamic_cast<DbObject*>(s.VarObject(a.ref)) : nullptr;
}

// One result column's target; copied into its variable after every fetch.
struct Column {
  int var = -1;
  int type = kTypeInt;
  std::string text;
  int32_t word = 0;
  double amount = 0;
};

}  // namespace

namespace {

// Both report through the connection's error flag; the result is false.
constexpr SystemBuiltins::Handler kDbHandlers[] = {
    {Builtin::dbConnect,
     [](SystemBuiltins&, CScript& s, CallArgs& a, CallResult&) {
       auto o = std::make_shared<DbObject>();
       o->db.toDate = CompanyDate;
       o->db.Open(a.a[1].text.value_or(""));
       if (a.a[0].ref >= 0) s.SetVarObject(a.a[0].ref, o);
     }},
    {Builtin::dbExec,
     [](SystemBuiltins&, CScript& s, CallArgs& a, CallResult&) {
       if (DbObject* o = DbOf(s, a.a[0]); o && o->db.Prepare(a.a[1].text.value_or(""))) o->db.Execute();
     }},
};

}  // namespace

std::span<const SystemBuiltins::Handler> DbHandlers() { return kDbHandlers; }

void ExecOdbcLoop(CScript& s, const int32_t* f, const RunArgs& args) {
  const int32_t first = f[0], count = f[1], conn = f[2], body = f[4];
  // The loop keeps its connection alive: a dbConnect or release of the
  // variable in the body gives the variable a new connection (or none) and
  // this one is let go when the loop ends.
  const std::shared_ptr<ScriptObject> held = s.VarObjectRef(conn);
  auto* o = dynamic_cast<DbObject*>(held.get());
  const std::optional<std::string> sql = s.GetString(f[3]);
  if (!o || !o->db.Prepare(sql.value_or(""))) return;
  const KsbFile& file = s.File();
  if (count < 0 || first < 0 || int64_t(first) + count > file.Count(kTabOperands)) return;
  std::vector<Column> cols(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Column& c = cols[size_t(i)];
    c.var = GetWord(file.Rec(kTabOperands, first + i), 0);
    c.type = s.VarType(c.var);
    switch (c.type) {
      case kTypeAmount: o->db.BindCol(i, plat::CDbConn::kDouble, &c.amount); break;
      case kTypeInt: o->db.BindCol(i, plat::CDbConn::kInteger, &c.word); break;
      case kTypeDate: o->db.BindCol(i, plat::CDbConn::kDate, &c.word); break;
      case kTypeString: o->db.BindCol(i, plat::CDbConn::kText, &c.text); break;
      default: c.var = -1; break;  // not a column target: left unbound
    }
  }
  if (!o->db.Execute()) return;
  while (s.Running() && o->db.Fetch()) {
    for (const Column& c : cols) {
      if (c.var < 0) continue;
      if (c.type == kTypeAmount) s.SetVarAmount(c.var, c.amount);
      else if (c.type == kTypeString) s.SetVarText(c.var, c.text);
      else s.SetVarWord(c.var, c.word);
    }
    s.Exec(body, args);
  }
}

}  // namespace script
