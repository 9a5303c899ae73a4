// What the PostgreSQL backend adds: parameters numbered for the server, values that
// come back exactly as they went, faults read like SQLite's, transactions, long
// results read a row at a time. Each runs on both backends where the behaviour is
// shared.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>

#include "platform/dataset/row_layout.h"
#include "platform/sql/database.h"
#include "platform/sql/pg_connection.h"
#include "platform/sql/sql_parameters.h"
#include "sql_backends.h"

namespace pag {
namespace {

TEST(SqlParameters, NamesBecomeNumbersOnePerName) {
    NumberedSql n = numberParameters(
        "SELECT :A, :b, :a::integer, ':A literal', \"x:y\" -- :C\n FROM T WHERE x = ? /* :D */");
    EXPECT_EQ(n.text,
              "SELECT $1, $2, $1::integer, ':A literal', \"x:y\" -- :C\n FROM T WHERE x = $3 /* "
              ":D */");
    ASSERT_EQ(n.names.size(), 3u);
    EXPECT_EQ(n.names[0], "A");
    EXPECT_EQ(n.names[1], "b");
    EXPECT_EQ(n.names[2], "");  // positional
    EXPECT_EQ(namedParameters("SELECT x::date, :P_DT::date, ?"), std::vector<std::string>{"P_DT"});
    EXPECT_TRUE(onlyBlanksOrComments(" -- nada\n /* nada */ "));
    EXPECT_FALSE(onlyBlanksOrComments("'x'"));
    EXPECT_EQ(afterFirstStatement("SELECT ';'; -- fim"), " -- fim");
}

TEST(PostgresUri, ChosenByTheConnectionStringAndDescribedWithoutPassword) {
    EXPECT_TRUE(isPostgresUri("postgresql://u@h/db"));
    EXPECT_TRUE(isPostgresUri("postgres://h/db"));
    EXPECT_FALSE(isPostgresUri("/tmp/postgresql.db"));
    EXPECT_FALSE(isPostgresUri(":memory:"));
    EXPECT_EQ(PgConnection::describe("postgresql://ana:segredo@127.0.0.1:1/pag"),
              "PostgreSQL pag em 127.0.0.1:1 (usuário ana)");
    // Nothing listens on port 1: a clear failure naming the database, not the password.
    std::string msg = errorOf([] { Database db("postgresql://ana:segredo@127.0.0.1:1/pag"); });
    EXPECT_EQ(msg.find("Não foi possível abrir o banco de dados PostgreSQL pag em 127.0.0.1:1 "
                       "(usuário ana): a conexão com o servidor PostgreSQL falhou ("),
              0u)
        << msg;
    EXPECT_EQ(msg.find("segredo"), std::string::npos) << msg;
}

class Backends : public BackendTest {};
PAG_ON_BOTH_BACKENDS(Backends);

TEST_P(Backends, ANameUsedTwiceBindsOneValue) {
    Statement st =
        db().prepare("SELECT :P_A AS A, :p_a AS B, ':P_A' AS C, CAST(:P_N AS INTEGER) + :P_N AS D");
    EXPECT_EQ(st.parameterCount(), pg() ? 2 : 3);  // SQLite: each spelling
    st.bind("P_A", "x:y");
    st.bind("P_N", int64_t{20});
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.column(0), Value("x:y"));
    EXPECT_EQ(st.column(1), Value("x:y"));
    EXPECT_EQ(st.column(2), Value(":P_A"));
    EXPECT_EQ(st.column(3), Value(int64_t{40}));
    EXPECT_EQ(st.columnName(3), "D");
}

TEST_P(Backends, EveryTypeComesBackExactly) {
    db().exec(
        "CREATE TABLE V (K INTEGER PRIMARY KEY, T VARCHAR(20), F DOUBLE PRECISION, "
        "M NUMERIC(17,2), I BIGINT, B INTEGER, D DATE, L " +
        std::string(pg() ? "BYTEA" : "BLOB") + ")");
    Statement ins = db().prepare("INSERT INTO V VALUES (:K, :T, :F, :M, :I, :B, :D, :L)");
    const double money[] = {0.1 + 0.2, 1234.56, 1e15 / 100, -0.01, 0.0};
    for (int k = 0; k < 5; ++k) {
        ins.clearBindings();
        ins.bind("K", int64_t{k});
        ins.bind("F", money[k]);
        ins.bind("M", std::round(money[k] * 100) / 100);
        EXPECT_EQ(ins.execute(), 1);
    }
    ins.bind("K", int64_t{5});
    ins.bind("T", "");
    ins.bind("I", int64_t{-9007199254740993});
    ins.bind("B", true);
    ins.bind("D", Date::fromYmd(2024, 2, 29));
    ins.bind("L", Blob{std::string("\0a\0\xff", 4)});
    ins.execute();
    ins.bind("K", int64_t{6});
    ins.bind("D", Date());  // the empty date is null
    ins.bind("L", Blob{});
    ins.execute();
    EXPECT_EQ(db().changes(), 1);

    Statement sel = db().prepare("SELECT F, M, T, I, B, D, L FROM V ORDER BY K");
    for (double m : money) {
        ASSERT_TRUE(sel.step());
        EXPECT_EQ(sel.column(0).asFloat(), m);  // bit for bit
        EXPECT_EQ(sel.column(1, FieldType::Float).asFloat(), std::round(m * 100) / 100);
        EXPECT_TRUE(sel.column(2).isNull());
    }
    ASSERT_TRUE(sel.step());
    EXPECT_EQ(sel.column(2), Value(""));  // empty text is not null
    EXPECT_EQ(sel.text(2), "");
    EXPECT_EQ(sel.column(3), Value(int64_t{-9007199254740993}));
    EXPECT_EQ(sel.column(4), Value(int64_t{1}));
    EXPECT_EQ(sel.column(4, FieldType::Boolean), Value(true));
    EXPECT_EQ(sel.column(5), Value("2024-02-29"));
    EXPECT_EQ(sel.column(5, FieldType::Date), Value(Date::fromYmd(2024, 2, 29)));
    EXPECT_EQ(sel.column(6), Value(Blob{std::string("\0a\0\xff", 4)}));
    EXPECT_EQ(sel.text(6), std::string_view("\0a\0\xff", 4));
    ASSERT_TRUE(sel.step());
    EXPECT_TRUE(sel.column(5).isNull());
    EXPECT_EQ(sel.column(6), Value(Blob{}));
    EXPECT_FALSE(sel.step());

    EXPECT_EQ(sel.columnDeclaredType(2), "VARCHAR(20)");
    EXPECT_EQ(sel.columnDeclaredType(5), "DATE");
    if (pg()) {
        EXPECT_EQ(sel.columnDeclaredType(1), "NUMERIC(17,2)");
        EXPECT_EQ(sel.columnDeclaredType(0), "DOUBLE PRECISION");
        EXPECT_EQ(sel.columnDeclaredType(3), "BIGINT");
        // Beyond a double's range a number is refused, never read as 0.
        Statement huge = db().prepare("SELECT CAST('1e400' AS NUMERIC) AS X");
        ASSERT_TRUE(huge.step());
        EXPECT_NE(errorOf([&] { huge.column(0, FieldType::Float); }).find("não é um número"),
                  std::string::npos);
    }
}

TEST_P(Backends, ConstraintFaultsReadTheSameOnBoth) {
    db().exec(
        "CREATE TABLE EMPRESA (CDEMPRESA VARCHAR(2) PRIMARY KEY, NMEMPRESA VARCHAR(40) "
        "NOT NULL);"
        "CREATE TABLE FILIAL (CDFILIAL VARCHAR(4), CDEMPRESA VARCHAR(2) REFERENCES "
        "EMPRESA (CDEMPRESA), UNIQUE (CDFILIAL, CDEMPRESA));"
        "INSERT INTO EMPRESA VALUES ('01', 'UM');"
        "INSERT INTO FILIAL VALUES ('0001', '01');");
    auto fault = [&](const char* sql, int code) {
        try {
            db().prepare(sql).execute();
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), code) << sql;
            return std::string(e.what());
        }
        return std::string("(nenhum erro)");
    };
    const std::string violation =
        "Erro ao executar o comando SQL: violação de restrição de "
        "integridade (";
    EXPECT_EQ(fault("INSERT INTO FILIAL VALUES ('0001', '01')", SQLITE_CONSTRAINT_UNIQUE),
              violation + "UNIQUE constraint failed: FILIAL.CDFILIAL, FILIAL.CDEMPRESA).");
    EXPECT_EQ(fault("INSERT INTO EMPRESA VALUES ('01', 'X')", SQLITE_CONSTRAINT_PRIMARYKEY),
              violation + "UNIQUE constraint failed: EMPRESA.CDEMPRESA).");
    EXPECT_EQ(fault("INSERT INTO FILIAL VALUES ('0002', '99')", SQLITE_CONSTRAINT_FOREIGNKEY),
              violation + "FOREIGN KEY constraint failed).");
    EXPECT_EQ(fault("INSERT INTO EMPRESA VALUES ('02', NULL)", SQLITE_CONSTRAINT_NOTNULL),
              violation + "NOT NULL constraint failed: EMPRESA.NMEMPRESA).");
    // The failed statement runs again once the value is right.
    Statement st = db().prepare("INSERT INTO EMPRESA VALUES (:C, 'DOIS')");
    st.bind("C", "01");
    EXPECT_THROW(st.execute(), DatabaseError);
    st.bind("C", "02");
    EXPECT_EQ(st.execute(), 1);
}

