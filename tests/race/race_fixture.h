// What the RACE tests share: RACE's database as a real SQLite file in a
// temporary folder, filled through QV's own connection or, for files that
// QV would not make (a missing table or column, a value of the wrong type),
// through plain SQL.
#pragma once

#include "race/sql_race_database.h"
#include "support/doubles.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::test {

// Runs statements on an SQLite file through a connection of its own, which
// stays open (holding what it locked) until the object goes.
class Raw_Sqlite {
  public:
    explicit Raw_Sqlite(const std::string& path, const std::string& name = "raw") : name_(name) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", QString::fromStdString(name_));
        db.setDatabaseName(QString::fromStdString(path));
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~Raw_Sqlite() {
        {
            QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(name_), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QString::fromStdString(name_));
    }
    void Run(const std::vector<std::string>& statements) {
        for (const auto& s : statements) {
            QSqlQuery q(QSqlDatabase::database(QString::fromStdString(name_)));
            EXPECT_TRUE(q.exec(QString::fromStdString(s)))
                << s << ": " << q.lastError().text().toStdString();
        }
    }
    // The first column of every row, as text.
    std::vector<std::string> Column(const std::string& select) {
        QSqlQuery q(QSqlDatabase::database(QString::fromStdString(name_)));
        EXPECT_TRUE(q.exec(QString::fromStdString(select))) << select;
        std::vector<std::string> values;
        while (q.next())
            values.push_back(q.value(0).toString().toStdString());
        return values;
    }

  private:
    std::string name_;
};

struct Race_Fixture {
    Temp_Dir dir;
    // Tests never wait for a lock.
    Sql_Race_Database database{Sql_Race_Options{0, "MDBTools"}};
    std::string Path(const std::string& name = "race.db") const { return dir.File(name); }

    std::unique_ptr<Race_Connection> Open(const std::string& name = "race.db") {
        auto opened = database.Open(Path(name));
        EXPECT_TRUE(opened.Ok()) << opened.Error.Describe();
        return opened.Ok() ? std::move(*opened.Value) : nullptr;
    }
    // A new RACE file (QV's tables) with these pilots: number, id, last name.
    struct Pilot {
        Long Number;
        Long Id;
        std::string Last_Name;
    };
    void Make_Pilots(const std::vector<Pilot>& pilots, const std::string& name = "race.db") {
        auto c = Open(name);
        ASSERT_TRUE(c);
        for (const auto& p : pilots) {
            const Race_Error e =
                c->Insert("tblPilot",
                          {{"pilPk", p.Id}, {"pilNumber", p.Number}, {"pilLastName", p.Last_Name}});
            ASSERT_FALSE(e.Failed()) << e.Describe();
        }
    }
};

} // namespace qv::test
