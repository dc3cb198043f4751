#include "TransferDbf.h"

#include "TransferContext.h"

#include "CodePage.h"
#include "OracleQuery.h"
#include "Paths.h"
#include "RunUi.h"

#include <QFileInfo>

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
    const std::string raw = fieldNo > 0 ? table.GetFieldByNumber(fieldNo) : table.GetFieldByName(name.toStdString());
    QString out;
    CodePageError e;
    if (!fromCodePage(QByteArrayView(raw.data(), qsizetype(raw.size())), out, &e))
        throw RowError(QStringLiteral("%1, polje %2: %3").arg(tableFileName(table), name, e.message));
    return out;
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