TEST_P(Backends, ATransactionLeftWithoutCommitIsUndone) {
    db().exec("CREATE TABLE T (A VARCHAR(5) PRIMARY KEY)");
    {
        Transaction tx(db(), TransactionMode::Immediate);
        db().prepare("INSERT INTO T VALUES ('a')").execute();
        EXPECT_TRUE(db().inTransaction());
    }
    EXPECT_FALSE(db().inTransaction());
    {
        // A fault inside leaves the transaction to be undone, on PostgreSQL refusing
        // anything else until then.
        Transaction tx(db());
        db().exec("INSERT INTO T VALUES ('b')");
        EXPECT_THROW(db().exec("INSERT INTO T VALUES ('b')"), DatabaseError);
    }
    EXPECT_FALSE(db().inTransaction());
    Statement count = db().prepare("SELECT count(*) FROM T");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.column(0), Value(int64_t{0}));
}

TEST_P(Backends, ImmediateTransactionsWriteOneAtATime) {
    if (!pg()) GTEST_SKIP() << "SQLite: Transaction.ImmediateTakesTheWriteLockAtOnce";
    db().exec("CREATE TABLE T (A VARCHAR(5))");
    std::unique_ptr<Database> other = testDb().another(0);  // no waiting: a lock shows at once
    Transaction held(db(), TransactionMode::Immediate);
    try {
        Transaction second(*other, TransactionMode::Immediate);
        FAIL() << "two connections held the write lock";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY);
        EXPECT_NE(std::string(e.what()).find("bloqueado por outra conexão"), std::string::npos);
    }
    EXPECT_FALSE(other->inTransaction());
    db().exec("INSERT INTO T VALUES ('a')");
    held.commit();
    Transaction now(*other, TransactionMode::Immediate);
    other->exec("INSERT INTO T VALUES ('b')");
    now.commit();
}

