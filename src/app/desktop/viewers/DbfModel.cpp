/*
 * Presents an open TXBase table to Qt views as a flat grid: column 0 is the deletion mark and
 * columns 1 onward are the fields, so a column index serves directly as the engine's field number.
 * Every read and write first moves the table's one record cursor to the row's record through
 * naZapis, which is why const methods cast the table to non-const. Bytes the code page cannot
 * convert are read as Latin-1, painted red and not offered for editing. An accepted edit is
 * encoded by pripraviVrednost, put into the record and posted at once; a refused one restores the
 * record from the file and is reported through obNapaki.
 */
#include "desktop/viewers/DbfModel.h"

#include "codepage/CodePage.h"

#include <QBrush>
#include <QFont>
#include <QRegularExpression>

namespace zvt::desktop {

using zvt::dbf::TXBase;

namespace {

// The markers that stand in a field for a text kept whole in LUNAMEMO.txt.
constexpr const char *kOznakaZnakovna = "MEMO_SAVEDINFILE";
constexpr const char *kOznakaMemo = "MEMOSAVE";

// The engine's messages break lines with a bare CR.
QString sporociloTabele(const char *besedilo)
{
    QString s = QString::fromLocal8Bit(besedilo);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Converts field bytes from the transfer files' code page; when that fails, *ok is false and the
// bytes are read as Latin-1, one character per byte, so the cell still shows something.
QString izBajtov(const std::string &s, bool *ok)
{
    QString out;
    const bool dobro = fromCodePage(QByteArrayView(s.data(), qsizetype(s.size())), out);
    if (ok)
        *ok = dobro;
    return dobro ? out : QString::fromLatin1(s.data(), qsizetype(s.size()));
}

}  // namespace

DbfModel::DbfModel(TXBase &tabela, QObject *parent) : QAbstractTableModel(parent), m_tabela(tabela)
{
    m_samoBranje = m_tabela.ReadOnly();
    // Qt counts rows with int, so a record count above 2,147,483,647 is capped there and later
    // records are not reachable in the grid.
    m_zapisov = int(std::min<long long>(m_tabela.RecordCount(), std::numeric_limits<int>::max()));
}

void DbfModel::osvezi()
{
    beginResetModel();
    if (m_tabela.Active()) {
        try {
            // Puts the cursor back on the record it stood on, clamped into the new count: with the
            // cursor on record 50 and only 40 records left it moves to 40, and with none left it
            // tries record 1. A failure to move is ignored, so the count below is still read.
            m_tabela.GotoRecord(std::max<long long>(1, std::min(m_tabela.Recno(), m_tabela.RecordCount())));
        } catch (const std::exception &) {
        }
        m_zapisov = int(std::min<long long>(m_tabela.RecordCount(), std::numeric_limits<int>::max()));
    } else {
        m_zapisov = 0;
    }
    endResetModel();
}

int DbfModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would be a cell; the table has no child rows.
    return parent.isValid() ? 0 : m_zapisov;
}

int DbfModel::columnCount(const QModelIndex &parent) const
{
    // The extra column is the deletion mark ahead of the fields.
    return parent.isValid() ? 0 : m_tabela.FieldCount() + 1;
}

bool DbfModel::naZapis(int vrstica) const
{
    if (!m_tabela.Active())
        return false;
    auto &t = const_cast<TXBase &>(m_tabela);
    // Row r is record r + 1; the move is skipped when that record is already current, so the many
    // role queries for one row read it once. False when the table is closed, the move throws or
    // the cursor ends on another record.
    if (t.Recno() != vrstica + 1) {
        try {
            t.GotoRecord(vrstica + 1);
        } catch (const std::exception &) {
            return false;
        }
    }
    return t.Recno() == vrstica + 1;
}

QString DbfModel::besedilo(int polje, bool *berljivo) const
{
    auto &t = const_cast<TXBase &>(m_tabela);
    const std::string vrednost = t.GetFieldByNumber(polje);
    if (t.GetFieldType(polje) == zvt::dbf::xbfMemo) {
        // The field holds the number of the memo's first block; the text is shown.
        long long blok = 0;
        try {
            blok = std::stoll(vrednost);
        } catch (const std::exception &) {
            blok = 0;
        }
        // A block number that does not parse, or is zero or negative, means no memo, and the cell
        // stays empty.
        if (blok <= 0)
            return {};
        try {
            return izBajtov(t.GetMemoData(blok), berljivo);
        } catch (const std::exception &e) {
            if (berljivo)
                *berljivo = false;
            // A memo that cannot be read shows the engine's message in the cell and counts as
            // unreadable, so it is painted red.
            return QStringLiteral("(memo: ") + QString::fromLocal8Bit(e.what()) + QLatin1Char(')');
        }
    }
    return izBajtov(vrednost, berljivo);
}

bool DbfModel::jeOznakaDolgegaBesedila(int polje) const
{
    auto &t = const_cast<TXBase &>(m_tabela);
    const std::string v = t.GetFieldByNumber(polje);
    // A marker is either exactly kOznakaZnakovna or any value ending in the eight characters of
    // kOznakaMemo, e.g. "12MEMOSAVE".
    return v == kOznakaZnakovna || (v.size() >= 8 && v.compare(v.size() - 8, 8, kOznakaMemo) == 0);
}

QVariant DbfModel::data(const QModelIndex &index, int role) const
{
    // Every role first needs the row's record current; a record that cannot be reached gives no
    // data at all.
    if (!index.isValid() || !naZapis(index.row()))
        return {};
    if (index.column() == 0) {
        // Column 0 carries only the deletion check box and its tooltip, never text.
        if (role == Qt::CheckStateRole)
            return m_tabela.Deleted() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Zapis je označen kot brisan");
        return {};
    }
    const int polje = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QString v = besedilo(polje);
        // Numbers stand right-aligned in the file; the grid aligns them itself.
        const char tip = const_cast<TXBase &>(m_tabela).GetFieldTypeChar(polje);
        return tip == 'N' || tip == 'F' ? v.trimmed() : v;
    }
    if (role == Qt::ForegroundRole) {
        // An unreadable value is red even on a deleted record; gray marks deleted records
        // otherwise.
        bool berljivo = true;
        besedilo(polje, &berljivo);
        if (!berljivo)
            return QBrush(Qt::red);
        if (m_tabela.Deleted())
            return QBrush(Qt::gray);
        return {};
    }
    // Memo fields and long-text markers are italic, setting them apart as not editable here.
    if (role == Qt::FontRole && (jeOznakaDolgegaBesedila(polje)
                                 || const_cast<TXBase &>(m_tabela).GetFieldType(polje) == zvt::dbf::xbfMemo)) {
        QFont f;
        f.setItalic(true);
        return f;
    }
    if (role == Qt::ToolTipRole) {
        bool berljivo = true;
        besedilo(polje, &berljivo);
        // Unreadable bytes take precedence over the long-text marker when explaining why a cell is
        // red or locked.
        if (!berljivo)
            return QStringLiteral("Vrednost ima bajte, ki jih kodna stran %1 ne pozna; ni je mogoče popraviti tukaj.")
                .arg(CodePage::current()->name());
        if (jeOznakaDolgegaBesedila(polje))
            return QStringLiteral("Besedilo je shranjeno v LUNAMEMO.txt; tukaj ga ni mogoče popraviti.");
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        const char tip = const_cast<TXBase &>(m_tabela).GetFieldTypeChar(polje);
        if (tip == 'N' || tip == 'F')
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant DbfModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Vertical headers number records from 1, matching the record numbers in the label and
    // navigator.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == 0)
        return QStringLiteral("Brisan");
    auto &t = const_cast<TXBase &>(m_tabela);
    // Field names are read as Latin-1, not through the code page.
    return QString::fromLatin1(t.GetFieldName(section).c_str());
}

Qt::ItemFlags DbfModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A read-only table or an unreachable record keeps only the base flags, so setData refuses
    // every change there.
    if (!index.isValid() || m_samoBranje || !naZapis(index.row()))
        return f;
    if (index.column() == 0)
        return f | Qt::ItemIsUserCheckable;
    const int polje = index.column();
    auto &t = const_cast<TXBase &>(m_tabela);
    if (t.GetFieldType(polje) == zvt::dbf::xbfMemo || jeOznakaDolgegaBesedila(polje))
        return f;
    bool berljivo = true;
    besedilo(polje, &berljivo);
    // A value shown through the Latin-1 reading is not editable, because saving its text could
    // write other bytes than the file holds.
    return berljivo ? f | Qt::ItemIsEditable : f;
}

