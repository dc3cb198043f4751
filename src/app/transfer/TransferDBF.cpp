/*
 * Opens transfer DBF files from the run's currSaveDir and converts field values between code-page
 * bytes and QString. A value that cannot be converted or does not fit throws NapakaVrstice naming
 * the file and field. poljeDBF reads, zapisiPoljeDBF writes, and SetVariableFromDBF binds a read
 * value or Null to a statement variable.
 */
#include "TransferDBF.h"

#include "CodePage.h"
#include "OracleQuery.h"
#include "Paths.h"
#include "ZvtRun.h"

namespace zvt {

namespace {

QString imeDatoteke(const dbf::TXBase &table)
{
    // Only the file-name part of the table's path, for messages.
    return FileDirName(QString::fromLocal8Bit(table.Filename().c_str())).fileName;
}

}  // namespace

bool OpenTransferDBF(ZvtRun &run, dbf::TXBase &table, const QString &name, const QString &searchField)
{
    // Closing first lets one table object be reused for another file.
    if (table.Active())
        table.Close();
    const QString pot = najdiPot(normalizirajMapo(run.currSaveDir)
                                 + QString::fromStdString(dbf::TXBase::StandardDBFName(name.toStdString())));
    table.SetFilename(pot.toLocal8Bit().toStdString());
    try {
        table.Open();
    } catch (const std::exception &) {
        run.ui().showMessage(QStringLiteral("NE MOREM ODPRETI tabele: ") + name, DialogKind::Error);
        return false;
    }
    if (!searchField.isEmpty()) {
        // Field number 0 means no such field. The table is closed before returning, so a false
        // result never leaves it open.
        if (table.GetFieldNumberFromName(searchField.toUpper().toStdString()) == 0) {
            table.Close();
            run.ui().showMessage(QStringLiteral("NE MOREM KREIRATI indeksa: ") + name + QStringLiteral(" (") + searchField
                                     + QLatin1Char(')'),
                                 DialogKind::Error);
            return false;
        }
        table.SetSearchField(searchField.toUpper().toStdString());
    }
    return true;
}

QString poljeDBF(dbf::TXBase &table, const QString &name)
{
    // The field is looked up by `name` as given, not upper-cased as zapisiPoljeDBF does.
    const std::string raw = table.GetFieldByName(name.toStdString());
    QString out;
    CodePageError e;
    if (!fromCodePage(QByteArrayView(raw.data(), qsizetype(raw.size())), out, &e))
        throw NapakaVrstice(QStringLiteral("%1, polje %2: %3").arg(imeDatoteke(table), name, e.message));
    return out;
}

qsizetype dolzinaVDBF(const QString &value)
{
    QByteArray out;
    // -1 marks a value that cannot be encoded, apart from every real length, including 0 for empty
    // text.
    if (!toCodePage(value, out))
        return -1;
    return out.size();
}

void zapisiPoljeDBF(dbf::TXBase &table, const QString &name, const QString &value)
{
    const int st = table.GetFieldNumberFromName(name.toUpper().toStdString());
    if (st == 0)
        throw NapakaVrstice(QStringLiteral("%1: ni polja %2").arg(imeDatoteke(table), name));
    QByteArray out;
    CodePageError e;
    if (!toCodePage(value, out, &e))
        throw NapakaVrstice(QStringLiteral("%1, polje %2: %3").arg(imeDatoteke(table), name, e.message));
    // Compares encoded bytes with the field's size. A 5-byte value in a field of size 4 throws
    // with 5 and 4 and writes nothing.
    const int velikost = table.GetFieldSize(st);
    if (out.size() > velikost)
        throw NapakaVrstice(QStringLiteral("%1, polje %2: vrednost ima %3 znakov, polje jih sprejme %4; ni zapisana")
                                .arg(imeDatoteke(table), name)
                                .arg(out.size())
                                .arg(velikost));
    table.PutFieldByNumber(st, std::string_view(out.constData(), size_t(out.size())));
}

void SetVariableFromDBF(TOracleStatement &query, dbf::TXBase &table, const QString &name)
{
    const QString v = poljeDBF(table, name);
    // Empty text binds Null, so an empty field never reaches the statement as an empty string.
    if (v.isEmpty())
        query.SetVariableNull(name);
    else
        query.SetVariable(name, v);
}

}  // namespace zvt
