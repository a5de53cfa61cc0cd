// RACE's database over a real SQLite file: the four operations, and the
// files that fail them (locked, missing a table or column, a value of the
// wrong type) without writing anything half.
#include "race_fixture.h"

#include <QCoreApplication>

#include <filesystem>

namespace qv::test {
namespace {

// Exercises the database through real SQLite files, a fresh temporary folder for each test, since
// the framework builds a new fixture object every time. Data goes in through Make_Pilots or an
// open connection, the tests check the four operations and the Error each returns, and Raw_Sqlite
// prepares or inspects the same file by plain SQL. A test that inspects a file this way after
// writing first resets its own connection. The Race_Access_File tests need no fixture: they check
// how Access paths are recognised and quoted, and read a real Access file where one can be opened.
struct Race_Database_Test : ::testing::Test, Race_Fixture {};

TEST_F(Race_Database_Test, AMissingFileIsMadeWithRacesTables) {
    auto c = Open();
    ASSERT_TRUE(c);
    EXPECT_TRUE(std::filesystem::exists(Path()));
    // Every table QV reads is there, empty but for the WGS84 datum and one
    // origin (key 1) for the turnpoints copied in.
    const auto datum =
        c->Lookup("tblGeoDate", {{"gedName", std::string("WGS84")}}, {"gedPk", Race_Type::Whole});
    // The check comes before the dereference because a failed result has no value to read; an
    // ASSERT leaves the test at once, where an EXPECT would go on.
    ASSERT_TRUE(datum.Ok()) << datum.Error.Describe();
    EXPECT_EQ(std::get<Long>(*datum.Value), 243);
    const auto origins = c->List(
        "tblOrigin",
        {{"oriPk", Race_Type::Whole}, {"natPk", Race_Type::Whole}, {"oriRegion", Race_Type::Text}});
    ASSERT_TRUE(origins.Ok()) << origins.Error.Describe();
    ASSERT_EQ(origins.Value->size(), 1u);
    EXPECT_EQ(std::get<Long>(origins.Value->front()[0]), 1);
    // The values of a row stand in the order the columns were asked for, so index 1 is natPk. The
    // origin's nation must lead to a row of its own in tblNation.
    const auto nation =
        c->Lookup("tblNation", {{"natPk", std::get<Long>(origins.Value->front()[1])}},
                  {"natName", Race_Type::Text});
    EXPECT_TRUE(nation.Ok()) << nation.Error.Describe();
    for (const char* table : {"tblPilot", "tblTask", "tblTurnpoint", "tblResult"}) {
        // No columns are asked for, as only the kind of failure matters: No_Row shows that the
        // table exists but is empty, where an absent one would give Missing_Table.
        const auto rows = c->List(table, {});
        EXPECT_EQ(rows.Error.Kind, Race_Failure::No_Row) << table; // an empty listing fails
        EXPECT_EQ(rows.Error.Table, table);
    }
}

TEST_F(Race_Database_Test, LookupsMatchTextAndNumbersAsBoundValues) {
    // Each entry is number, id, last name. The quotes in two of the names would end a string early
    // if the text were pasted into the SQL.
    Make_Pilots({{12, 101, "Smith"}, {7, 55, "O'Brien"}, {9, 77, "x\" OR 1=1 --"}});
    auto c = Open();
    ASSERT_TRUE(c);
    struct Case {
        Race_Column Criterion;
        std::optional<Long> Id;
    } cases[] = {
        {{"pilLastName", std::string("O'Brien")}, 55},
        {{"pilLastName", std::string("x\" OR 1=1 --")}, 77},
        {{"pilLastName", std::string("' OR '1'='1")}, std::nullopt},
        {{"pilNumber", Long(12)}, 101},
        {{"pilNumber", std::string("7")}, 55}, // a text number meets the column's type
        {{"PILNUMBER", Long(13)}, std::nullopt},
    };
    // A case without an Id expects No_Row. The text ' OR '1'='1 would match rows if it became part
    // of the statement; as a bound value it is merely a name nobody has.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Criterion.Name);
        // Table and column names are given in another letter case than the tables use. PILNUMBER
        // with 13 must therefore end in No_Row, not in Missing_Column.
        const auto id = c->Lookup("TBLPILOT", {k.Criterion}, {"pilpk", Race_Type::Whole});
        if (k.Id) {
            ASSERT_TRUE(id.Ok()) << id.Error.Describe();
            EXPECT_EQ(std::get<Long>(*id.Value), *k.Id);
        } else {
            EXPECT_EQ(id.Error.Kind, Race_Failure::No_Row);
        }
    }
    // A text read of a number, and a number read of text, convert.
    const auto name = c->Lookup("tblPilot", {{"pilPk", Long(101)}}, {"pilNumber", Race_Type::Text});
    ASSERT_TRUE(name.Ok());
    EXPECT_EQ(std::get<std::string>(*name.Value), "12");
}

TEST_F(Race_Database_Test, ListingsKeepTheDatabasesOrder) {
    // Inserted with the keys 101, 55, 60, so the order by key (55, 60, 101) differs from the order
    // of insertion and gives the numbers 7, 30, 12.
    Make_Pilots({{12, 101, "Smith"}, {7, 55, "Jones"}, {30, 60, "Brown"}});
    auto c = Open();
    ASSERT_TRUE(c);
    // Make_Pilots never sets pilFirstName; read as Text, the unset value arrives as an empty
    // string and does not fail the listing.
    const auto rows = c->List("tblPilot", {{"pilNumber", Race_Type::Whole},
                                           {"pilLastName", Race_Type::Text},
                                           {"pilFirstName", Race_Type::Text}});
    ASSERT_TRUE(rows.Ok()) << rows.Error.Describe();
    // SQLite returns them by key (pilPk).
    EXPECT_EQ(*rows.Value,
              (std::vector<Race_Row>{{Long(7), std::string("Jones"), std::string()},
                                     {Long(30), std::string("Brown"), std::string()},
                                     {Long(12), std::string("Smith"), std::string()}}));
    const auto some = c->List("tblPilot", {{"pilPk", Race_Type::Whole}}, {{"pilNumber", Long(12)}});
    ASSERT_TRUE(some.Ok());
    EXPECT_EQ(*some.Value, (std::vector<Race_Row>{{Long(101)}}));
}

TEST_F(Race_Database_Test, UpdatesCountTheirRowsAndKeepTheColumnsTypes) {
    auto c = Open();
    ASSERT_TRUE(c);
    const std::vector<Race_Column> keys{{"pilPk", Long(101)}, {"tasPk", Long(3)}};
    // Matching no row is a success with a count of 0, not a No_Row failure as in a lookup, so a
    // caller can tell "nothing to update" from an error.
    const auto none = c->Update("tblResult", keys, {{"resStatus", std::string("LO")}});
    ASSERT_TRUE(none.Ok()) << none.Error.Describe();
    EXPECT_EQ(*none.Value, 0);

    ASSERT_FALSE(
        c->Insert("tblResult", {keys[0], keys[1], {"resStatus", std::string("DNF")}}).Failed());
    // A second row with the same tasPk but another pilPk: an update that ignored either the pilot
    // key or the combination of both would count 2 rows.
    ASSERT_FALSE(c->Insert("tblResult", {{"pilPk", Long(102)}, keys[1]}).Failed());
    // The values come in other types than the columns hold: the text 243 must be stored as an
    // integer, the whole 42 as a real and the number 12.5 as text.
    const auto one = c->Update("tblResult", keys,
                               {{"resStatus", std::string("GOAL")},
                                {"geoPk", std::string("243")},
                                {"resPositionAbsolute", Long(42)},
                                {"resComment", 12.5}});
    ASSERT_TRUE(one.Ok()) << one.Error.Describe();
    EXPECT_EQ(*one.Value, 1);
    c.reset();

    Raw_Sqlite raw(Path());
    // In SQL, joining NULL to text gives NULL, hence the ifnull calls. The second row, pilot 102,
    // was never updated and yields "/null/null/".
    EXPECT_EQ(raw.Column("SELECT ifnull(resStatus, '') || '/' || typeof(geoPk) || '/' || "
                         "typeof(resPositionAbsolute) || '/' || ifnull(resComment, '') "
                         "FROM tblResult ORDER BY pilPk"),
              (std::vector<std::string>{"GOAL/integer/real/12.5", "/null/null/"}));
}

TEST_F(Race_Database_Test, AValueThatDoesNotFitItsColumnWritesNothing) {
    auto c = Open();
    ASSERT_TRUE(c);
    ASSERT_FALSE(c->Insert("tblResult", {{"pilPk", Long(101)}, {"tasPk", Long(3)}}).Failed());
    // The status fits its column and stands before the value that does not, so a column-by-column
    // write would already have changed it when the second one failed.
    const auto bad = c->Update(
        "tblResult", {{"pilPk", Long(101)}},
        {{"resStatus", std::string("GOAL")}, {"resTurnpointsReached", std::string("three")}});
    EXPECT_EQ(bad.Error.Kind, Race_Failure::Wrong_Type);
    EXPECT_EQ(bad.Error.Column, "resTurnpointsReached");
    const Race_Error insert = c->Insert("tblPilot", {{"pilNumber", 1.5}});
    EXPECT_EQ(insert.Kind, Race_Failure::Wrong_Type);
    c.reset();
    Raw_Sqlite raw(Path());
    // The one row still has no status, which proves that the good half of the refused update was
    // not written either.
    EXPECT_EQ(raw.Column("SELECT count(*) FROM tblResult WHERE resStatus IS NULL"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(raw.Column("SELECT count(*) FROM tblPilot"), std::vector<std::string>{"0"});
}

TEST_F(Race_Database_Test, InsertsThatTheTableRefusesSayWhyAndAddNothing) {
    auto c = Open();
    ASSERT_TRUE(c);
    const std::vector<Race_Column> turnpoint{{"trnname", std::string("Hill")},
                                             {"trnid", std::string("A01")},
                                             {"trnpositionlatitudedecimal", std::string("33.9")}};
    ASSERT_FALSE(c->Insert("tblTurnpoint", turnpoint).Failed());
    // The same turnpoint again breaks a UNIQUE constraint. That has no failure kind of its own: it
    // is reported as Failed, with the engine's number and text to explain it.
    const Race_Error twice = c->Insert("tblTurnpoint", turnpoint);
    EXPECT_EQ(twice.Kind, Race_Failure::Failed);
    EXPECT_FALSE(twice.Number.empty());
    EXPECT_NE(twice.Engine_Text.find("UNIQUE"), std::string::npos) << twice.Engine_Text;
    // A single row shows the refused insert left nothing behind, and the latitude given as text
    // reads back as the number 33.9.
    const auto rows = c->List("tblTurnpoint", {{"trnpositionlatitudedecimal", Race_Type::Number}});
    ASSERT_TRUE(rows.Ok());
    EXPECT_EQ(*rows.Value, (std::vector<Race_Row>{{33.9}}));
}

TEST_F(Race_Database_Test, ATransactionKeepsNothingUntilCommitted) {
    auto c = Open();
    ASSERT_TRUE(c);
    {
        // The block ends the transaction's life without a Commit, and its destructor must then
        // undo the insert. The connection stays open, so the next listing sees the result.
        Race_Transaction t(*c);
        ASSERT_FALSE(
            c->Insert("tblTask", {{"tasPk", Long(1)}, {"tasName", std::string("T1")}}).Failed());
    } // left without Commit
    EXPECT_EQ(c->List("tblTask", {{"tasPk", Race_Type::Whole}}).Error.Kind, Race_Failure::No_Row);
    // Declared after c and so destroyed before it: the transaction refers to the connection and
    // must not outlive it.
    Race_Transaction t(*c);
    ASSERT_FALSE(
        c->Insert("tblTask", {{"tasPk", Long(2)}, {"tasName", std::string("T2")}}).Failed());
    ASSERT_FALSE(t.Commit().Failed());
    EXPECT_TRUE(c->List("tblTask", {{"tasPk", Race_Type::Whole}}).Ok());
}

TEST_F(Race_Database_Test, ALockedFileFailsAsLockedAndIsLeftAsItWas) {
    Make_Pilots({{12, 101, "Smith"}});
    // Locked before QV opens it.
    {
        Raw_Sqlite other(Path(), "other");
        // EXCLUSIVE takes the lock at once instead of at the first write, and it keeps out readers
        // as well as writers.
        other.Run({"BEGIN EXCLUSIVE"});
        // Calls the database directly, because the fixture's Open would record the expected
        // failure as a test failure.
        const auto opened = database.Open(Path());
        EXPECT_EQ(opened.Error.Kind, Race_Failure::Locked);
        EXPECT_NE(opened.Error.Describe().find(Path()), std::string::npos);
        other.Run({"ROLLBACK"});
    }
    // Locked while QV holds it open.
    auto c = Open();
    ASSERT_TRUE(c);
    // The connection name "other" can be used again because the first Raw_Sqlite removed it at the
    // end of its block.
    Raw_Sqlite other(Path(), "other");
    other.Run({"BEGIN EXCLUSIVE"});
    const auto read = c->Lookup("tblPilot", {{"pilNumber", Long(12)}}, {"pilPk", Race_Type::Whole});
    EXPECT_EQ(read.Error.Kind, Race_Failure::Locked);
    // Had this gone through, pilot 12 would have the key 5; the lookup after the rollback still
    // finds 101. It also shows that the connection works again once the lock is gone.
    const auto write = c->Update("tblPilot", {{"pilNumber", Long(12)}}, {{"pilPk", Long(5)}});
    EXPECT_EQ(write.Error.Kind, Race_Failure::Locked);
    other.Run({"ROLLBACK"});
    const auto after =
        c->Lookup("tblPilot", {{"pilNumber", Long(12)}}, {"pilPk", Race_Type::Whole});
    ASSERT_TRUE(after.Ok()) << after.Error.Describe();
    EXPECT_EQ(std::get<Long>(*after.Value), 101);
}

TEST_F(Race_Database_Test, MissingTablesColumnsAndBadValuesAreNamed) {
    {
        // The block closes the plain connection before QV opens the file. The TEXT column lets
        // 'abc' stand where QV reads a whole number.
        Raw_Sqlite raw(Path("old.db"));
        raw.Run({"CREATE TABLE tblPilot (pilNumber TEXT, pilLastName TEXT)",
                 "INSERT INTO tblPilot VALUES ('12', 'Smith')",
                 "INSERT INTO tblPilot VALUES ('abc', 'Jones')"});
    }
    // Opening succeeds although most tables are absent; what is lacking is reported only by the
    // operation that needs it.
    auto c = Open("old.db");
    ASSERT_TRUE(c);
    const auto table = c->List("tblTask", {{"tasPk", Race_Type::Whole}});
    EXPECT_EQ(table.Error.Kind, Race_Failure::Missing_Table);
    EXPECT_EQ(table.Error.Describe(), Path("old.db") + " has no table tblTask");
    const auto column =
        c->Lookup("tblPilot", {{"pilNumber", Long(12)}}, {"pilPk", Race_Type::Whole});
    EXPECT_EQ(column.Error.Kind, Race_Failure::Missing_Column);
    EXPECT_EQ(column.Error.Describe(), Path("old.db") + " has no column pilPk in tblPilot");
    EXPECT_EQ(c->Insert("tblPilot", {{"pilPk", Long(1)}}).Kind, Race_Failure::Missing_Column);
    // One bad value fails the whole listing: '12' converts, but 'abc' in the second row does not,
    // and no partial list is returned as a success.
    const auto value = c->List("tblPilot", {{"pilNumber", Race_Type::Whole}});
    EXPECT_EQ(value.Error.Kind, Race_Failure::Wrong_Type);
    EXPECT_EQ(value.Error.Column, "pilNumber");
    // The first row alone converts.
    EXPECT_TRUE(c->Lookup("tblPilot", {}, {"pilNumber", Race_Type::Whole}).Ok());
    // An old file is never given the tables it lacks.
    c.reset();
    // sqlite_master has one row for each table or index, so a count of 1 means tblPilot is still
    // alone.
    Raw_Sqlite raw(Path("old.db"));
    EXPECT_EQ(raw.Column("SELECT count(*) FROM sqlite_master"), std::vector<std::string>{"1"});
}

TEST_F(Race_Database_Test, FilesThatCanNotBeOpened) {
    dir.Write("not.db", "Standard Jet DB\nthis is no SQLite file at all, not even close");
    EXPECT_EQ(database.Open(Path("not.db")).Error.Kind, Race_Failure::Cannot_Open);
    EXPECT_EQ(dir.Read("not.db"), "Standard Jet DB\nthis is no SQLite file at all, not even close");
    // SQLite can make a missing file but not a missing folder, and the open must not make the
    // folder either.
    EXPECT_EQ(database.Open(Path("nowhere/race.db")).Error.Kind, Race_Failure::Cannot_Open);
    EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
    // An Access file is never made: without it (or its driver) the open fails.
    const auto access = database.Open(Path("comp.mdb"));
    EXPECT_EQ(access.Error.Kind, Race_Failure::Cannot_Open);
    EXPECT_NE(access.Error.Describe().find(Path("comp.mdb")), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Path("comp.mdb")));
}

TEST_F(Race_Database_Test, TheFileIsFoundInAnyLetterCase) {
    Make_Pilots({{12, 101, "Smith"}}, "Race.DB");
    const auto opened = database.Open(Path("RACE.db"));
    ASSERT_TRUE(opened.Ok());
    EXPECT_TRUE((*opened.Value)->List("tblPilot", {{"pilPk", Race_Type::Whole}}).Ok());
    // Where the file system tells letter case apart, a second file under this name would mean that
    // the existing one had been missed.
    EXPECT_FALSE(std::filesystem::exists(Path("RACE.db")));
}

TEST(Race_Access_File, TheConnectionStringBracesDriverAndPath) {
    struct Case {
        std::string Path, Expected;
    } cases[] = {
        {"C:\\RACE Data\\comp.mdb",
         "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={C:\\RACE Data\\comp.mdb};"},
        {"C:\\a;PWD=x;b=c\\comp.mdb",
         "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={C:\\a;PWD=x;b=c\\comp.mdb};"},
        {"C:\\odd}};DBQ={evil.mdb",
         "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={C:\\odd}}}};DBQ={evil.mdb};"},
    };
    // Inside braces a semicolon is plain text, so a path with ;PWD=x stays one value. A closing
    // brace is doubled, an opening one is not: odd}} becomes odd}}}} and the DBQ after it remains
    // part of the path.
    for (const auto& k : cases)
        EXPECT_EQ(Access_Connection_String("Microsoft Access Driver (*.mdb, *.accdb)", k.Path),
                  k.Expected);
    // Only the ending after the last dot decides, in either letter case: comp.mdb.db is no Access
    // file, nor is a file named just mdb.
    EXPECT_TRUE(Is_Access_File("/x/COMP.MDB"));
    EXPECT_TRUE(Is_Access_File("C:\\x\\comp.accdb"));
    EXPECT_FALSE(Is_Access_File("/x/comp.mdb.db"));
    EXPECT_FALSE(Is_Access_File("/x/mdb"));
}

// An Access file through the ODBC driver, where one is installed and the
// fixture is there to read.
TEST(Race_Access_File, AFixtureMdbThroughOdbc) {
    const std::string fixture = Test_Data("race/fixture.mdb");
    if (!QSqlDatabase::isDriverAvailable("QODBC") || !std::filesystem::exists(fixture))
        GTEST_SKIP() << "no ODBC driver for Access files, or no fixture " << fixture;
    Sql_Race_Database database;
    auto opened = database.Open(fixture);
    // IM002 is the ODBC state for a data source or driver that was not found. Having the QODBC
    // plugin does not mean an Access driver is installed, so this skips the test, while other
    // failures still fail it below.
    if (!opened.Ok() && opened.Error.Engine_Text.find("IM002") != std::string::npos)
        GTEST_SKIP() << "no ODBC driver " << Sql_Race_Options::Default_Access_Driver();
    ASSERT_TRUE(opened.Ok()) << opened.Error.Describe();
    const auto tasks = (*opened.Value)->List("tblTask", {{"tasPk", Race_Type::Whole}});
    EXPECT_TRUE(tasks.Ok()) << tasks.Error.Describe();
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    // Qt needs an application object before it loads its SQL driver plugins, so it is made before
    // the tests run and lives until they end. No window is shown, so the core class is enough.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