TEST_P(Backends, ALongResultIsReadRowByRowWhileOtherStatementsRun) {
    db().exec(
        "CREATE TABLE N (I INTEGER, V DOUBLE PRECISION);"
        "WITH RECURSIVE S (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM S WHERE I < 100000)"
        " INSERT INTO N SELECT I, I / 100.0 FROM S");
    Statement sel = db().prepare("SELECT I, V FROM N ORDER BY I");
    int64_t rows = 0, sum = 0;
    double cents = 0;
    while (sel.step()) {
        ++rows;
        sum += sel.column(0).asInteger();
        cents += sel.column(1).asFloat();
        if (rows == 10) {
            // Another statement on the same connection in the middle of the reading.
            Statement mid = db().prepare("SELECT count(*) FROM N WHERE I > :I");
            mid.bind("I", int64_t{99990});
            ASSERT_TRUE(mid.step());
            EXPECT_EQ(mid.column(0), Value(int64_t{10}));
        }
    }
    EXPECT_EQ(rows, 100000);
    EXPECT_EQ(sum, int64_t{100000} * 100001 / 2);
    EXPECT_NEAR(cents, 50000500.0, 1e-3);
    // Left halfway, the statement starts over when reset.
    ASSERT_TRUE(sel.step());
    ASSERT_TRUE(sel.step());
    sel.reset();
    ASSERT_TRUE(sel.step());
    EXPECT_EQ(sel.column(0), Value(int64_t{1}));
}

