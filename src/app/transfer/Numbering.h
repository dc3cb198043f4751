// New keys for inserted rows: from the database's numbering function (a block that sets
// `:naslednji`, such as "begin :naslednji:=vrba.getSequence('KG000SS0'); end;"), from a
// sequence (a select of NEXTVAL into the column `naslednji`), or from the highest key in use
// (a select of MAX, run once, the numbers going on upward from there).
//
// A number is taken only when a row is about to be written, and counted as used only when the
// row was written. A failed insert keeps a MAX number for the next row; a number of the
// database's function or of a sequence is dropped after a failed insert, since it may be the
// very key that made the insert fail (a counter behind the table's keys), and the function
// never hands it out again anyway.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class TOracleStatement;

namespace zvt::transfer {

class TransferContext;

class Numbering {
public:
    enum class Form { None, Block, Sequence, Max };

    Numbering();
    ~Numbering();
    Numbering(Numbering &&) noexcept;
    Numbering &operator=(Numbering &&) noexcept;

    // The block of the numbering function for `table` ("begin :naslednji:=vrba.getSequence('TABLE');
    // end;", passed through the schema substitution).
    static QString getSequenceBlock(TransferContext &ctx, const QString &table);

    // Prepares the numbering from `statement` (upper-cased, as structure files give it): a form
    // is chosen by the word GETSEQUENCE, NEXTVAL or MAX( in it. For MAX the statement runs once
    // here, and a number the table `table` already has in `column` is passed over. False, with
    // the message shown, when the statement has none of the forms or fails.
    bool prepare(TransferContext &ctx, const QString &statement, const QString &table, const QString &column);

    Form form() const { return m_form; }

    // The number for the next new row. A number below 1 shows " AUTOMATSKO ŠTEVILČENJE NE DELA !"
    // with the statement, asks the run to stop, and gives nothing. Statement errors throw.
    std::optional<qint64> next();
    // The number given by next() went into a row.
    void used();
    // The insert with the number given by next() failed.
    void failed();

private:
    TransferContext *m_ctx = nullptr;
    Form m_form = Form::None;
    QString m_statement;
    std::unique_ptr<TOracleStatement> m_query;
    qint64 m_next = -1;
};

}  // namespace zvt::transfer
