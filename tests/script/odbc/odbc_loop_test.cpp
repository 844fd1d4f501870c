// dbConnect, dbExec and the odbc loop (statement kind 35) over a SQLite data
// source set up in test-local odbcinst.ini and odbc.ini.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/values/date.h"
#include "platform/sys/fs.h"
#include "script/script.h"
#include "script/sys_builtins.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ScriptedHost;
using testing_support::WriteFileBytes;

// This path is both checked for existence and written into odbcinst.ini, so the tests need the
// driver at exactly this place.
constexpr const char* kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// The commands take no arguments: a test fills source or sql first and then runs the command. Each
// looping command sets rows to 0 before its loop, so a loop that makes no pass leaves 0 and not
// the count of an earlier query.
constexpr const char* kSource = R"(
var database db;
var string source, sql, name;
var integer qty, rows;
var amount rate;
var date since;
command connect { dbConnect(db, source); }
command exec { dbExec(db, sql); }
command query { rows = 0; odbc db, sql into (name, qty, rate, since) { rows++; } }
command reconnect { rows = 0; odbc db, sql into (name, qty, rate, since) { rows++; dbConnect(db, source); } }
command release { rows = 0; odbc db, sql into (name, qty, rate, since) { rows++; release db; } }
)";

class OdbcLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test goes on with s still null.
    ASSERT_TRUE(plat::FileExists(kDriver)) << "libsqliteodbc is not installed";
    // The section name must match the Driver entry of odbc.ini below, which refers to the driver
    // by this name. The section [books] there is in turn the name the tests give as source.
    WriteFileBytes(fx.dir / "odbcinst.ini", std::string("[SQLite3]\nDriver=") + kDriver + "\n");
    WriteFileBytes(fx.dir / "odbc.ini", "[books]\nDriver=SQLite3\nDatabase=" + (fx.dir / "books.db") + "\n");
    // unixODBC looks for the driver list in the directory ODBCSYSINI under the file name
    // ODBCINSTINI, while ODBCINI is a full path. The last argument 1 overwrites what an earlier
    // test set in the same process.
    setenv("ODBCSYSINI", fx.dir.path().c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (fx.dir / "odbc.ini").c_str(), 1);
    SetBuiltinProvider(BuiltinFamily::kSystem, &SystemProvider());
    s = fx.Load(kSource);
  }
  void TearDown() override { SetBuiltinProvider(BuiltinFamily::kSystem, nullptr); }
  void Set(const char* var, const std::string& text) { s->SetVarText(s->FindVar(var), text); }
  void Exec(const std::string& sql) {
    Set("sql", sql);
    s->RunCommand("exec");
  }
  // Returns the number of passes the loop made. The fetched variables keep the values of the last
  // row, which the tests read afterwards.
  int Query(const std::string& sql) {
    Set("sql", sql);
    s->RunCommand("query");
    return s->VarWord(s->FindVar("rows"));
  }
  std::string Name() { return s->VarText(s->FindVar("name")).value_or("<none>"); }
  int32_t Word(const char* var) { return s->VarWord(s->FindVar(var)); }

  ScriptFixture fx;
  ScriptedHost host;
  std::unique_ptr<CScript> s;
};

