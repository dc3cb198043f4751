#include "catalogues/CatalogueFiles.h"

#include "transfer/PreparedFiles.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"

#include "runtime/LongTextStore.h"
#include "oracle/OracleQuery.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zvt::catalogues {

using namespace transfer;

namespace {

bool syncPath(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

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
        const int length = int(precision >= 1 ? precision : quCol.FieldAsInteger(QStringLiteral("data_length")));
        const QString name = quCol.FieldAsString(QStringLiteral("column_name"));
        const QString type = quCol.FieldAsString(QStringLiteral("data_type")).toUpper();
        tipDBFStruktura f = prirediTip(name, type, length, int(quCol.FieldAsInteger(QStringLiteral("data_scale"))));
        if (f.tip == QLatin1String("C") && f.dolzina > WidestCharacterField && type.startsWith(QLatin1String("VARCHAR"))) {
            f.dolzina = WidestCharacterField;
            if (longColumns)
                longColumns->insert(name.toUpper());
        }
        fields << f;
        quCol.Next();
    }
    quCol.Close();
    if (table.compare(QLatin1String("PR908CXR"), Qt::CaseInsensitive) == 0)
        fields << tipDBFStruktura{QStringLiteral("CODE_055"), QStringLiteral("C"), 10, 0};
    return fields;
}

CatalogueFiles::CatalogueFiles(TransferContext &ctx, const QString &dir) : m_ctx(ctx), m_dir(normalizirajMapo(dir)) {}

CatalogueFiles::~CatalogueFiles()
{
    abandon();
}

CatalogueFiles::File *CatalogueFiles::file(const QString &table)
{
    for (File &f : m_files)
        if (f.table == table)
            return &f;
    return nullptr;
}

dbf::TXBase *CatalogueFiles::create(const QString &table)
{
    File f;
    f.table = table;
    f.path = najdiPot(m_dir + table + QStringLiteral(".DBF"));
    f.temporary = f.path + QStringLiteral(".zvt-tmp");
    QString why;
    try {
        const QList<tipDBFStruktura> fields = dictionaryFields(m_ctx, QStringLiteral("VRBA"), table, &f.longColumns);
        QFile::remove(f.temporary);  // left by a run that was killed
        why = createDbfFile(f.temporary, fields);
        if (why.isEmpty()) {
            f.dbf = std::make_unique<dbf::TXBase>();
            f.dbf->SetFilename(f.temporary.toLocal8Bit().toStdString());
            f.dbf->Open();
        }
    } catch (const EOracleError &e) {
        why = e.Message();
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    }
    if (!why.isEmpty()) {
        QFile::remove(f.temporary);
        m_ctx.ui().showMessage(QStringLiteral("Neuspešno kreiranje tabele:") + f.path + QStringLiteral("\r\n") + why, DialogKind::Error);
        return nullptr;
    }
    m_files.push_back(std::move(f));
    return m_files.back().dbf.get();
}

void CatalogueFiles::appendRow(const QString &table, const QString &sourceKey, QList<QPair<QString, QString>> values)
{
    File *f = file(table);
    if (!f)
        throw RowError(table + QStringLiteral(": datoteka ni pripravljena"));
    for (auto &p : values) {
        if (!f->longColumns.contains(p.first.toUpper()))
            continue;
        const LongTextStore::Result r =
            m_ctx.longTexts().ShraniLongText(table + p.first.toUpper() + sourceKey, p.second, LongTextField::Character);
        if (!r.ok)
            throw RowError(p.first + QStringLiteral(": ") + r.error);
        m_longTextsUsed = true;
        p.second = r.value;
    }
    PreparedFiles::appendRow(*f->dbf, values);
}

bool CatalogueFiles::commit(QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        abandon();
        return false;
    };
    for (File &f : m_files) {
        try {
            f.dbf->Close();
        } catch (const std::exception &e) {
            return fail(f.path + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        }
        if (!syncPath(f.temporary, false))
            return fail(QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(f.temporary, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The texts first: no file may name a text the store does not hold yet.
    if (m_longTextsUsed && m_ctx.longTexts().isLoaded()) {
        QString why;
        if (!m_ctx.longTexts().SaveFileStringList(m_dir, &why))
            return fail(why);
    }
    for (File &f : m_files) {
        if (::rename(QFile::encodeName(f.temporary).constData(), QFile::encodeName(f.path).constData()) != 0)
            return fail(QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(f.path, QString::fromLocal8Bit(std::strerror(errno))));
        f.temporary.clear();
    }
    syncPath(QFileInfo(m_dir).absoluteFilePath(), true);
    m_files.clear();
    return true;
}

void CatalogueFiles::abandon()
{
    for (File &f : m_files) {
        try {
            if (f.dbf && f.dbf->Active())
                f.dbf->Close();
        } catch (...) {
        }
        if (!f.temporary.isEmpty())
            QFile::remove(f.temporary);
    }
    m_files.clear();
}

}  // namespace zvt::catalogues
