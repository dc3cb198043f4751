/*
 * Looks up local keys for codes, caches every answer for the run, and searches child DBF files for
 * a master's records. MasterKeyLookup::open must run before translate: it opens the master file
 * and prepares its CodeTranslation, whose prepare likewise must precede localKey. translate seeks
 * the source key in the master file, reads the code field and passes the code to localKey; both
 * levels remember misses as well as hits. ChildSearch moves within a file that its caller holds
 * open.
 */
#include "transfer/KeyTranslation.h"

#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"

#include "codepage/CodePage.h"
#include "oracle/OracleQuery.h"
#include "runtime/RunUi.h"

namespace zvt::transfer {

CodeTranslation::CodeTranslation() = default;
CodeTranslation::~CodeTranslation() = default;

void CodeTranslation::prepare(TransferContext &ctx, const QString &sql)
{
    // A new prepare replaces the statement and forgets every earlier answer.
    m_query = std::make_unique<TOracleDataSet>(&ctx.session());
    m_query->SQL() << sql;
    m_query->DeclareVariable(QStringLiteral("KODA"), otString);
    m_known.clear();
}

std::optional<QString> CodeTranslation::localKey(const QString &code)
{
    if (auto it = m_known.constFind(code); it != m_known.constEnd())
        return it.value();
    m_query->SetVariable(QStringLiteral("KODA"), code);
    m_query->Open();
    const QString key = m_query->Eof() ? QString() : m_query->FieldAsString(QStringLiteral("SIFRA"));
    m_query->Close();
    std::optional<QString> r;
    // An empty SIFRA counts as no row, the same as an empty result; misses are cached too, so an
    // unknown code is queried only once.
    if (!key.isEmpty())
        r = key;
    m_known.insert(code, r);
    return r;
}

MasterKeyLookup::MasterKeyLookup() = default;
MasterKeyLookup::~MasterKeyLookup() = default;

bool MasterKeyLookup::open(TransferContext &ctx, const QString &masterFile, const QString &keyField, const QString &codeField,
                           const QString &sql)
{
    m_file = std::make_unique<dbf::TXBase>();
    if (!OpenTransferDBF(ctx, *m_file, masterFile, keyField))
        return false;
    // The master's file must hold both fields: a code read from a field it lacks would be empty,
    // and every row that names a master row would go untranslated.
    if (const QString why = checkFields(*m_file, {{keyField, FieldUse::Number}, {codeField, FieldUse::Text}}); !why.isEmpty()) {
        ctx.ui().showMessage(why, DialogKind::Error);
        m_file->Close();
        return false;
    }
    m_codeField = codeField;
    m_codes.prepare(ctx, sql);
    m_known.clear();
    return true;
}

Translation MasterKeyLookup::translate(const QString &sourceKey)
{
    const QString v = trimmedKey(sourceKey);
    Translation t;
    // A blank key is answered without touching the file or the cache.
    if (v.isEmpty()) {
        t.blank = true;
        return t;
    }
    // The cache is keyed by the trimmed value, so " 42" and "42" share one entry.
    if (auto it = m_known.constFind(v); it != m_known.constEnd())
        return it.value();
    QByteArray raw;
    // A key that cannot be converted to the file's code page is treated as missing from the
    // master.
    if (toCodePage(v, raw) && m_file->Seek(std::string_view(raw.constData(), size_t(raw.size())), true) >= 0) {
        t.code = dbfText(*m_file, m_codeField);
        t.key = m_codes.localKey(t.code);
    } else {
        t.notInMaster = true;
    }
    // Misses are remembered as well, so a repeated unknown key does not seek again.
    m_known.insert(v, t);
    return t;
}

QString MasterKeyLookup::trimmedKey(const QString &s)
{
    QString v = s;
    while (v.startsWith(QLatin1Char(' ')))
        v.remove(0, 1);
    while (v.endsWith(QLatin1Char(' ')))
        v.chop(1);
    return v;
}

ChildSearch::ChildSearch(dbf::TXBase &table, const QString &field) : m_table(table), m_field(field.toUpper().toStdString()) {}

bool ChildSearch::find(const QString &key)
{
    QByteArray raw;
    if (!toCodePage(key, raw))
        return false;
    const std::string_view k(raw.constData(), size_t(raw.size()));
    // At end of file the start is one past the last record, so the wrap-around scan covers every
    // record.
    const long long start = m_table.Eof() ? m_table.RecordCount() + 1 : m_table.Recno();
    m_table.SetSearchField(m_field);
    // The forward Seek is skipped at end of file, where no record lies ahead.
    if (!m_table.Eof() && m_table.Seek(k, false) >= 0)
        return true;
    // From the first record up to where the search started.
    m_table.GotoBOF();
    while (!m_table.Eof() && m_table.Recno() < start) {
        std::string v = m_table.GetFieldByName(m_field);
        while (!v.empty() && v.back() == ' ')
            v.pop_back();
        if (v == k)
            return true;
        const long long before = m_table.Recno();
        m_table.GotoNext();
        // The scan stops if GotoNext no longer advances, which would otherwise loop forever.
        if (m_table.Recno() == before)
            break;
    }
    // After a miss, the record where the search began is restored; a search begun at end of file
    // has no such record to restore.
    if (start <= m_table.RecordCount())
        m_table.GotoRecord(start);
    return false;
}

}  // namespace zvt::transfer