void DbfModel::napaka(const QString &sporocilo)
{
    // With no handler set, the message is dropped.
    if (obNapaki)
        obNapaki(sporocilo);
}

bool DbfModel::pripraviVrednost(char tip, int dolzina, int decimalke, const QString &vnos, QByteArray &izhod,
                                QString *razlog)
{
    auto zavrni = [razlog](const QString &r) {
        if (razlog)
            *razlog = r;
        return false;
    };
    QString v = vnos;
    switch (tip) {
    case 'N':
    case 'F': {
        v = v.trimmed();
        // A blank number passes on as an empty value.
        if (v.isEmpty())
            break;
        // Accepts an optional sign, digits and at most one fraction after "," or ".": with 2
        // decimals "3,5" becomes "3.50" and "-12" becomes "-12.00"; "1.234" is refused, never
        // rounded, and so are "1e3" and ".5".
        static const QRegularExpression stevilo(QStringLiteral("^([+-]?)(\\d+)(?:[.,](\\d+))?$"));
        const auto m = stevilo.match(v);
        if (!m.hasMatch())
            return zavrni(QStringLiteral("\"%1\" ni število.").arg(vnos));
        QString cela = m.captured(2);
        QString del = m.captured(3);
        if (del.size() > decimalke) {
            return zavrni(decimalke == 0 ? QStringLiteral("Polje sprejme le cela števila.")
                                         : QStringLiteral("Polje sprejme največ %1 decimalk.").arg(decimalke));
        }
        // The sign is kept as typed, "+" included; with 0 decimals no point is added.
        v = m.captured(1) + cela;
        if (decimalke > 0)
            v += QLatin1Char('.') + del.leftJustified(decimalke, QLatin1Char('0'));
        break;
    }
    case 'D': {
        v = v.trimmed();
        // Only the shape is checked: eight digits or empty.
        static const QRegularExpression datum(QStringLiteral("^\\d{8}$"));
        if (!v.isEmpty() && !datum.match(v).hasMatch())
            return zavrni(QStringLiteral("Datum se vpiše kot LLLLMMDD (na primer 20240131)."));
        break;
    }
    case 'L': {
        v = v.trimmed();
        // Case does not matter, and the letter is written as typed.
        if (!v.isEmpty() && (v.size() != 1 || !QStringLiteral("TtFfYyNn?").contains(v.at(0))))
            return zavrni(QStringLiteral("Logično polje sprejme T, F, Y, N ali ?."));
        break;
    }
    // Character and other kinds keep the input untrimmed, so leading blanks stay part of the
    // value.
    default:
        break;
    }
    QByteArray bajti;
    CodePageError e;
    // Text with characters the code page lacks is refused with the converter's message.
    if (!toCodePage(v, bajti, &e))
        return zavrni(e.message);
    // Trailing blanks are what the field pads with; everything else must fit.
    QByteArray jedro = bajti;
    while (jedro.endsWith(' '))
        jedro.chop(1);
    // The size is compared in encoded bytes after trailing blanks go: "abc   " fits a field of 3,
    // while 12 bytes are refused for a field of 10.
    if (jedro.size() > dolzina)
        return zavrni(QStringLiteral("Vrednost ima %1 znakov, polje le %2.").arg(jedro.size()).arg(dolzina));
    izhod = jedro;
    return true;
}

