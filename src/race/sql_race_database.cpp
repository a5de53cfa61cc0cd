/*
 * Reads and writes RACE's tables through Qt's SQL classes, using ODBC for an Access file and
 * SQLite for any other path. Opening picks the driver, registers a connection under a name of its
 * own, probes it and gives a new SQLite file its tables. Each read or write of a table first
 * fetches the table's columns, then matches the names without regard to case and converts the
 * values to the column types, so a wrong name or value is reported before the real statement runs.
 * A write uses the transaction the caller began, or one of its own when there is none. Failures
 * come back as Race_Error values.
 */
#include "sql_race_database.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace qv {

namespace {

// RACE's tables as far as QV uses them, for a new SQLite file. WGS84 is the
// datum QV's positions are in; 243 is the key RACE gives it. One origin,
// key 1 (the origin the turnpoint copy starts with), so that turnpoints
// copied in have an origin that exists.
constexpr const char* New_Database_Statements[] = {
    "CREATE TABLE tblPilot (pilPk INTEGER PRIMARY KEY, pilNumber INTEGER, pilFirstName TEXT, "
    "pilLastName TEXT, pilIDGlobal TEXT)",
    "CREATE TABLE tblTask (tasPk INTEGER PRIMARY KEY, tasName TEXT)",
    "CREATE TABLE tblTurnpoint (trnPk INTEGER PRIMARY KEY, trnname TEXT UNIQUE, trnid TEXT UNIQUE, "
    "trnPositionType TEXT, trnpositionlatitudedecimal REAL, trnpositionlatitudedirection TEXT, "
    "trnpositionlongitudedecimal REAL, trnpositionlongitudedirection TEXT, "
    "trnpositionaltitude INTEGER, geoPk INTEGER, oriPk INTEGER)",
    "CREATE TABLE tblResult (resPk INTEGER PRIMARY KEY, pilPk INTEGER, tasPk INTEGER, "
    "resStatus TEXT, resComment TEXT, resReachedES TEXT, resTurnpointsReached INTEGER, "
    "geoPk INTEGER, resPositionLatitudeDirection TEXT, resPositionLongitudeDirection TEXT, "
    "resPositionAbsolute REAL, resPositionType TEXT, resLeadingCoeff REAL)",
    "CREATE TABLE tblGeoDate (gedPk INTEGER PRIMARY KEY, gedName TEXT)",
    "CREATE TABLE tblOrigin (oriPk INTEGER PRIMARY KEY, natPk INTEGER, oriRegion TEXT)",
    "CREATE TABLE tblNation (natPk INTEGER PRIMARY KEY, natName TEXT)",
    "INSERT INTO tblGeoDate (gedPk, gedName) VALUES (243, 'WGS84')",
    "INSERT INTO tblNation (natPk, natName) VALUES (1, 'Any')",
    "INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (1, 1, 'no Region')",
};

// Each byte becomes the character with the same number, so any byte string comes back unchanged
// through Bytes.
QString Q(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
// Only characters up to U+00FF have a byte to go to; others from the database do not survive this
// step.
std::string Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// SQLite's result codes for a file another connection holds.
constexpr int Sqlite_Busy = 5, Sqlite_Locked = 6, Sqlite_Not_A_Database = 26;

// The families of column types that the two conversions tell apart. Truth is kept from Whole
// because its True reads as -1, and Other takes in what is not listed in Kind_Of, dates for
// example.
enum class Column_Kind { Whole, Number, Truth, Text, Other };

Column_Kind Kind_Of(const QMetaType& type) {
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Column_Kind::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        return Column_Kind::Number;
    case QMetaType::Bool:
        return Column_Kind::Truth;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Column_Kind::Text;
    default:
        return Column_Kind::Other;
    }
}

// The range of a whole-number column, so a value that would wrap fails.
std::pair<int64_t, int64_t> Range_Of(const QMetaType& type) {
    // A Short column takes up to 32767, so 70000 is refused instead of being stored as a different
    // number. Types without a case of their own get the range of Long.
    switch (type.id()) {
    case QMetaType::Short:
        return {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    case QMetaType::UShort:
        return {0, std::numeric_limits<uint16_t>::max()};
    case QMetaType::Char:
    case QMetaType::SChar:
        return {std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max()};
    case QMetaType::UChar:
        return {0, std::numeric_limits<uint8_t>::max()};
    default:
        return {std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()};
    }
}

std::optional<int64_t> Whole_Of_Double(double d) {
    // Infinity equals its own floor, so it has to be ruled out first. The limit lies just under 2
    // to the power 53, up to which a double holds every whole number exactly, and it keeps the
    // cast within range. 2.0 gives 2; 2.5 gives nothing.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
    return static_cast<int64_t>(d);
}

std::optional<int64_t> Whole_Of_Text(const std::string& text) {
    // The text goes through a double, so the rules for fractions and size in Whole_Of_Double hold
    // for typed numbers too.
    const auto n = Strict_Number(Trim(text));
    return n ? Whole_Of_Double(*n) : std::nullopt;
}

// Our value as the column's own type; nullopt when it does not convert.
std::optional<QVariant> To_Column(const Race_Value& value, const QMetaType& type) {
    const Column_Kind kind = Kind_Of(type);
    if (kind == Column_Kind::Whole) {
        std::optional<int64_t> n;
        // A double of 250.0 is stored as 250, but 250.5 leaves n empty. A fraction is refused, not
        // rounded, and the caller reports the column as Wrong_Type.
        if (auto l = std::get_if<Long>(&value))
            n = *l;
        else if (auto d = std::get_if<double>(&value))
            n = Whole_Of_Double(*d);
        else
            n = Whole_Of_Text(std::get<std::string>(value));
        const auto [low, high] = Range_Of(type);
        if (!n || *n < low || *n > high) return std::nullopt;
        return QVariant(static_cast<qlonglong>(*n));
    }
    if (kind == Column_Kind::Number) {
        if (auto l = std::get_if<Long>(&value)) return QVariant(static_cast<double>(*l));
        if (auto d = std::get_if<double>(&value)) return QVariant(*d);
        const auto n = Strict_Number(Trim(std::get<std::string>(value)));
        if (!n) return std::nullopt;
        return QVariant(*n);
    }
    if (kind == Column_Kind::Truth) {
        // Any Long but 0 is true, and text has to be one of the two words in any case. A double
        // has no reading as a truth value and ends in nullopt.
        if (auto l = std::get_if<Long>(&value)) return QVariant(*l != 0);
        if (auto t = std::get_if<std::string>(&value)) {
            if (Equals_Ignore_Case(Trim(*t), "True")) return QVariant(true);
            if (Equals_Ignore_Case(Trim(*t), "False")) return QVariant(false);
        }
        return std::nullopt;
    }
    // Only Text and Other columns get this far. Text receives numbers in QV's own format instead
    // of the driver's; Other receives the value with its own type and leaves the conversion to the
    // driver.
    if (auto l = std::get_if<Long>(&value)) {
        if (kind == Column_Kind::Text) return QVariant(Q(Format_Long(*l)));
        return QVariant(static_cast<qlonglong>(*l));
    }
    if (auto d = std::get_if<double>(&value)) {
        if (kind == Column_Kind::Text) return QVariant(Q(Format_Double(*d)));
        return QVariant(*d);
    }
    return QVariant(Q(std::get<std::string>(value)));
}

// A value read as the type the caller asked for; nullopt when it does not
// convert.
std::optional<Race_Value> From_Column(const QVariant& v, Race_Type type) {
    // An empty cell reads as empty text, but there is no number that could stand for it, so a
    // caller asking for a number gets nullopt and, through Select, a Wrong_Type failure.
    if (v.isNull()) {
        if (type == Race_Type::Text) return Race_Value(std::string());
        return std::nullopt;
    }
    const Column_Kind kind = Kind_Of(v.metaType());
    std::string text;
    // A byte array is copied byte for byte, while a string is first brought to Latin-1. For other
    // kinds the text stays empty and is not used.
    if (kind == Column_Kind::Text)
        text = v.typeId() == QMetaType::QByteArray ? v.toByteArray().toStdString()
                                                   : Bytes(v.toString());
    switch (type) {
    case Race_Type::Whole: {
        // Writing and reading are not symmetrical for truth columns: To_Column stores a 1 as true,
        // and reading it back as Whole gives -1. Callers should compare with 0 and not with 1.
        std::optional<int64_t> n;
        if (kind == Column_Kind::Whole)
            n = v.toLongLong();
        else if (kind == Column_Kind::Truth)
            n = v.toBool() ? -1 : 0; // the engine's True
        else if (kind == Column_Kind::Number)
            n = Whole_Of_Double(v.toDouble());
        else if (kind == Column_Kind::Text)
            n = Whole_Of_Text(text);
        if (!n || *n < std::numeric_limits<Long>::min() || *n > std::numeric_limits<Long>::max())
            return std::nullopt;
        return Race_Value(static_cast<Long>(*n));
    }
    case Race_Type::Number: {
        // Truth columns are left out here: they can be read as Whole or Text, but asking for a
        // Number gives nullopt.
        if (kind == Column_Kind::Whole || kind == Column_Kind::Number)
            return Race_Value(v.toDouble());
        if (kind == Column_Kind::Text)
            if (const auto n = Strict_Number(Trim(text))) return Race_Value(*n);
        return std::nullopt;
    }
    case Race_Type::Text:
        // Truth values come out as the same two words that To_Column accepts, so text read from
        // such a column can be written back.
        if (kind == Column_Kind::Text) return Race_Value(text);
        if (kind == Column_Kind::Whole) return Race_Value(Format_Long(v.toLongLong()));
        if (kind == Column_Kind::Number) return Race_Value(Format_Double(v.toDouble()));
        if (kind == Column_Kind::Truth)
            return Race_Value(std::string(v.toBool() ? "True" : "False"));
        return std::nullopt;
    }
    return std::nullopt;
}

// Owns one named entry in Qt's list of connections. The class holds the name and not a
// QSqlDatabase, because Qt wants no handle left when the entry is removed; methods fetch a
// short-lived handle through Db().
class Sql_Race_Connection : public Race_Connection {
  public:
    Sql_Race_Connection(QString name, std::string path, bool sqlite, bool driver_row_counts)
        : name_(std::move(name)), path_(std::move(path)), sqlite_(sqlite),
          driver_row_counts_(driver_row_counts) {}
    ~Sql_Race_Connection() override {
        {
            // The inner block makes the handle end before removeDatabase, which would otherwise
            // find the connection still in use. A transaction still open is rolled back, so rows
            // written after Begin are lost unless Commit was called.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (in_transaction_) db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    // The false stops Qt from opening a closed connection by itself, so opening happens only in
    // Open, where its failure is reported.
    QSqlDatabase Db() const { return QSqlDatabase::database(name_, false); }

    // For failures found by the checks in this class. The engine has said nothing then, so its
    // text and number are not set.
    Race_Error Error(Race_Failure kind, const std::string& table = {},
                     const std::string& column = {}) const {
        Race_Error e;
        e.Kind = kind;
        e.Database = path_;
        e.Table = table;
        e.Column = column;
        return e;
    }
    // The engine's failure; a lock held by another program is told apart.
    Race_Error Engine_Error(const QSqlError& sql, Race_Failure kind,
                            const std::string& table) const {
        Race_Error e = Error(kind, table);
        // The engine's own words are preferred; Qt's general text stands in when the driver gives
        // none.
        e.Engine_Text = Bytes(sql.databaseText().isEmpty() ? sql.text() : sql.databaseText());
        e.Number = Bytes(sql.nativeErrorCode());
        if (sqlite_) {
            bool ok = false;
            // SQLite's extended codes keep the basic code in the low byte: 261, a busy database
            // during recovery, gives 261 & 0xFF = 5 and is reported as Locked. ODBC numbers its
            // errors differently, so for Access files the kind the caller passed stays.
            const int code = sql.nativeErrorCode().toInt(&ok) & 0xFF;
            if (ok && (code == Sqlite_Busy || code == Sqlite_Locked)) e.Kind = Race_Failure::Locked;
            if (ok && code == Sqlite_Not_A_Database) e.Kind = Race_Failure::Cannot_Open;
        }
        return e;
    }

    // Runs once after opening: a file that is no database, or is locked,
    // fails here; a new SQLite file gets RACE's tables.
    Race_Error Prepare(bool create_tables) {
        QSqlDatabase db = Db();
        if (sqlite_) {
            // SQLite does not read the file when it is opened, so open() succeeds even on a file
            // of another format. This first query makes it read the header. The block ends the
            // query before a transaction starts.
            QSqlQuery probe(db);
            if (!probe.exec("SELECT count(*) FROM sqlite_master"))
                return Engine_Error(probe.lastError(), Race_Failure::Cannot_Open, {});
        }
        if (!create_tables) return {};
        // SQLite can undo CREATE TABLE, so one transaction around all the statements means that a
        // failure halfway leaves no tables instead of some of them.
        if (!db.transaction()) return Engine_Error(db.lastError(), Race_Failure::Cannot_Open, {});
        for (const char* statement : New_Database_Statements) {
            QSqlQuery q(db);
            if (!q.exec(QString::fromLatin1(statement))) {
                Race_Error e = Engine_Error(q.lastError(), Race_Failure::Cannot_Open, {});
                db.rollback();
                return e;
            }
        }
        if (!db.commit()) return Engine_Error(db.lastError(), Race_Failure::Cannot_Open, {});
        return {};
    }

    // A table as the database names it, with its columns.
    struct Table {
        // Already quoted for the driver, so it goes straight into a statement and must not be
        // escaped again.
        QString Name;
        QSqlRecord Columns;
        // The database's spelling of a column and its type; nullopt when
        // the table has no such column.
        std::optional<QSqlField> Column(const std::string& name) const {
            // Callers may spell a column in any case. The field returned has the database's
            // spelling, which is what gets quoted into the statements.
            for (int i = 0; i < Columns.count(); ++i)
                if (Equals_Ignore_Case(Bytes(Columns.fieldName(i)), name)) return Columns.field(i);
            return std::nullopt;
        }
    };

    Race_Outcome<Table> Find_Table(const std::string& table) const {
        QSqlDatabase db = Db();
        QSqlQuery q(db);
        const QString quoted = db.driver()->escapeIdentifier(Q(table), QSqlDriver::TableName);
        // The condition is false for every row, so no data is read, yet the result still describes
        // all the columns and their types.
        if (q.exec("SELECT * FROM " + quoted + " WHERE 1=0")) {
            Table t{quoted, q.record()};
            return {t, {}};
        }
        Race_Error e = Engine_Error(q.lastError(), Race_Failure::Failed, table);
        // A lock or a broken file already has its own kind. Only a general failure is compared
        // with the list of tables, to tell a missing table from other errors.
        if (e.Kind == Race_Failure::Failed) {
            bool found = false;
            for (const QString& name : db.tables())
                found = found || Equals_Ignore_Case(Bytes(name), table);
            if (!found) {
                e.Kind = Race_Failure::Missing_Table;
                e.Engine_Text.clear();
            }
        }
        return {std::nullopt, e};
    }

    // "a = ? AND b = ?" with the values to bind, converted to the columns'
    // types. The column's name is the failure's when one is missing or its
    // value does not fit.
    struct Clause {
        QStringList Parts;
        QVariantList Values;
    };
    // Parts and Values grow together, one entry each per column, because the values are later
    // bound by position. The first column that fails ends the work, so no statement is built from
    // half a list.
    Race_Outcome<Clause> Columns_Clause(const Table& t, const std::string& table,
                                        const std::vector<Race_Column>& columns) const {
        Clause c;
        for (const auto& column : columns) {
            const auto field = t.Column(column.Name);
            if (!field)
                return {std::nullopt, Error(Race_Failure::Missing_Column, table, column.Name)};
            const auto value = To_Column(column.Value, field->metaType());
            if (!value) return {std::nullopt, Error(Race_Failure::Wrong_Type, table, column.Name)};
            c.Parts << Db().driver()->escapeIdentifier(field->name(), QSqlDriver::FieldName) +
                           " = ?";
            c.Values << *value;
        }
        return {c, {}};
    }

    // The common path of Lookup, List and Update's count. All names and criteria are checked
    // before the query is built. No matching row is the failure No_Row, so a result that is Ok has
    // at least one row.
    Race_Outcome<std::vector<Race_Row>> Select(const std::string& table,
                                               const std::vector<Race_Field>& fields,
                                               const std::vector<Race_Column>& criteria,
                                               bool first_only) {
        const auto t = Find_Table(table);
        if (!t.Ok()) return {std::nullopt, t.Error};
        QStringList names;
        for (const auto& f : fields) {
            const auto field = t.Value->Column(f.Name);
            if (!field) return {std::nullopt, Error(Race_Failure::Missing_Column, table, f.Name)};
            names << Db().driver()->escapeIdentifier(field->name(), QSqlDriver::FieldName);
        }
        const auto where = Columns_Clause(*t.Value, table, criteria);
        if (!where.Ok()) return {std::nullopt, where.Error};
        // No fields: the rows alone (whether there are any).
        QString sql = "SELECT " + (names.isEmpty() ? QString("*") : names.join(", ")) + " FROM " +
                      t.Value->Name;
        if (!where.Value->Parts.isEmpty()) sql += " WHERE " + where.Value->Parts.join(" AND ");
        QSqlQuery q(Db());
        // Has to be set before the query runs. The rows are read once from first to last, so the
        // driver need not keep earlier ones.
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            return {std::nullopt, Engine_Error(q.lastError(), Race_Failure::Failed, table)};
        for (const QVariant& v : where.Value->Values)
            q.addBindValue(v);
        if (!q.exec())
            return {std::nullopt, Engine_Error(q.lastError(), Race_Failure::Failed, table)};
        std::vector<Race_Row> rows;
        while (q.next()) {
            Race_Row row;
            // The columns were selected in the order of fields, so position i belongs to
            // fields[i]. Without fields each row is an empty Race_Row and only the number of rows
            // tells something.
            for (std::size_t i = 0; i < fields.size(); ++i) {
                auto value = From_Column(q.value(static_cast<int>(i)), fields[i].Type);
                // One value that does not convert fails the whole call, and the rows read before
                // it are dropped. A caller therefore never works with a list that lacks rows
                // unnoticed.
                if (!value)
                    return {std::nullopt, Error(Race_Failure::Wrong_Type, table, fields[i].Name)};
                row.push_back(std::move(*value));
            }
            rows.push_back(std::move(row));
            if (first_only) break;
        }
        // next() gives false at the end of the rows and also on an error, so without this check a
        // read broken off halfway would pass for a complete list.
        if (q.lastError().isValid())
            return {std::nullopt, Engine_Error(q.lastError(), Race_Failure::Failed, table)};
        if (rows.empty()) return {std::nullopt, Error(Race_Failure::No_Row, table)};
        return {std::move(rows), {}};
    }

    Race_Outcome<Race_Value> Lookup(const std::string& table,
                                    const std::vector<Race_Column>& criteria,
                                    const Race_Field& field) override {
        auto rows = Select(table, {field}, criteria, true);
        if (!rows.Ok()) return {std::nullopt, rows.Error};
        // Select was given one field and reports an empty result as a failure, so the first value
        // of the first row exists. When several rows match, the first one the engine delivers is
        // taken.
        return {std::move(rows.Value->front().front()), {}};
    }

    Race_Outcome<std::vector<Race_Row>> List(const std::string& table,
                                             const std::vector<Race_Field>& fields,
                                             const std::vector<Race_Column>& criteria) override {
        return Select(table, fields, criteria, false);
    }

    // Runs a writing statement; within the caller's transaction, or as one
    // of its own otherwise. The count of rows it changed.
    Race_Outcome<int> Write(const std::string& table, const QString& sql,
                            const QVariantList& values) {
        QSqlDatabase db = Db();
        // Decides who ends the transaction. If the caller began it, a failed statement is only
        // reported here, and undoing the earlier writes is left to the caller's Rollback.
        const bool own = !in_transaction_;
        if (own && !db.transaction())
            return {std::nullopt, Engine_Error(db.lastError(), Race_Failure::Failed, table)};
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok) {
            // The query keeps the error of whichever step failed, prepare or exec, so one branch
            // serves both. It is read before the rollback.
            Race_Error e = Engine_Error(q.lastError(), Race_Failure::Failed, table);
            if (own) db.rollback();
            return {std::nullopt, e};
        }
        // The count has to be taken before finish(), after which the query is inactive and knows
        // no count. finish() in turn releases the statement before the commit.
        const int count = q.numRowsAffected();
        q.finish();
        // A commit can fail on its own, for example on a lock. The rollback ends the transaction,
        // so that the next write can start a new one.
        if (own && !db.commit()) {
            Race_Error e = Engine_Error(db.lastError(), Race_Failure::Failed, table);
            db.rollback();
            return {std::nullopt, e};
        }
        return {count, {}};
    }

    // The keys become the WHERE part and the values the SET part. Without values nothing is run
    // and the count is 0; without keys the statement applies to every row of the table.
    Race_Outcome<int> Update(const std::string& table, const std::vector<Race_Column>& keys,
                             const std::vector<Race_Column>& values) override {
        const auto t = Find_Table(table);
        if (!t.Ok()) return {std::nullopt, t.Error};
        const auto where = Columns_Clause(*t.Value, table, keys);
        if (!where.Ok()) return {std::nullopt, where.Error};
        const auto set = Columns_Clause(*t.Value, table, values);
        if (!set.Ok()) return {std::nullopt, set.Error};
        if (set.Value->Parts.isEmpty()) return {0, {}};
        QString sql = "UPDATE " + t.Value->Name + " SET " + set.Value->Parts.join(", ");
        if (!where.Value->Parts.isEmpty()) sql += " WHERE " + where.Value->Parts.join(" AND ");
        // Binding goes by position and SET stands before WHERE, so its values come first. With two
        // values and one key, the key belongs to the third mark.
        auto count = Write(table, sql, set.Value->Values + where.Value->Values);
        if (count.Ok() && (*count.Value < 0 || !driver_row_counts_)) {
            // The driver does not know how many rows it changed: taken as
            // none, an existing result row would be added a second time and
            // a leading coefficient said to have no row. The rows the WHERE
            // selects are the rows the statement changed.
            const auto rows = Select(table, {}, keys, false);
            // The rows are counted after the change, so the values must not alter a column the
            // keys test. Setting tasPk to 2 where tasPk is 1 would leave no row to count.
            if (rows.Ok()) {
                count.Value = static_cast<int>(rows.Value->size());
            } else if (rows.Error.Kind == Race_Failure::No_Row) {
                // Select calls an empty result a failure, but for an update it is an ordinary
                // answer: no row had these keys.
                count.Value = 0;
            } else {
                return {std::nullopt, rows.Error};
            }
        }
        return count;
    }

    Race_Error Insert(const std::string& table, const std::vector<Race_Column>& values) override {
        const auto t = Find_Table(table);
        if (!t.Ok()) return t.Error;
        const auto set = Columns_Clause(*t.Value, table, values);
        if (!set.Ok()) return set.Error;
        QStringList names, marks;
        // Reuses the checked and converted columns of Columns_Clause and takes the names back out
        // of its parts. The 4 is the length of " = ?", so the two places have to change together.
        // Names, marks and bound values stay in the same order.
        for (const QString& part : set.Value->Parts) {
            names << part.left(part.size() - 4); // without " = ?"
            marks << "?";
        }
        const QString sql = "INSERT INTO " + t.Value->Name + " (" + names.join(", ") +
                            ") VALUES (" + marks.join(", ") + ")";
        // Only the error is passed on; the number of rows added is dropped.
        return Write(table, sql, set.Value->Values).Error;
    }

    Race_Error Begin() override {
        // Transactions do not nest. A second Begin changes nothing, and the first Commit or
        // Rollback ends the transaction for everybody.
        if (in_transaction_) return {};
        QSqlDatabase db = Db();
        if (!db.transaction()) return Engine_Error(db.lastError(), Race_Failure::Failed, {});
        // Set only once the engine has agreed. From here on Write leaves starting and ending the
        // transaction to the caller.
        in_transaction_ = true;
        return {};
    }
    Race_Error Commit() override {
        // Without a transaction there is nothing to store, because each write has already
        // committed by itself, and this counts as success.
        if (!in_transaction_) return {};
        QSqlDatabase db = Db();
        // A failed commit also ends the transaction: the rows are undone and the flag is cleared,
        // so the caller need not call Rollback, and later writes use transactions of their own
        // again.
        if (!db.commit()) {
            Race_Error e = Engine_Error(db.lastError(), Race_Failure::Failed, {});
            db.rollback();
            in_transaction_ = false;
            return e;
        }
        in_transaction_ = false;
        return {};
    }
    // May be called at any time, also after a failed Commit, when it does nothing. The flag is
    // cleared whatever the engine answers.
    void Rollback() override {
        if (!in_transaction_) return;
        Db().rollback();
        in_transaction_ = false;
    }

  private:
    // The key in Qt's list of connections, used by Db() and by the destructor.
    QString name_;
    std::string path_;
    bool sqlite_;
    // When false, Update ignores the driver's number and counts the rows with a query.
    bool driver_row_counts_;
    bool in_transaction_ = false;
};

// ODBC's quoting for values in a connection string: inside braces a semicolon does not end the
// value, and a closing brace is written twice. The value a}b becomes {a}}b}.
std::string Braced(const std::string& value) {
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    return out + "}";
}

} // namespace

// The name has to match the one under which the driver is registered with ODBC on the machine, or
// the connection cannot be opened.
std::string Sql_Race_Options::Default_Access_Driver() {
#ifdef _WIN32
    return "Microsoft Access Driver (*.mdb, *.accdb)";
#else
    return "MDBTools";
#endif
}

// Goes by the file's ending alone, in any case, and not by its content. A path without an ending
// is therefore treated as SQLite.
bool Is_Access_File(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    return Equals_Ignore_Case(ext, ".mdb") || Equals_Ignore_Case(ext, ".accdb");
}

std::string Access_Connection_String(const std::string& driver, const std::string& path) {
    return "DRIVER=" + Braced(driver) + ";DBQ=" + Braced(path) + ";";
}

Race_Outcome<std::vector<Race_Task>>
Sql_Race_Database::Read_Tasks(const std::string& database_path) {
    // Open makes a new SQLite file where there is none. Reading the tasks should not leave an
    // empty database behind, so a missing file is refused here first.
    const std::filesystem::path given(database_path);
    if (!Find_Existing(given.parent_path().string(), given.filename().string())) {
        Race_Error missing;
        missing.Kind = Race_Failure::Cannot_Open;
        missing.Database = database_path;
        missing.Engine_Text = "the file does not exist";
        return {std::nullopt, missing};
    }
    return Race_Database::Read_Tasks(database_path);
}

Race_Outcome<std::unique_ptr<Race_Connection>>
Sql_Race_Database::Open(const std::string& database_path) {
    Race_Error error;
    error.Database = database_path;
    // The file as it is spelt on disk: folders from Windows come in any case.
    const std::filesystem::path given(database_path);
    const std::string path = Resolve(given.parent_path().string(), given.filename().string());
    const bool access = Is_Access_File(path);
    const QString driver = access ? "QODBC" : "QSQLITE";
    // Asked before the connection is registered, so that the failure can name the missing driver.
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        error.Kind = Race_Failure::Cannot_Open;
        error.Engine_Text = "the Qt SQL driver " + Bytes(driver) + " is not installed";
        return {std::nullopt, error};
    }
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    // Only a SQLite file is made, when it is absent or has no bytes. The size is asked only of a
    // file that exists, and if the question fails the answer is not 0, so such a file gets no
    // tables.
    const bool create = !access && (!existed || std::filesystem::file_size(path, ec) == 0);
    // SQLite can make the file but not its folder. A bare file name has no parent path, and then
    // the current folder is the one meant.
    if (create &&
        !Is_Directory(given.parent_path().string().empty() ? "." : given.parent_path().string())) {
        error.Kind = Race_Failure::Cannot_Open;
        error.Engine_Text = "the folder does not exist";
        return {std::nullopt, error};
    }
    // Qt replaces a connection that is added under a name already in use. The object's address and
    // a running number keep connections that are open at the same time apart.
    const QString name =
        QString("qv_race_%1_%2").arg(reinterpret_cast<quintptr>(this)).arg(++connections_);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        if (access) {
            db.setDatabaseName(Q(Access_Connection_String(options_.Access_Driver, path)));
        } else {
            // The path is turned into text by the file system's encoding here, not as Latin-1, so
            // that Qt encodes it back to the same bytes when it opens the file.
            db.setDatabaseName(QFile::decodeName(QByteArray::fromStdString(path)));
            // How long SQLite waits for another program's lock before it gives up with the busy
            // code that Engine_Error reports as Locked.
            db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.Busy_Timeout_Ms));
        }
    }
    // From here the object owns the registered name, so the failing returns below also remove it
    // from Qt's list.
    auto connection =
        std::make_unique<Sql_Race_Connection>(name, path, !access, options_.Use_Driver_Row_Counts);
    // Declared after connection and therefore destroyed before it, which leaves no handle when the
    // destructor removes the entry.
    QSqlDatabase db = connection->Db();
    if (!db.open())
        return {std::nullopt,
                connection->Engine_Error(db.lastError(), Race_Failure::Cannot_Open, {})};
    if (Race_Error e = connection->Prepare(create); e.Failed()) {
        // The order matters: the handle is given up first, then the connection is closed and
        // removed, and only then is the file deleted, since Windows does not delete a file that is
        // still open. A file that was there before stays, even an empty one.
        db = QSqlDatabase();
        connection.reset();
        if (!existed) Remove_File(path); // leave no half-made database behind
        return {std::nullopt, e};
    }
    return {std::unique_ptr<Race_Connection>(std::move(connection)), {}};
}

} // namespace qv
