/*
 * Hands out new keys for inserted rows in one of three ways, chosen by prepare() from the
 * statement text: a PL/SQL block run for each key, a NEXTVAL select run for each key, or a MAX
 * select run once whose result is then counted upward locally. prepare() must run before next().
 * m_next holds the pending number, with -1 meaning none. next() fills it, and then used() or
 * failed() decides whether it advances, is kept, or is dropped.
 */
#include "transfer/Numbering.h"

#include "transfer/TransferContext.h"

#include "oracle/OracleQuery.h"
#include "runtime/RunUi.h"

namespace zvt::transfer {

Numbering::Numbering() = default;
Numbering::~Numbering() = default;
Numbering::Numbering(Numbering &&) noexcept = default;
Numbering &Numbering::operator=(Numbering &&) noexcept = default;

QString Numbering::getSequenceBlock(TransferContext &ctx, const QString &table)
{
    // The block assigns the bind variable naslednji, and its text contains getSequence, so
    // prepare() given this text picks the Block form and declares that variable.
    return ctx.substitute(QStringLiteral("begin :naslednji:=vrba.getSequence('") + table + QStringLiteral("'); end;"));
}

bool Numbering::prepare(TransferContext &ctx, const QString &statement, const QString &table, const QString &column)
{
    m_ctx = &ctx;
    m_statement = statement;
    // Clears any number left from an earlier prepare, so the first next() fetches anew.
    m_next = -1;
    const QString &s = statement;
    // The tests run in this order, so a statement naming both GETSEQUENCE and NEXTVAL is run as a
    // block.
    if (s.contains(QLatin1String("GETSEQUENCE"), Qt::CaseInsensitive)) {
        auto q = std::make_unique<TOracleQuery>(&ctx.session());
        q->SQL() << s;
        q->DeclareVariable(QStringLiteral("naslednji"), otInteger);
        m_query = std::move(q);
        m_form = Form::Block;
    } else if (s.contains(QLatin1String("NEXTVAL"), Qt::CaseInsensitive)) {
        auto q = std::make_unique<TOracleDataSet>(&ctx.session());
        q->SQL() << s;
        m_query = std::move(q);
        m_form = Form::Sequence;
    } else if (s.contains(QLatin1String("MAX("), Qt::CaseInsensitive)) {
        // Run once; the numbers go on upward from there. A statement that gives the highest key
        // in use (a plain MAX) starts one above it, one that already adds one starts at its
        // value: whichever the table shows is free.
        try {
            TOracleDataSet q(&ctx.session());
            q.SQL() << s;
            q.Open();
            // When the select gives no row, v is 0 and the start below becomes 1. When MAX gives
            // 57 and key 57 exists, the start is 58; a statement adding one gives 58, which is
            // free, so it stays 58.
            const qint64 v = q.Eof() ? 0 : q.FieldAsInteger(QStringLiteral("naslednji"));
            q.Close();
            TOracleDataSet taken(&ctx.session());
            taken.SQL() << QStringLiteral("select count(*) n from ") + table + QStringLiteral(" where ") + column + QStringLiteral("=:v");
            taken.DeclareVariable(QStringLiteral("v"), otInteger);
            taken.SetVariable(QStringLiteral("v"), v);
            taken.Open();
            const bool isTaken = taken.FieldAsInteger(QStringLiteral("n")) > 0;
            taken.Close();
            m_next = qMax<qint64>(isTaken ? v + 1 : v, 1);
        } catch (const EOracleError &e) {
            ctx.ui().showMessage(QStringLiteral("Napaka v stavku za automatično šifriranje\r\n\r\n") + e.Message(), DialogKind::Error);
            return false;
        }
        m_form = Form::Max;
    } else {
        ctx.ui().showMessage(QStringLiteral("Stavek za automatično številčenje mora vsebovati NEXTVAL,GETSEQUENCE ali MAX!"),
                             DialogKind::Error);
        return false;
    }
    return true;
}

std::optional<qint64> Numbering::next()
{
    // For Block and Sequence, a number already fetched but not yet marked used or failed is given
    // again, so calling next() twice does not spend two keys.
    if (m_form == Form::Max || m_next >= 1)
        return m_next;
    qint64 n = 0;
    if (m_form == Form::Block) {
        auto *q = static_cast<TOracleQuery *>(m_query.get());
        q->Execute();
        n = q->GetVariable(QStringLiteral("naslednji")).toLongLong();
    } else if (m_form == Form::Sequence) {
        auto *q = static_cast<TOracleDataSet *>(m_query.get());
        q->Open();
        n = q->Eof() ? 0 : q->FieldAsInteger(QStringLiteral("naslednji"));
        q->Close();
    }
    // A result of zero or below, including a select with no row, is taken as the numbering not
    // working, and the whole run is asked to stop.
    if (n < 1) {
        m_ctx->ui().showMessage(QStringLiteral(" AUTOMATSKO ŠTEVILČENJE NE DELA !\r\n\r\n") + m_statement, DialogKind::Error);
        m_ctx->requestCancel();
        return std::nullopt;
    }
    m_next = n;
    return n;
}

void Numbering::used()
{
    // For MAX, 58 used makes 59 the next key. The other forms drop the number so next() fetches a
    // fresh one.
    m_next = m_form == Form::Max ? m_next + 1 : -1;
}

}  // namespace zvt::transfer

namespace zvt::transfer {

void Numbering::failed()
{
    // MAX keeps the same number for the next row to try again. The other forms drop it.
    if (m_form != Form::Max)
        m_next = -1;
}

}  // namespace zvt::transfer
