/*
 * Turns the served schema's dictionary into widths for transfer-file fields. The owner is fixed
 * when the object is built. find reads every column of a table from all_tab_columns on that
 * table's first request and caches each one under "TABLE.COLUMN". After that, width and
 * integerWidth only look up the cache.
 */
#include "groups/ColumnWidths.h"

#include "transfer/TransferContext.h"

#include "oracle/OracleQuery.h"

namespace zvt::groups {

namespace {
// The width of a DATE or TIMESTAMP column, enough for the 19-character "DD.MM.YYYY HH24:MI:SS"
// text.
constexpr int StampWidth = 19;
constexpr int LongTextWidth = 255;
// The width used for a number column that has no precision.
constexpr int UnboundedNumberWidth = 40;
}  // namespace

ColumnWidths::ColumnWidths(transfer::TransferContext &ctx) : m_ctx(ctx)
{
    const QString s = ctx.substitute(QStringLiteral("vrba.x"));
    // The owner is the substituted text before its first "." (left(-1) gives the whole text when
    // there is none), upper-cased to match the dictionary's owner column.
    m_owner = s.left(s.indexOf(QLatin1Char('.'))).toUpper();
}

const ColumnWidths::Column *ColumnWidths::find(const QString &table, const QString &column, QString *error)
{
    // m_read is keyed by the exact table text, so the same table in another case is read again.
    if (!m_read.contains(table))
        read(table);
    // The column is not upper-cased here, while read stores upper-cased names, so callers must
    // pass upper-case column names, as the layouts do.
    const auto it = m_columns.constFind(table + QLatin1Char('.') + column);
    if (it == m_columns.constEnd()) {
        *error = QStringLiteral("stolpca %1.%2.%3 ni v slovarju baze").arg(m_owner, table, column);
        return nullptr;
    }
    return &it.value();
}

int ColumnWidths::width(const QString &table, const QString &column, QString *error)
{
    const Column *c = find(table, column, error);
    return c ? c->width : 0;
}

int ColumnWidths::integerWidth(const QString &table, const QString &column, QString *error)
{
    const Column *c = find(table, column, error);
    if (!c)
        return 0;
    if (c->precision < 0) {
        *error = QStringLiteral("stolpec %1.%2.%3 ni število").arg(m_owner, table, column);
        return 0;
    }
    // For example, NUMBER(9) gives 10, and a number without precision (stored as 0) gives 40.
    return c->precision >= 1 ? c->precision + 1 : UnboundedNumberWidth;
}

void ColumnWidths::read(const QString &table)
{
    // The table is marked before the query, so it is queried at most once, even when the
    // dictionary lists no column for it.
    m_read.insert(table);
    TOracleDataSet quCol(&m_ctx.session());
    quCol.SQL() << QStringLiteral("select * from all_tab_columns where owner=:upor and table_name=:tabela");
    quCol.BindVariable(QStringLiteral("upor"), otString, m_owner);
    quCol.BindVariable(QStringLiteral("tabela"), otString, table);
    quCol.Open();
    while (!quCol.Eof()) {
        const QString type = quCol.FieldAsString(QStringLiteral("data_type")).toUpper();
        Column c;
        if (type == QLatin1String("NUMBER") || type == QLatin1String("INTEGER") || type == QLatin1String("FLOAT")) {
            const int precision = int(quCol.FieldAsInteger(QStringLiteral("data_precision")));
            const int scale = int(quCol.FieldAsInteger(QStringLiteral("data_scale")));
            c.precision = qMax(precision, 0);
            // For example, NUMBER(10,2) gives 10 + 1 + 1 = 12 and NUMBER(10) gives 11.
            c.width = precision >= 1 ? precision + 1 + (scale > 0 ? 1 : 0) : UnboundedNumberWidth;
        } else if (type == QLatin1String("DATE") || type.startsWith(QLatin1String("TIMESTAMP"))) {
            c.width = StampWidth;
        } else {
            // For example, VARCHAR2(4000) is cut to 255.
            c.width = qMin(int(quCol.FieldAsInteger(QStringLiteral("data_length"))), LongTextWidth);
        }
        // A known column always has a width of at least 1, so a result of 0 from width means only
        // an unknown column.
        c.width = qMax(c.width, 1);
        m_columns.insert(table + QLatin1Char('.') + quCol.FieldAsString(QStringLiteral("column_name")).toUpper(), c);
        quCol.Next();
    }
    quCol.Close();
}

}  // namespace zvt::groups
