#include "transfer/TransferDbf.h"

#include "transfer/TransferContext.h"

#include "codepage/CodePage.h"
#include "oracle/OracleQuery.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"

#include <QFileInfo>
#include <QSet>

namespace zvt::transfer {

QString tableFileName(const dbf::TXBase &table)
{
    return FileDirName(QString::fromLocal8Bit(table.Filename().c_str())).fileName;
}

QString transferFilePath(const QString &dir, const QString &name)
{
    return najdiPot(normalizirajMapo(dir) + QString::fromStdString(dbf::TXBase::StandardDBFName(name.toStdString())));
}

bool OpenTransferDBF(TransferContext &ctx, dbf::TXBase &table, const QString &name, const QString &searchField,
                     const QString &dir)
{
    if (table.Active())
        table.Close();
    const QString pot = transferFilePath(dir.isEmpty() ? ctx.transferDir() : dir, name);
    table.SetFilename(pot.toLocal8Bit().toStdString());
    try {
        table.Open();
    } catch (const std::exception &) {
        ctx.ui().showMessage(QStringLiteral("NE MOREM ODPRETI tabele: ") + name, DialogKind::Error);
        return false;
    }
    if (!searchField.isEmpty()) {
        if (table.GetFieldNumberFromName(searchField.toUpper().toStdString()) == 0) {
            table.Close();
            ctx.ui().showMessage(QStringLiteral("NE MOREM KREIRATI indeksa: ") + name + QStringLiteral(" (") + searchField
                                     + QLatin1Char(')'),
                                 DialogKind::Error);
            return false;
        }
        table.SetSearchField(searchField.toUpper().toStdString());
    }
    return true;
}

namespace {

// True when a memo file (.DBT) stands beside the table: its memo fields then hold block
// numbers, not the texts the transfers wrote.
bool hasMemoFile(const dbf::TXBase &table)
{
    QString path = QString::fromLocal8Bit(table.Filename().c_str());
    const FileDirNameResult d = FileDirName(path);
    const qsizetype dot = d.fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = d.FileDir + (dot < 0 ? d.fileName : d.fileName.left(dot));
    return QFileInfo::exists(najdiPot(base + QStringLiteral(".DBT")));
}

}  // namespace

QString checkFields(dbf::TXBase &table, const QList<RequiredField> &fields)
{
    const QString file = tableFileName(table);
    const bool memoFile = hasMemoFile(table);
    // Every field must have a name that can be read: a descriptor whose name is empty, has no
    // end, holds bytes no name has, or repeats another, says nothing the transfer can trust.
    QSet<QString> names;
    for (int i = 1; i <= table.FieldCount(); ++i) {
        const std::string raw = table.GetFieldName(i);
        const QString name = QString::fromLatin1(raw.data(), qsizetype(raw.size()));
        bool ok = !name.isEmpty() && name.size() <= 10 && !names.contains(name)
                  && table.GetFieldNumberFromName(raw) == i;  // a name without its end cannot be found
        for (const QChar c : name)
            ok = ok && (c.isLetterOrNumber() || c == QLatin1Char('_')) && c.unicode() < 128;
        if (!ok)
            return QStringLiteral("%1: polje št. %2 nima veljavnega imena; tabela ni osvežena.").arg(file).arg(i);
        names.insert(name);
    }
    for (const RequiredField &f : fields) {
        const int n = table.GetFieldNumberFromName(f.name.toUpper().toStdString());
        if (n == 0)
            return QStringLiteral("%1: manjka polje %2; tabela ni osvežena.").arg(file, f.name.toUpper());
        const dbf::TFieldType t = table.GetFieldType(n);
        const bool ok = t == dbf::xbfChar || (f.use == FieldUse::Number && t == dbf::xbfNumber)
                        || (t == dbf::xbfMemo && !memoFile);
        if (!ok)
            return QStringLiteral("%1: polje %2 je tipa %3, ki ga prenos ne bere; tabela ni osvežena.")
                .arg(file, f.name.toUpper(), QString(QLatin1Char(table.GetFieldTypeChar(n))));
    }
    return {};
}

QString dbfText(dbf::TXBase &table, const QString &name)
{
    return dbfText(table, 0, name);
}

QString dbfText(dbf::TXBase &table, int fieldNo, const QString &name)
{
    const int n = fieldNo > 0 ? fieldNo : table.GetFieldNumberFromName(name.toStdString());
    // A control byte is no text any writer of transfer files puts into a field: the field
    // cannot be read right (a number cut at a 0x00 would otherwise read as another number).
    for (const char c : table.GetFieldRaw(n)) {
        if (static_cast<unsigned char>(c) < 0x20)
            throw RowError(QStringLiteral("%1, polje %2: kontrolni znak (koda %3); vrednosti ni mogoče prebrati")
                               .arg(tableFileName(table), name)
                               .arg(int(static_cast<unsigned char>(c))));
    }
    // A field of the table is decoded where it lies, without its trailing blanks (no control
    // byte is left to trim); a field the table does not have is reported as the table does.
    std::string kept;
    std::string_view raw;
    if (n >= 1 && n <= table.FieldCount()) {
        raw = table.GetFieldRaw(n);
        while (!raw.empty() && raw.back() == ' ')
            raw.remove_suffix(1);
    } else {
        kept = n > 0 ? table.GetFieldByNumber(n) : table.GetFieldByName(name.toStdString());
        raw = kept;
    }
    QString out;
    CodePageError e;
    if (!fromCodePage(QByteArrayView(raw.data(), qsizetype(raw.size())), out, &e))
        throw RowError(QStringLiteral("%1, polje %2: %3").arg(tableFileName(table), name, e.message));
    return out;
}

QString longTextOf(TransferContext &ctx, const QString &storeKey, const QString &column, const QString &fieldText,
                   LongTextField kind)
{
    const LongTextStore::Result r = ctx.longTexts().PreberiLongText(storeKey, fieldText, kind);
    if (!r.ok)
        throw RowError(column + QStringLiteral(": ") + r.error);
    return r.value;
}

qsizetype encodedLength(const QString &value)
{
    QByteArray out;
    if (!toCodePage(value, out))
        return -1;
    return out.size();
}

void writeDbfText(dbf::TXBase &table, const QString &name, const QString &value)
{
    const int st = table.GetFieldNumberFromName(name.toUpper().toStdString());
    if (st == 0)
        throw RowError(QStringLiteral("%1: ni polja %2").arg(tableFileName(table), name));
    QByteArray out;
    CodePageError e;
    if (!toCodePage(value, out, &e))
        throw RowError(QStringLiteral("%1, polje %2: %3").arg(tableFileName(table), name, e.message));
    const int velikost = table.GetFieldSize(st);
    if (out.size() > velikost)
        throw RowError(QStringLiteral("%1, polje %2: vrednost ima %3 znakov, polje jih sprejme %4; ni zapisana")
                           .arg(tableFileName(table), name)
                           .arg(out.size())
                           .arg(velikost));
    table.PutFieldByNumber(st, std::string_view(out.constData(), size_t(out.size())));
}

void SetVariableFromDBF(TOracleStatement &query, dbf::TXBase &table, const QString &name)
{
    const QString v = dbfText(table, name);
    if (v.isEmpty())
        query.SetVariableNull(name);
    else
        query.SetVariable(name, v);
}

}  // namespace zvt::transfer
