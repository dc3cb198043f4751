/*
 * Classifies Oracle column type names, pads CHAR keys, turns DBF number text into bind values and
 * picks each column's bind variable type. The type tests share isPartOf, a substring test against
 * a comma list, while isClobType and LongTextFieldType compare whole names; longTextKind maps
 * LongTextFieldType's DBF kind onto the long-text store's kinds.
 */
#include "transfer/ColumnValues.h"

#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"

#include "formats/NumberText.h"
#include "oracle/OracleQuery.h"
#include "runtime/RunUi.h"

#include <optional>

namespace zvt::transfer {

namespace {

// An empty type gives false, since any text contains the empty string; otherwise any piece of the
// list counts, so "CHAR" and "VARCHAR" both match "CHAR,VARCHAR2".
bool isPartOf(const QString &type, const char *list)
{
    return !type.isEmpty() && QString::fromLatin1(list).contains(type);
}

}  // namespace

bool isNumberType(const QString &type)
{
    return isPartOf(type, "NUMBER,INTEGER");
}

bool isCharType(const QString &type)
{
    return isPartOf(type, "CHAR,VARCHAR2");
}

bool isClobType(const QString &type)
{
    return type == QLatin1String("MEMO") || type == QLatin1String("CLOB");
}

QString trimRight(QString s)
{
    // Only spaces are removed; tabs and other whitespace stay.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

QString PadCharKey(const QString &value, int length, const QString &type)
{
    if (type.startsWith(QLatin1String("VARCHAR")))
        return value;
    // Example: "AB" with length 5 gives "AB   "; a value already as long or longer comes back
    // uncut, as qMax keeps the count at zero.
    return value + QString(qMax<qsizetype>(length - value.size(), 0), QLatin1Char(' '));
}

TOracleType bindType(TransferContext &ctx, const QString &type)
{
    // Later tests overwrite earlier ones; the optional stays empty only when no test matched, and
    // only then is the message shown.
    std::optional<TOracleType> t;
    if (isPartOf(type, "CHAR,VARCHAR2"))
        t = otString;
    if (isPartOf(type, "INTEGER"))
        t = otInteger;
    if (isPartOf(type, "NUMBER"))
        t = otFloat;
    if (type == QLatin1String("DATE"))
        t = otString;
    if (isPartOf(type, "CLOB,BLOB"))
        t = otString;
    if (!t) {
        ctx.ui().showMessage(QStringLiteral("NAPAČEN TIP : ") + type, DialogKind::Error);
        t = otString;
    }
    return *t;
}

void DeclareColumnVariable(TransferContext &ctx, TOracleStatement &statement, const QString &name, const QString &type)
{
    statement.DeclareVariable(name, bindType(ctx, type));
}

QVariant numberValue(const QString &text, const QString &type, const QString &column)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // An integer column's text must parse whole as a 64-bit integer: "15.5" fails and falls
    // through to the RowError.
    if (type.contains(QLatin1String("INTEGER"))) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
    } else {
        if (const QString n = formats::normalisedNumber(t); !n.isEmpty())
            return n;
        // An exponent form ("1E+25") is a number too; the layer reads it.
        QString s = t;
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        s.toDouble(&ok);
        if (ok)
            return s;
    }
    throw RowError(QStringLiteral("stolpec %1: \"%2\" ni število").arg(column, text));
}

dbf::TFieldType LongTextFieldType(const QString &type)
{
    if (type == QLatin1String("MEMO") || type == QLatin1String("CLOB") || type == QLatin1String("LONG"))
        return dbf::xbfMemo;
    if (type == QLatin1String("VARCHAR2"))
        return dbf::xbfChar;
    return dbf::xbfUnknown;
}

LongTextField longTextKind(const QString &type)
{
    switch (LongTextFieldType(type)) {
    case dbf::xbfMemo:
        return LongTextField::Memo;
    case dbf::xbfChar:
        return LongTextField::Character;
    default:
        return LongTextField::Other;
    }
}

}  // namespace zvt::transfer
