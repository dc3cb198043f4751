/*
 * Builds DBF field lists for transfer files and creates the empty files. prirediTip maps one
 * Oracle column to a field, and dictionaryFields does that for every column of a table read from
 * all_tab_columns. createDbfFile checks the list against DBF limits before creating the file.
 * CreateDBFFromStructure shows createDbfFile's reason on failure, and generirajDBF chains
 * dictionaryFields into it; TransferDBFName derives a detail file's name prefix.
 */
#include "transfer/DbfCreation.h"

#include "transfer/TransferContext.h"

#include "formats/DateText.h"
#include "oracle/OracleQuery.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"
#include "dbf/XBase.h"

namespace zvt::transfer {

tipDBFStruktura prirediTip(const QString &ime, const QString &tip, int dolzina, int decimalk)
{
    tipDBFStruktura e{ime, QStringLiteral("C"), dolzina, decimalk};
    const QString t = tip.toUpper();
    if (t == QLatin1String("INTEGER") || t == QLatin1String("NUMBER")) {
        // The field stays C, with one place added for the decimal point: NUMBER(10,2) becomes
        // C(11), and decimals drop to 0 because the value travels as text.
        e.dolzina = dolzina + (decimalk != 0 ? 1 : 0);
        e.decimalk = 0;
    } else if (t == QLatin1String("DATE")) {
        e.dolzina = formats::DbfDateWidth;
        e.decimalk = 0;
    } else if (!t.isEmpty() && QStringLiteral("LONG,CLOB,BLOB").contains(t)) {
        e.tip = QStringLiteral("M");
        e.dolzina = 10;
        e.decimalk = 0;
    }
    return e;
}

QString createDbfFile(const QString &path, const QList<tipDBFStruktura> &entries)
{
    // DBFCreate would cut a long name to 10 characters and clamp lengths; refuse instead, so
    // that no column arrives under another name or shortened.
    int sirina = 1;
    // The record width starts at 1 for the deletion flag byte that begins every DBF record; D adds
    // 8, L 1, M 10, any other type its length. Example: POPRAVI C(1) plus a C(20) field gives 22.
    for (const tipDBFStruktura &e : entries) {
        if (e.polje.size() > 10)
            return QStringLiteral("ime stolpca %1 je daljše od 10 znakov, kolikor jih ima ime polja DBF").arg(e.polje);
        if (e.dolzina < 1 || e.dolzina > 255)
            return QStringLiteral("stolpec %1: dolžina %2 ni med 1 in 255").arg(e.polje).arg(e.dolzina);
        sirina += e.tip == QLatin1String("D") ? 8 : e.tip == QLatin1String("L") ? 1 : e.tip == QLatin1String("M") ? 10 : e.dolzina;
    }
    // The per-field checks run first, so a bad name or length is reported before the field count
    // or record width.
    if (entries.size() > dbf::TXBase::MaxFields)
        return QStringLiteral("tabela ima %1 stolpcev, DBF jih sprejme %2").arg(entries.size()).arg(dbf::TXBase::MaxFields);
    if (sirina > dbf::TXBase::MaxRecordLen)
        return QStringLiteral("zapis bi imel %1 znakov, DBF jih sprejme %2").arg(sirina).arg(dbf::TXBase::MaxRecordLen);
    std::vector<std::string> polja;
    for (const tipDBFStruktura &e : entries)
        polja.push_back((e.polje + QLatin1Char('=') + e.tip + QString::number(e.dolzina)).toStdString());
    try {
        dbf::TXBase taDBF;
        taDBF.SetFilename(path.toLocal8Bit().toStdString());
        if (!taDBF.DBFCreate(path.toLocal8Bit().toStdString(), polja)) {
            const QString m = QString::fromStdString(taDBF.LastErrorMessage());
            // An empty library message is replaced by a fixed text, so an empty return still means
            // success.
            return m.isEmpty() ? QStringLiteral("datoteke ni mogoče ustvariti") : m;
        }
    } catch (const std::exception &e) {
        // Library exceptions also become the returned reason, so callers only ever get text.
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

bool CreateDBFFromStructure(RunUi &ui, const QString &path, const QList<tipDBFStruktura> &entries)
{
    const QString zakaj = createDbfFile(path, entries);
    if (zakaj.isEmpty())
        return true;
    ui.showMessage(QStringLiteral("Neuspešno kreiranje tabele:") + path + QStringLiteral("\r\n") + zakaj, DialogKind::Error);
    return false;
}

namespace {

// The widest character field a DBF holds.
constexpr int WidestCharacterField = 255;

}  // namespace

QList<tipDBFStruktura> dictionaryFields(TransferContext &ctx, const QString &owner, const QString &table, QSet<QString> *longColumns)
{
    QList<tipDBFStruktura> fields{{QStringLiteral("POPRAVI"), QStringLiteral("C"), 1, 0}};
    TOracleDataSet quCol(&ctx.session());
    quCol.SQL() << QStringLiteral("select * from all_tab_columns where owner=:upor and table_name=:tabela")
                << QStringLiteral("order by column_id");
    quCol.DeclareVariable(QStringLiteral("upor"), otString);
    quCol.DeclareVariable(QStringLiteral("tabela"), otString);
    quCol.SetVariable(QStringLiteral("upor"), owner);
    quCol.SetVariable(QStringLiteral("tabela"), table);
    quCol.Open();
    while (!quCol.Eof()) {
        const qint64 precision = quCol.FieldAsInteger(QStringLiteral("data_precision"));
        // The precision is used when it is at least 1, else the data length: NUMBER(8,2) gives 8
        // and then C(9) from prirediTip, and VARCHAR2(40) gives 40.
        const int length = int(precision >= 1 ? precision : quCol.FieldAsInteger(QStringLiteral("data_length")));
        const QString name = quCol.FieldAsString(QStringLiteral("column_name"));
        const QString type = quCol.FieldAsString(QStringLiteral("data_type")).toUpper();
        tipDBFStruktura f = prirediTip(name, type, length, int(quCol.FieldAsInteger(QStringLiteral("data_scale"))));
        // Only VARCHAR types are cut to 255; other C fields keep their width, and createDbfFile
        // refuses any over 255. The column name is recorded in upper case.
        if (f.tip == QLatin1String("C") && f.dolzina > WidestCharacterField && type.startsWith(QLatin1String("VARCHAR"))) {
            f.dolzina = WidestCharacterField;
            if (longColumns)
                longColumns->insert(name.toUpper());
        }
        fields << f;
        quCol.Next();
    }
    quCol.Close();
    // The table name is compared without regard to case.
    if (table.compare(QLatin1String("PR908CXR"), Qt::CaseInsensitive) == 0)
        fields << tipDBFStruktura{QStringLiteral("CODE_055"), QStringLiteral("C"), 10, 0};
    return fields;
}

bool generirajDBF(TransferContext &ctx, const QString &upor, const QString &tabela, const QString &dir)
{
    // The file name is the table name as passed plus ".DBF", appended to the folder as
    // normalizirajMapo returns it.
    return CreateDBFFromStructure(ctx.ui(), normalizirajMapo(dir.isEmpty() ? ctx.transferDir() : dir) + tabela + QStringLiteral(".DBF"),
                                  dictionaryFields(ctx, upor, tabela));
}

QString TransferDBFName(const QString &name, bool detail)
{
    if (!detail)
        return name;
    // Only the file name counts: a folder with a dot in its name changes nothing.
    const FileDirNameResult d = FileDirName(name);
    // The first dot of the file name is kept along with everything before it, so "PR908.DBF" gives
    // the folder part plus "PR908."; a file name without a dot returns `name` whole.
    const qsizetype pika = d.fileName.indexOf(QLatin1Char('.'));
    if (pika < 0)
        return name;
    return d.FileDir + d.fileName.left(pika + 1);
}

}  // namespace zvt::transfer
