/*
 * Builds the DBF transfer files of a catalogue preparation. `create` takes a table's fields from
 * the data dictionary of VRBA, notes which columns are memo or long, and opens an empty temporary
 * through `PreparedFiles`. `appendRow` moves the values of those columns into the long-text store
 * before it writes the row. `commit` or `abandon` then ends every file at once, and `ending` hands
 * these two steps to a `PreparationRun` so the run decides which one happens.
 */
#include "catalogues/CatalogueFiles.h"

#include "transfer/PreparedFiles.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"

#include "runtime/LongTextStore.h"
#include "oracle/OracleQuery.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"

#include <utility>



namespace zvt::catalogues {

using namespace transfer;

// The directory is normalised once here, so `create` can append the table name straight to it.
CatalogueFiles::CatalogueFiles(TransferContext &ctx, const QString &dir) : m_ctx(ctx), m_dir(normalizirajMapo(dir)), m_prepared(ctx) {}

CatalogueFiles::~CatalogueFiles()
{
    // An object destroyed without a commit drops its temporaries.
    abandon();
}

// A linear search over the files that `create` made; it gives nullptr for a table whose creation
// failed or never ran.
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
    const QString path = najdiPot(m_dir + table + QStringLiteral(".DBF"));
    QString why;
    try {
        // A dictionary error ends up in `why` in the same way as a DBF creation failure, so both
        // show one message.
        const QList<tipDBFStruktura> fields = dictionaryFields(m_ctx, QStringLiteral("VRBA"), table, &f.longColumns);
        // Memo names are kept in upper case, and `appendRow` upper-cases each field name before it
        // looks one up.
        for (const tipDBFStruktura &field : fields)
            if (field.tip == QLatin1String("M"))
                f.memoColumns.insert(field.polje.toUpper());
        f.dbf = m_prepared.create(path, fields, &why);
    } catch (const EOracleError &e) {
        why = e.Message();
    }
    if (!f.dbf) {
        m_ctx.ui().showMessage(QStringLiteral("Neuspešno kreiranje tabele:") + path + QStringLiteral("\r\n") + why, DialogKind::Error);
        return nullptr;
    }
    // A file is recorded only once its DBF exists, so `appendRow` on a table whose creation failed
    // throws `RowError`.
    m_files.push_back(std::move(f));
    return m_files.back().dbf;
}

void CatalogueFiles::appendRow(const QString &table, const QString &sourceKey, QList<QPair<QString, QString>> values)
{
    File *f = file(table);
    if (!f)
        throw RowError(table + QStringLiteral(": datoteka ni pripravljena"));
    // `values` is a copy, so putting the store's value in place of a text does not change the
    // caller's list.
    for (auto &p : values) {
        const bool memo = f->memoColumns.contains(p.first.toUpper());
        // A column that is neither memo nor long goes into the row as it is.
        if (!memo && !f->longColumns.contains(p.first.toUpper()))
            continue;
        // The store key is the table, the upper-cased column and the source key joined:
        // "KA000HED", "OPIS" and "17" give "KA000HEDOPIS17".
        const LongTextStore::Result r = m_ctx.longTexts().ShraniLongText(
            table + p.first.toUpper() + sourceKey, p.second, memo ? LongTextField::Memo : LongTextField::Character, memo);
        // The throw comes before `PreparedFiles::appendRow`, so the DBF gets no part of this row.
        if (!r.ok)
            throw RowError(p.first + QStringLiteral(": ") + r.error);
        // This tells `commit` to put the long-text store in place along with the files.
        m_longTextsUsed = true;
        p.second = r.value;
    }
    PreparedFiles::appendRow(*f->dbf, values);
}

bool CatalogueFiles::commit(QString *error)
{
    // The texts first (when this preparation stored any): no file may name a text the store
    // does not hold yet.
    const bool ok = m_prepared.commit(m_dir, error, m_longTextsUsed);
    // The file list is emptied whether or not the commit succeeded.
    m_files.clear();
    return ok;
}

void CatalogueFiles::abandon()
{
    m_prepared.abandon();
    m_files.clear();
}

PreparationRun CatalogueFiles::ending(TransferResult &result, PreparationTexts texts)
{
    // Both lambdas capture `this`, so the returned `PreparationRun` must not outlive this object.
    return PreparationRun(m_ctx, result, std::move(texts), [this] { abandon(); }, [this](QString *error) { return commit(error); });
}

}  // namespace zvt::catalogues