bool DbfModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Going through flags makes every editing rule there (read-only, memo, marker, unreadable)
    // hold for direct calls too.
    if (!index.isValid() || m_samoBranje || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (!naZapis(index.row())) {
        napaka(QStringLiteral("Zapisa %1 ni mogoče prebrati.").arg(index.row() + 1));
        return false;
    }
    const std::string datoteka = m_tabela.Filename();
    try {
        if (index.column() == 0) {
            if (role != Qt::CheckStateRole)
                return false;
            m_tabela.SetDeleted(value.toInt() == Qt::Checked);
            m_tabela.Post();
            // The whole row is announced changed, since the deletion mark also sets every field's
            // color.
            emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
            return true;
        }
        if (role != Qt::EditRole)
            return false;
        const int polje = index.column();
        const QString ime = QString::fromLatin1(m_tabela.GetFieldName(polje).c_str());
        QByteArray bajti;
        QString razlog;
        if (!pripraviVrednost(m_tabela.GetFieldTypeChar(polje), m_tabela.GetFieldSize(polje),
                              m_tabela.GetFieldDecimals(polje), value.toString(), bajti, &razlog)) {
            napaka(QStringLiteral("Zapis %1, polje %2: %3 Vrednost ni shranjena.").arg(index.row() + 1).arg(ime, razlog));
            return false;
        }
        // Clearing first keeps an earlier error from being taken for one of this put; a code of
        // zero or above counts as the engine rejecting the value.
        m_tabela.ClearLastError();
        m_tabela.PutFieldByNumber(polje, std::string_view(bajti.constData(), std::size_t(bajti.size())));
        if (m_tabela.LastErrorCode() >= 0) {
            // The engine refused part of the value: the record goes back to what the file holds.
            const QString sporocilo = sporociloTabele(m_tabela.LastErrorMessage().c_str());
            // RefreshRecord drops the half-put value from the record buffer before the message
            // goes out.
            m_tabela.RefreshRecord();
            napaka(QStringLiteral("Zapis %1, polje %2: %3").arg(index.row() + 1).arg(ime, sporocilo));
            return false;
        }
        // Post writes the record to the file at once; the model keeps no pending edit.
        m_tabela.Post();
        emit dataChanged(index, index);
        return true;
    } catch (const std::exception &e) {
        try {
            // A failed refresh is ignored so the original error is still reported.
            m_tabela.RefreshRecord();
        } catch (const std::exception &) {
        }
        napaka(QStringLiteral("Zapis %1 ni shranjen:\n").arg(index.row() + 1) + sporociloTabele(e.what()));
        // The whole row is re-read by the view so it shows what the file holds after the refresh.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return false;
    }
}

}  // namespace zvt::desktop
