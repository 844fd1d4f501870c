// CDbConn against a SQLite data source set up in a test-local odbcinst.ini
// and odbc.ini: bound columns of each type, NULLs, the cut of long texts,
// unknown and unsafe data source names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/odbc/dbconn.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

class DbConnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::FileExists(kDriver)) << "libsqliteodbc is not installed";
    testing_support::WriteFileBytes(dir / "odbcinst.ini",
                                    std::string("[SQLite3]\nDescription=SQLite3\nDriver=") + kDriver + "\n");
    testing_support::WriteFileBytes(dir / "odbc.ini",
                                    "[books]\nDriver=SQLite3\nDatabase=" + (dir / "books.db") + "\n");
    setenv("ODBCSYSINI", dir.path().c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
  }
  void Exec(plat::CDbConn& db, const std::string& sql) {
    ASSERT_EQ(db.Prepare(sql), 1) << sql;
    ASSERT_EQ(db.Execute(), 1) << sql;
  }
  // 1 March 2024 as a date word an independent rule gives.
  static int32_t Word(int y, int m, int d) { return y * 10000 + m * 100 + d; }

  testing_support::TempDir dir;
};

TEST_F(DbConnTest, FetchesEveryBoundTypeAndCutsLongTexts) {
  plat::CDbConn db;
  db.toDate = Word;
  db.Open("books");
  ASSERT_EQ(db.ErrorFlag(), 1);  // connected, no statement yet
  Exec(db, "CREATE TABLE party (name TEXT, qty INTEGER, rate DOUBLE, since DATE)");
  Exec(db, "INSERT INTO party VALUES ('Lotus Traders', 42, 12.5, '2024-03-01')");
  Exec(db, "INSERT INTO party VALUES ('" + std::string(300, 'x') + "', -7, 0.25, '2023-12-31')");
  Exec(db, "INSERT INTO party VALUES (NULL, NULL, NULL, NULL)");
  ASSERT_EQ(db.Prepare("SELECT name, qty, rate, since FROM party ORDER BY rowid"), 1);
  EXPECT_EQ(db.ErrorFlag(), 0);
  std::string name = "old";
  int32_t qty = 99, since = 99;
  double rate = 9.9;
  ASSERT_EQ(db.BindCol(0, plat::CDbConn::kText, &name), 1);
  ASSERT_EQ(db.BindCol(1, plat::CDbConn::kInteger, &qty), 1);
  ASSERT_EQ(db.BindCol(2, plat::CDbConn::kDouble, &rate), 1);
  ASSERT_EQ(db.BindCol(3, plat::CDbConn::kDate, &since), 1);
  ASSERT_EQ(db.Execute(), 1);
  struct Row {
    std::string name;
    int32_t qty;
    double rate;
    int32_t since;
  } rows[] = {{"Lotus Traders", 42, 12.5, Word(2024, 3, 1)},
              {std::string(255, 'x'), -7, 0.25, Word(2023, 12, 31)},
              {"", 0, 0, -1}};  // a NULL date is the bad date, not a date of the books
  for (const Row& r : rows) {
    ASSERT_EQ(db.Fetch(), 1);
    EXPECT_EQ(name, r.name);
    EXPECT_EQ(qty, r.qty);
    EXPECT_DOUBLE_EQ(rate, r.rate);
    EXPECT_EQ(since, r.since);
  }
  EXPECT_EQ(db.Fetch(), 0);  // the end of the rows
}

TEST_F(DbConnTest, NoRowsMeansNoLoop) {
  plat::CDbConn db;
  db.Open("books");
  Exec(db, "CREATE TABLE t (a INTEGER)");
  ASSERT_EQ(db.Prepare("SELECT a FROM t"), 1);
  int32_t a = 5;
  ASSERT_EQ(db.BindCol(0, plat::CDbConn::kInteger, &a), 1);
  ASSERT_EQ(db.Execute(), 1);
  EXPECT_EQ(db.Fetch(), 0);
  EXPECT_EQ(a, 5);
}

TEST_F(DbConnTest, UnknownNameSetsTheErrorFlagAndPrepareFails) {
  plat::CDbConn db;
  db.Open("nosuchsource");
  EXPECT_EQ(db.ErrorFlag(), 1);
  EXPECT_EQ(db.Prepare("SELECT 1"), 0);
  EXPECT_EQ(db.ErrorFlag(), 1);
  EXPECT_EQ(db.Execute(), 0);
  EXPECT_EQ(db.Fetch(), 0);
}

// Spliced into "DSN=%s;" this name would have the driver manager load the
// library it names and make the database file; as a name it is refused.
TEST_F(DbConnTest, NameCarryingADriverIsRefusedAndLoadsNothing) {
  std::string made = dir / "made.db";
  std::string evil = std::string("x;DRIVER=") + kDriver + ";Database=" + made;
  plat::CDbConn db;
  db.Open(evil);
  EXPECT_EQ(db.ErrorFlag(), 1);
  EXPECT_EQ(db.Prepare("CREATE TABLE t (a INTEGER)"), 0);
  EXPECT_FALSE(plat::FileExists(made));
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {{"books", true}, {"x;DRIVER=/evil/lib.so", false}, {"{books}", false}, {"a=b", false},
               {"tab\there", false}, {std::string(255, 'n'), true}, {std::string(256, 'n'), false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(plat::CDbConn::IsNameSafe(c.name), c.safe) << c.name;
}

}  // namespace