TEST_F(OdbcLoopTest, FetchesEachColumnIntoItsVariableAndCutsLongTexts) {
  Set("source", "books");
  s->RunCommand("connect");
  Exec("CREATE TABLE party (name TEXT, qty INTEGER, rate DOUBLE, since DATE)");
  Exec("INSERT INTO party VALUES ('Lotus Traders', 42, 12.5, '2025-06-01')");
  Exec("INSERT INTO party VALUES ('" + std::string(300, 'x') + "', -7, 0.25, '2025-12-31')");

  // The WHERE clause leaves one row, so the values checked below can only be that row's.
  ASSERT_EQ(Query("SELECT name, qty, rate, since FROM party WHERE qty = 42"), 1);
  EXPECT_EQ(Name(), "Lotus Traders");
  EXPECT_EQ(Word("qty"), 42);
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("rate")), 12.5);
  // Books from January 2025: June is month index 5.
  EXPECT_EQ(Word("since"), core::MakeDate(5, 1));

  ASSERT_EQ(Query("SELECT name, qty, rate, since FROM party WHERE qty < 0"), 1);
  EXPECT_EQ(Name(), std::string(255, 'x')) << "a 300-character text arrives cut to its buffer";
  EXPECT_EQ(Word("qty"), -7);
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("rate")), 0.25);
  EXPECT_EQ(Word("since"), core::MakeDate(11, 31));

  EXPECT_EQ(Query("SELECT name, qty, rate, since FROM party ORDER BY rowid"), 2);
}

// A NULL or unreadable date must arrive as the bad date -1, not as packed
// date 0 (the first day of the books), which a script would take as real.
TEST_F(OdbcLoopTest, NullOrUnreadableDateFetchedAsTheBadDate) {
  Set("source", "books");
  s->RunCommand("connect");
  Exec("CREATE TABLE d (since DATE)");
  // A missing value, a text that is no date, a day that February lacks, and a real calendar day
  // that is still expected as the bad date.
  for (const char* value : {"NULL", "'not a date'", "'2025-02-30'", "'1850-01-01'"}) {
    Exec("DELETE FROM d");
    Exec(std::string("INSERT INTO d VALUES (") + value + ")");
    // The previous round left -1 here. Starting from 77 proves that this round's fetch wrote the
    // -1.
    s->SetVarWord(s->FindVar("since"), 77);
    ASSERT_EQ(Query("SELECT 'n', 1, 1.0, since FROM d"), 1) << value;
    EXPECT_EQ(Word("since"), -1) << value;
  }
}

// Reconnecting or releasing the connection inside its own loop's body once
// freed the connection the loop was fetching from.
TEST_F(OdbcLoopTest, ConnectionReplacedInsideItsOwnLoopKeepsFetching) {
  // Both rounds use the same database, so the table from the first is still there in the second.
  // Without the DELETE the second round would count 6 rows.
  for (const char* cmd : {"reconnect", "release"}) {
    Set("source", "books");
    s->RunCommand("connect");
    Exec("CREATE TABLE IF NOT EXISTS three (n INTEGER)");
    Exec("DELETE FROM three");
    Exec("INSERT INTO three VALUES (1), (2), (3)");
    Set("sql", "SELECT 'n', n, 1.0, '2025-06-01' FROM three ORDER BY n");
    s->RunCommand(cmd);
    EXPECT_EQ(Word("rows"), 3) << cmd;
    // Three passes alone could be one row fetched again and again; with ORDER BY n, a final 3
    // shows that the last row arrived.
    EXPECT_EQ(Word("qty"), 3) << cmd;
  }
}

// The sources are an unknown name, a name followed by a further connection attribute, and a
// key=value pair in place of a bare name. The SELECT reads no table, so it would give one row on
// any open connection, and 0 means that none was opened.
TEST_F(OdbcLoopTest, AnUnknownOrUnsafeSourceRunsNoPass) {
  for (const char* source : {"nosuch", "x;DRIVER=/evil/lib.so", "DSN=books"}) {
    Set("source", source);
    s->RunCommand("connect");
    EXPECT_EQ(Query("SELECT 1, 2, 3.0, '2025-06-01'"), 0) << source;
  }
}

// The second query runs without a new connect, so its one row shows that the failed statement left
// the connection usable.
TEST_F(OdbcLoopTest, AFailedStatementRunsNoPass) {
  Set("source", "books");
  s->RunCommand("connect");
  EXPECT_EQ(Query("SELECT name FROM missing_table"), 0);
  EXPECT_EQ(Query("SELECT 'a', 1, 2.0, '2025-06-01'"), 1) << "the connection still works";
  EXPECT_EQ(Name(), "a");
}

}  // namespace