TEST_P(Backends, ColumnsGoStraightIntoPacketRows) {
    db().exec("CREATE TABLE R (T VARCHAR(5), D DATE, M NUMERIC(15,2), I INTEGER, Z VARCHAR(5))");
    db().exec("INSERT INTO R VALUES ('ab', '2024-02-29', 1234.56, 7, NULL)");
    Statement st = db().prepare("SELECT T, D, M, I, I, D, M, Z FROM R");
    ASSERT_TRUE(st.step());
    RowLayout layout({FieldType::Text, FieldType::Date, FieldType::Float, FieldType::Integer,
                      FieldType::Float, FieldType::Text, FieldType::Text, FieldType::Date});
    RowWriter w(layout);
    for (int i = 0; i < 8; ++i)
        st.writeColumn(i, w);
    const std::vector<Value> row = layout.decode(w.finish());
    EXPECT_EQ(row[0], Value("ab"));
    EXPECT_EQ(row[1], Value(Date::fromYmd(2024, 2, 29)));
    EXPECT_EQ(row[2], Value(1234.56));
    EXPECT_EQ(row[3], Value(int64_t{7}));
    EXPECT_EQ(row[4], Value(7.0));
    EXPECT_EQ(row[5], Value("2024-02-29"));
    EXPECT_EQ(row[6], Value("1234.56"));
    EXPECT_TRUE(row[7].isNull());
    // A value that does not fit its field names the column.
    RowLayout wrong({FieldType::Date});
    RowWriter bad(wrong);
    EXPECT_NE(errorOf([&] { st.writeColumn(0, bad); }).find("da coluna T não é uma data"),
              std::string::npos);
}

TEST_P(Backends, WhatOnlySqliteOffersSaysSoOnPostgres) {
    if (!pg()) {
        EXPECT_NE(db().handle("Auditoria de gravações"), nullptr);
        EXPECT_EQ(db().journalMode(), "memory");
        return;
    }
    EXPECT_EQ(errorOf([&] { db().handle("Auditoria de gravações"); }),
              "Auditoria de gravações ainda não disponível em PostgreSQL.");
    EXPECT_NE(errorOf([&] { db().lastInsertRowId(); }).find("use INSERT ... RETURNING"),
              std::string::npos);
    EXPECT_EQ(db().journalMode(), "postgresql");
    EXPECT_EQ(errorOf([&] { db().prepare("SELECT 1; SELECT 2"); }),
              "O comando SQL tem mais de uma instrução; use um comando por vez ou um script.");
    EXPECT_EQ(errorOf([&] { db().prepare(" -- nada\n"); }), "O comando SQL está vazio.");
    Statement st = db().prepare("SELECT :T AS T");
    EXPECT_NE(errorOf([&] { st.bind("T", std::string("a\0b", 3)); }).find("caractere nulo"),
              std::string::npos);
}

}  // namespace
}  // namespace pag
