/*
 * Implements the zvt-dbf command-line tool. runZvtDbf hands the arguments to a fresh Tool, whose
 * run method reads the global --codepage option and then dispatches to one command method. Each
 * command takes its FILE into file_. Where a table is opened, it goes through open(), which
 * installs an OnError hook that collects the engine's silently recorded messages in silent_ for
 * reportSilent to turn into errors later. Every error goes through fail, which sets failed_ so
 * that run returns 1. Values pass through the code-page conversion in both directions. info and
 * dump also read the raw 32-byte header beside the table object.
 */
#include "tools/zvt-dbf/DbfTool.h"

#include "codepage/CodePage.h"
#include "transfer/DbfCreation.h"
#include "runtime/Paths.h"
#include "general/Priprava.h"
#include "dbf/XBase.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringDecoder>

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace zvt::tools {

namespace {

using zvt::dbf::EXBaseException;
using zvt::dbf::TXBase;

// Printed for --help given anywhere, and for -h or help in the command position; in both cases run
// returns 0 without doing anything else.
const char Usage[] = R"(Usage: zvt-dbf [--codepage NAME] COMMAND FILE [ARGUMENTS...]

Looks into and edits DBF transfer files. Texts are shown and taken as UTF-8 and are
stored in the code page of the transfer files (WINDOWS-1250 unless --codepage names
another iconv code page).

Commands:
  info FILE                  the header (version, last update, record count, header
                             and record length) and the fields with type, length and
                             decimals
  dump [--csv] FILE          one line per record, deleted records marked with '*',
                             memo texts shown; with --csv: CSV (RFC 4180) with a
                             header row of the field names after a first column '*'
                             that marks deleted records
  create [--force] FILE SPEC...
                             creates an empty table; each SPEC is NAME=TLENGTH[,DEC]
                             with the type T one of C N D L M, e.g. SIFRA=N10,0 or
                             CODE_055=C10; an existing file is replaced only with
                             --force
  create [--force] --structure STRFILE [FILE]
                             creates the empty transfer file of a structure file
                             (.str, or .mst without POPRAVI) with the fields the
                             preparation writes; FILE defaults to the structure's
                             own transfer file beside it
  append FILE NAME=VALUE...  appends one record; fields not named stay blank; numbers
                             use '.' (or ',') and exactly the field's decimals; dates
                             are DD.MM.YYYY or YYYYMMDD; nothing is written when any
                             value is refused
  pack FILE                  removes the deleted records
  zap FILE                   removes all records
  --help                     shows this text

A FILE given without '.' gets ".DBF"; an existing file is found whatever the case of
its name. info and dump only read and take no lock, so they can look at a file that a
transfer has open; create, append, pack and zap need the file to themselves.

Exit status: 0 done; 1 an error (the message names the file and the field) or a
usage error.
)";

// Thrown for a malformed command line. run catches it, prints the message with a hint to --help
// and returns 1 at once, without going through fail or failed_.
struct UsageError {
    QString message;
};

// Flattens an engine message to one line: each CR becomes a blank, then simplified() collapses
// whitespace runs (newlines included) and trims. For example, "bad\r\nfield" becomes "bad field".
QString engineText(const std::string &message)
{
    QString text = QString::fromUtf8(message.data(), qsizetype(message.size()));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.simplified();
}

// The size is passed explicitly, so embedded NUL bytes are copied too rather than ending the copy.
QByteArray toBytes(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }

// A byte that the code page does not define is carried through decoding as a private-use
// character (no single-byte code page decodes to those) and shown as \xNN.
constexpr ushort UndefinedByteMark = 0xF700;

// Two uppercase hex digits, zero-padded: 0x9 gives "\x09" and 0xAB gives "\xAB".
QString hexByte(uint b) { return QStringLiteral("\\x") + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0')); }

// Used for CSV output, where only the undefined-byte marks need making visible; CR, LF and the
// other control characters are left as they are, since csvField quotes the field.
QString showUndefinedBytes(const QString &value)
{
    QString out;
    for (QChar c : value) {
        const ushort u = c.unicode();
        // The marks cover U+F700 to U+F7FF, one for each byte value, so U+F781 is shown as "\x81".
        if (u >= UndefinedByteMark && u <= UndefinedByteMark + 0xFF)
            out += hexByte(u - UndefinedByteMark);
        else
            out += c;
    }
    return out;
}

// Control characters made visible so that one record stays on one line.
QString escaped(const QString &value)
{
    // The reserve is only a starting size; escapes make the result longer.
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        const ushort u = c.unicode();
        if (u >= UndefinedByteMark && u <= UndefinedByteMark + 0xFF)
            out += hexByte(u - UndefinedByteMark);
        else if (u == '\\')
            out += QStringLiteral("\\\\");
        else if (u == '\r')
            out += QStringLiteral("\\r");
        else if (u == '\n')
            out += QStringLiteral("\\n");
        else if (u == '\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7f)
            out += hexByte(u);
        else
            out += c;
    }
    return out;
}

// Quotes a field only when it holds a quote, comma, CR or LF, and doubles each embedded quote: a"b
// becomes "a""b". Anything else goes out unchanged.
QString csvField(const QString &value)
{
    static const QRegularExpression special(QStringLiteral("[\",\r\n]"));
    if (!value.contains(special))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A field line as `create` accepts it: the grammar of DBFCreate, but anything
// DBFCreate would quietly change (a name cut to 10 characters, a length or decimals
// clamped, a default type or length) is refused instead.
struct FieldSpec {
    QString name;
    QChar type;
    int length = 0;
    int decimals = 0;
    // The canonical line handed to DBFCreate. For example, SIFRA, N, 10, 2 gives "SIFRA=N10,2"; D,
    // L and M always carry their fixed length and 0 decimals here.
    QString line() const { return QStringLiteral("%1=%2%3,%4").arg(name, type).arg(length).arg(decimals); }
};

// Returns false with `problem` set and `spec` possibly half-filled; the caller uses `spec` only on
// true.
bool parseSpec(const QString &text, FieldSpec &spec, QString &problem)
{
    // The name is any run without '=' or whitespace (checked more strictly below), the type is one
    // letter, and the length and decimals are optional digit runs; blanks around each part are
    // allowed, so " sifra = n 10 , 2 " matches.
    static const QRegularExpression form(QStringLiteral(R"(^\s*([^=\s]+)\s*=\s*([A-Za-z])\s*([0-9]*)\s*(?:,\s*([0-9]*)\s*)?$)"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    const auto m = form.match(text);
    if (!m.hasMatch()) {
        problem = QStringLiteral("is not NAME=TLENGTH[,DECIMALS] (e.g. SIFRA=N10,0)");
        return false;
    }
    // Uppercased before the check, so lowercase names and types are accepted and stored in
    // uppercase.
    spec.name = m.captured(1).toUpper();
    if (!name.match(spec.name).hasMatch() || spec.name.size() > 10) {
        problem = QStringLiteral("field name must be 1 to 10 letters, digits or '_', starting with a letter");
        return false;
    }
    spec.type = m.captured(2).at(0).toUpper();
    const QString length = m.captured(3);
    const QString decimals = m.captured(4);
    // A length of -1 marks "not given", so that D, L and M can take their fixed length while C and
    // N can insist on one. "N10," leaves the decimals empty, which reads as 0.
    spec.length = length.isEmpty() ? -1 : length.toInt();
    spec.decimals = decimals.isEmpty() ? 0 : decimals.toInt();
    const ushort t = spec.type.unicode();
    if (t == 'D' || t == 'L' || t == 'M') {
        // The fixed lengths are D 8, L 1 and M 10; an explicit length is accepted only when it
        // equals these.
        const int fixed = t == 'D' ? 8 : t == 'L' ? 1 : 10;
        if (spec.length != -1 && spec.length != fixed) {
            problem = QStringLiteral("type %1 always has length %2").arg(spec.type).arg(fixed);
            return false;
        }
        if (spec.decimals != 0) {
            problem = QStringLiteral("type %1 has no decimals").arg(spec.type);
            return false;
        }
        spec.length = fixed;
        return true;
    }
    if (t != 'C' && t != 'N') {
        problem = QStringLiteral("unknown type %1 (C, N, D, L or M)").arg(spec.type);
        return false;
    }
    if (spec.length == -1) {
        problem = QStringLiteral("length missing");
        return false;
    }
    // N is capped at 18 and C at 255; a length of 0 is refused as well.
    const int maxLength = t == 'N' ? 18 : 255;
    if (spec.length < 1 || spec.length > maxLength) {
        problem = QStringLiteral("length must be 1 to %1 for type %2").arg(maxLength).arg(spec.type);
        return false;
    }
    if (t == 'C' && spec.decimals != 0) {
        problem = QStringLiteral("type C has no decimals");
        return false;
    }
    // N must leave two positions beside the decimals. N5,3 passes, since 3 ≤ 5-2, but N5,4 is
    // refused with "at most 3 decimals fit a length of 5". For N2 any decimals are refused, and
    // qMax shows the limit as 0 rather than a negative number.
    if (t == 'N' && spec.decimals > 0 && spec.decimals > spec.length - 2) {
        problem = QStringLiteral("at most %1 decimals fit a length of %2").arg(qMax(0, spec.length - 2)).arg(spec.length);
        return false;
    }
    return true;
}

// One instance serves exactly one run: failed_, file_, options_ and silent_ accumulate and are
// never reset between commands.
class Tool {
public:
    Tool(std::FILE *out, std::FILE *err) : out_(out), err_(err) {}

    int run(const QList<QByteArray> &argsIn)
    {
        QList<QByteArray> args = argsIn;
        // Checked over every argument before parsing, so "zvt-dbf dump X --help" shows the help
        // rather than dumping.
        if (args.contains("--help")) {
            write(QString::fromUtf8(Usage));
            return 0;
        }
        try {
            // Global options are taken only before the command; --codepage is the only one known,
            // and any other "--" argument here is a usage error.
            while (!args.isEmpty() && args.first().startsWith("--")) {
                const QByteArray option = args.takeFirst();
                if (option == "--codepage") {
                    if (args.isEmpty())
                        throw UsageError{QStringLiteral("--codepage needs a code page name")};
                    QString problem;
                    // A code page that cannot be set is reported through fail, not as a usage
                    // error, and ends the run with 1.
                    if (!CodePage::setCurrent(QString::fromUtf8(args.takeFirst()), &problem)) {
                        fail(problem);
                        return 1;
                    }
                    continue;
                }
                throw UsageError{QStringLiteral("unknown option %1").arg(QString::fromUtf8(option))};
            }
            if (args.isEmpty())
                throw UsageError{QStringLiteral("no command given")};
            const QByteArray command = args.takeFirst();
            if (command == "-h" || command == "help") {
                write(QString::fromUtf8(Usage));
                return 0;
            }
            // create goes to createFromStructure when --structure appears anywhere among its
            // arguments. createFromStructure and append receive the raw arguments rather than
            // going through takeOptions.
            if (command == "info")
                info(takeOptions(args, {}));
            else if (command == "dump")
                dump(takeOptions(args, {"--csv"}));
            else if (command == "create" && args.contains("--structure"))
                createFromStructure(args);
            else if (command == "create")
                create(takeOptions(args, {"--force"}));
            else if (command == "append")
                append(args);
            else if (command == "pack")
                packOrZap(takeOptions(args, {}), false);
            else if (command == "zap")
                packOrZap(takeOptions(args, {}), true);
            else
                throw UsageError{QStringLiteral("unknown command %1").arg(QString::fromUtf8(command))};
        } catch (const UsageError &e) {
            std::fprintf(err_, "zvt-dbf: %s\nTry 'zvt-dbf --help'.\n", e.message.toUtf8().constData());
            return 1;
        } catch (const EXBaseException &e) {
            // Engine exceptions carry their own wording, so only engineText's flattening is
            // applied. Other std::exceptions get the file label prefixed. Both fall through to the
            // failed_ check.
            fail(engineText(e.what()));
        } catch (const std::exception &e) {
            fail(QStringLiteral("%1: %2").arg(fileLabel(), QString::fromUtf8(e.what())));
        }
        return failed_ ? 1 : 0;
    }

private:
    std::FILE *out_;
    std::FILE *err_;
    // Set by fail and never cleared, so any error anywhere in the command makes the exit status 1.
    bool failed_ = false;
    // The FILE argument as given, before StandardDBFName; fileLabel derives the displayed name
    // from it.
    QByteArray file_;
    // Options collected by takeOptions for the current command, such as --csv or --force.
    QSet<QByteArray> options_;
    // Filled by the OnError hooks of open and create, and emptied by reportSilent and by append's
    // field lookup.
    std::vector<std::string> silent_;  // errors the table object recorded without raising

    // Splits the arguments of a command into the given options and the rest; the first
    // of the rest is the file.
    QList<QByteArray> takeOptions(QList<QByteArray> args, const std::set<QByteArray> &allowed)
    {
        QList<QByteArray> rest;
        for (const QByteArray &a : args) {
            if (a.startsWith("--")) {
                if (!allowed.count(a))
                    throw UsageError{QStringLiteral("unknown option %1").arg(QString::fromUtf8(a))};
                options_.insert(a);
            } else {
                rest << a;
            }
        }
        return rest;
    }

    // Writes the UTF-8 bytes unchanged; callers supply their own line ends.
    void write(const QString &text)
    {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out_);
    }

    // Only reports and marks the run as failed; the caller decides whether to continue, which is
    // how create and append report every bad argument rather than just the first.
    void fail(const QString &message)
    {
        std::fprintf(err_, "zvt-dbf: %s\n", message.toUtf8().constData());
        failed_ = true;
    }

    // Uses the name the table engine would normalise FILE to, so messages name the same file the
    // engine opens.
    QString fileLabel() const { return QString::fromUtf8(toBytes(TXBase::StandardDBFName(file_.toStdString()))); }

    void takeFile(QList<QByteArray> &args, const char *command)
    {
        // The first remaining argument is always taken as FILE; the commands then check that
        // nothing else is left, where they require that.
        if (args.isEmpty())
            throw UsageError{QStringLiteral("%1 needs a FILE").arg(QLatin1String(command))};
        file_ = args.takeFirst();
    }

    // Reports what the table object recorded silently since the last call, as errors at
    // `where` (e.g. "record 3, field NAZIV"); true when there was nothing.
    bool reportSilent(const QString &where = QString())
    {
        if (silent_.empty())
            return true;
        for (const std::string &m : silent_)
            fail(where.isEmpty() ? engineText(m) : QStringLiteral("%1: %2: %3").arg(fileLabel(), where, engineText(m)));
        silent_.clear();
        return false;
    }

    void open(TXBase &table, bool forWriting)
    {
        // Installed before Open, so messages recorded while opening are collected too. Only codes
        // below 50 are kept here; others are not collected by this hook.
        table.OnError = [this](int code, const std::string &message) {
            if (code < 50)
                silent_.push_back(message);
        };
        table.SetAutoUpdate(forWriting);
        // Looking at a file takes no lock, so that it never keeps a transfer out.
        table.SetReadWithoutLock(!forWriting);
        table.SetFilename(file_.toStdString());
        table.Open();
        // A table the engine opened read-only is turned into an exception, which run reports with
        // the file label, before any write is tried.
        if (forWriting && table.ReadOnly())
            throw std::runtime_error("the file can only be read, not written");
    }

    // Field names fall back to Latin-1, which maps each byte to one character, so a name always
    // shows; this fallback is not reported as an error.
    QString decodeName(const std::string &bytes)
    {
        QString text;
        if (!fromCodePage(toBytes(bytes), text))
            text = QString::fromLatin1(toBytes(bytes));
        return text;
    }

    // A stored value as Unicode text. Bytes the code page does not define are reported
    // and marked (UndefinedByteMark) so that the output shows them as \xNN.
    QString decodeValue(const std::string &bytes, const QString &where)
    {
        QString text;
        CodePageError error;
        if (fromCodePage(toBytes(bytes), text, &error))
            return text;
        fail(QStringLiteral("%1: %2: %3").arg(fileLabel(), where, error.message));
        // Cleared because the failed whole-value conversion may have left partial text behind.
        text.clear();
        // Decodes byte by byte so that the defined bytes still show. A byte b the code page lacks
        // becomes U+F700+b; if 0x81 is such a byte, it later prints as "\x81".
        for (char b : bytes) {
            QString one;
            if (fromCodePage(QByteArray(1, b), one))
                text += one;
            else
                text += QChar(ushort(UndefinedByteMark + uchar(b)));
        }
        return text;
    }

    // The first 32 bytes of the table file, read beside the table object: its version
    // byte and date of last update are not exposed by it.
    QByteArray rawHeader()
    {
        // Locates the file the same way as the engine does, so the header read is that of the
        // table that was opened, whatever the case of its name.
        const std::string located = zvt::dbf::PosixFileSystem().Locate(TXBase::StandardDBFName(file_.toStdString()));
        QFile f(QString::fromUtf8(toBytes(located)));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the header: " + f.errorString().toStdString());
        const QByteArray header = f.read(32);
        if (header.size() < 32)
            throw std::runtime_error("the header is shorter than 32 bytes");
        return header;
    }

    // Little-endian reads: the bytes 0x41 0x01 give 0x0141, which is 321. le32 joins two such
    // halves, the low half first.
    static int le16(const QByteArray &h, int at) { return uchar(h[at]) | uchar(h[at + 1]) << 8; }
    static quint32 le32(const QByteArray &h, int at) { return quint32(le16(h, at)) | quint32(le16(h, at + 2)) << 16; }
    // Only the version bytes 0x83 and 0x84 count as having a memo file; with any other, dump shows
    // memo fields as their stored text.
    static bool hasMemoFile(const QByteArray &h) { return uchar(h[0]) == 0x83 || uchar(h[0]) == 0x84; }

    void info(QList<QByteArray> args)
    {
        takeFile(args, "info");
        if (!args.isEmpty())
            throw UsageError{QStringLiteral("info takes one FILE")};
        TXBase table;
        // Opening comes before the raw header read, so a file the engine cannot open is reported
        // in the engine's own words.
        open(table, false);
        const QByteArray h = rawHeader();
        // The year byte holds the year modulo 100 as this system writes it; other programs
        // store years since 1900, which reads the same for this century.
        const int yearByte = uchar(h[1]);
        // A byte of 24 gives 2024, and a byte of 124 gives 2024 as well, by the 1900-based
        // reading.
        const int year = yearByte < 100 ? 2000 + yearByte : 1900 + yearByte;
        QString text;
        text += QStringLiteral("File:          %1\n").arg(fileLabel());
        text += QStringLiteral("Version:       0x%1 (%2)\n")
                    .arg(QString::number(uchar(h[0]), 16).toUpper().rightJustified(2, QLatin1Char('0')),
                         hasMemoFile(h) ? QStringLiteral("with memo file") : QStringLiteral("no memo file"));
        // The date is printed as day.month.year from header bytes 3, 2 and 1.
        text += QStringLiteral("Last updated:  %1.%2.%3\n")
                    .arg(uchar(h[3]), 2, 10, QLatin1Char('0'))
                    .arg(uchar(h[2]), 2, 10, QLatin1Char('0'))
                    .arg(year, 4, 10, QLatin1Char('0'));
        // The record count comes from header bytes 4 to 7, the header length from bytes 8 and 9,
        // and the record length from bytes 10 and 11.
        text += QStringLiteral("Records:       %1\n").arg(le32(h, 4));
        text += QStringLiteral("Header length: %1\n").arg(le16(h, 8));
        text += QStringLiteral("Record length: %1\n").arg(le16(h, 10));
        text += QStringLiteral("Fields:        %1\n").arg(table.FieldCount());
        text += QStringLiteral("    #  Name        Type  Length  Decimals\n");
        // Fields are numbered from 1 in the engine; a negative width in arg left-justifies the
        // name and type columns.
        for (int i = 1; i <= table.FieldCount(); ++i) {
            text += QStringLiteral("%1  %2  %3  %4  %5\n")
                        .arg(i, 5)
                        .arg(decodeName(table.GetFieldName(i)), -10)
                        .arg(QString(QLatin1Char(table.GetFieldTypeChar(i))), -4)
                        .arg(table.GetFieldSize(i), 6)
                        .arg(table.GetFieldDecimals(i), 8);
        }
        write(text);
        // Silent errors are reported after the listing, so the table is printed even when the
        // engine recorded problems.
        reportSilent();
        table.Close();
    }

    void dump(QList<QByteArray> args)
    {
        takeFile(args, "dump");
        if (!args.isEmpty())
            throw UsageError{QStringLiteral("dump takes one FILE")};
        const bool csv = options_.contains("--csv");
        TXBase table;
        open(table, false);
        // Whether memo fields are resolved is decided by the version byte, not by the field type
        // alone.
        const bool memo = hasMemoFile(rawHeader());
        const int fields = table.FieldCount();
        QStringList names;
        for (int i = 1; i <= fields; ++i)
            names << decodeName(table.GetFieldName(i));
        if (csv) {
            // The first column holds "*" for deleted records and is empty otherwise; lines end in
            // CRLF, as RFC 4180 asks.
            QStringList header{QStringLiteral("*")};
            for (const QString &n : names)
                header << csvField(n);
            write(header.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
        }
        const long long count = table.RecordCount();
        // Walks every physical record, deleted ones included, numbered from 1 as in the engine.
        for (long long r = 1; r <= count; ++r) {
            table.GotoRecord(r);
            reportSilent(QStringLiteral("record %1").arg(r));
            const bool deleted = table.Deleted();
            QStringList values;
            for (int i = 1; i <= fields; ++i) {
                const QString where = QStringLiteral("record %1, field %2").arg(r).arg(names[i - 1]);
                std::string raw = table.GetFieldByNumber(i);
                // A memo field stores a block number as text. " 12" is trimmed to "12" and
                // replaced by GetMemoData(12). A blank value means there is no memo and stays
                // empty; any other text is an error and is shown as it is.
                if (memo && table.GetFieldType(i) == zvt::dbf::xbfMemo) {
                    const QString block = QString::fromLatin1(toBytes(raw)).trimmed();
                    bool ok = false;
                    const long long blockNo = block.toLongLong(&ok);
                    if (!block.isEmpty() && ok && blockNo > 0)
                        raw = table.GetMemoData(blockNo);
                    else if (!block.isEmpty())
                        fail(QStringLiteral("%1: %2: memo block number '%3' is not a block of the memo file")
                                 .arg(fileLabel(), where, block));
                }
                reportSilent(where);
                const QString value = decodeValue(raw, where);
                // CSV marks only undefined bytes before quoting, while the plain form escapes all
                // control characters, so that each record stays on one line as "3 * NAME=x |
                // KODA=y".
                values << (csv ? csvField(showUndefinedBytes(value)) : names[i - 1] + QLatin1Char('=') + escaped(value));
            }
            if (csv)
                write((deleted ? QStringLiteral("*,") : QStringLiteral(",")) + values.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
            else
                write(QStringLiteral("%1 %2 %3\n").arg(r).arg(deleted ? QLatin1Char('*') : QLatin1Char(' ')).arg(values.join(QStringLiteral(" | "))));
        }
        table.Close();
    }

    void createFromStructure(QList<QByteArray> args)
    {
        // --force may stand anywhere; removeAll also drops repeats of it.
        const bool force = args.removeAll("--force") > 0;
        const qsizetype at = args.indexOf("--structure");
        // When --structure is the last argument, at+1 equals size and no structure file follows.
        if (at + 1 >= args.size())
            throw UsageError{QStringLiteral("--structure needs a structure file")};
        const QString structure = QString::fromLocal8Bit(args.at(at + 1));
        // --structure and its file are removed together, so whatever remains can only be the
        // optional FILE.
        args.remove(at, 2);
        if (args.size() > 1)
            throw UsageError{QStringLiteral("create --structure takes one structure file and at most one FILE")};
        QList<transfer::tipDBFStruktura> fields;
        QString problem;
        if (!poljaStruktureIzDatoteke(najdiPot(structure), fields, &problem)) {
            fail(problem);
            return;
        }
        // Without FILE, the target is the structure's own transfer file, chosen by dbfStrukture
        // together with jeMasterStruktura. A given FILE is first normalised by StandardDBFName.
        const QString target = args.isEmpty() ? dbfStrukture(najdiPot(structure), jeMasterStruktura(structure))
                                              : najdiPot(QString::fromStdString(TXBase::StandardDBFName(args.first().toStdString())));
        // Set here so that fileLabel names the target in every message that follows.
        file_ = target.toLocal8Bit();
        // QFile::exists checks the exact name. Without --force an existing file stops the command;
        // with it, the file is removed before createDbfFile runs.
        if (QFile::exists(target)) {
            if (!force) {
                fail(QStringLiteral("%1: the file exists; give --force to replace it").arg(fileLabel()));
                return;
            }
            if (!QFile::remove(target)) {
                fail(QStringLiteral("%1: the file could not be replaced").arg(fileLabel()));
                return;
            }
        }
        // createDbfFile returns an empty string on success and the reason otherwise.
        if (const QString why = transfer::createDbfFile(target, fields); !why.isEmpty()) {
            fail(QStringLiteral("%1: %2").arg(fileLabel(), why));
            return;
        }
        write(QStringLiteral("%1: created with %2 fields\n").arg(fileLabel()).arg(fields.size()));
    }

    void create(QList<QByteArray> args)
    {
        takeFile(args, "create");
        if (args.isEmpty())
            throw UsageError{QStringLiteral("create needs at least one field SPEC, e.g. SIFRA=N10,0")};
        std::vector<std::string> lines;
        QSet<QString> seen;
        bool refused = false;
        // Every spec is checked before anything is written, and every bad spec and duplicate is
        // reported, not just the first.
        for (const QByteArray &a : args) {
            FieldSpec spec;
            QString problem;
            const QString text = QString::fromUtf8(a);
            if (!parseSpec(text, spec, problem)) {
                fail(QStringLiteral("%1: field spec '%2': %3").arg(fileLabel(), text, problem));
                refused = true;
                continue;
            }
            if (seen.contains(spec.name)) {
                fail(QStringLiteral("%1: field %2: named twice").arg(fileLabel(), spec.name));
                refused = true;
            }
            seen.insert(spec.name);
            lines.push_back(spec.line().toStdString());
        }
        if (refused)
            return;
        std::string target = TXBase::StandardDBFName(file_.toStdString());
        // Locate finds an existing file whatever the case of its name. An empty result means there
        // is none, and the normalised name is created.
        const std::string existing = zvt::dbf::PosixFileSystem().Locate(target);
        if (!existing.empty()) {
            if (!options_.contains("--force")) {
                fail(QStringLiteral("%1: the file exists; give --force to replace it").arg(fileLabel()));
                return;
            }
            target = existing;  // replace the file in whatever case it has, never make a twin
        }
        TXBase table;
        // The same collecting hook as in open, since DBFCreate is called without open.
        table.OnError = [this](int code, const std::string &message) {
            if (code < 50)
                silent_.push_back(message);
        };
        const bool created = table.DBFCreate(target, lines);
        // A failure is either a message the engine recorded or a false return; the generic message
        // is added only when nothing more specific was reported.
        if (!reportSilent() || !created) {
            if (!failed_)
                fail(QStringLiteral("%1: the file could not be created").arg(fileLabel()));
            return;
        }
        write(QStringLiteral("%1: created with %2 fields\n").arg(fileLabel()).arg(lines.size()));
    }

    // One NAME=VALUE of `append`, checked and converted before anything is written.
    struct Assignment {
        std::string field;  // the field's stored name
        QByteArray bytes;   // the value as it will be stored
    };

    // Reports through fail and returns false on any refusal. `bytes` holds the value to store only
    // when the result is true.
    bool checkValue(TXBase &table, int fieldNo, const QString &name, const QString &value, QByteArray &bytes)
    {
        const char type = table.GetFieldTypeChar(fieldNo);
        const int length = table.GetFieldSize(fieldNo);
        const int decimals = table.GetFieldDecimals(fieldNo);
        auto refuse = [&](const QString &problem) {
            fail(QStringLiteral("%1: field %2: %3").arg(fileLabel(), name, problem));
            return false;
        };
        if (type == 'M')
            return refuse(QStringLiteral("is a memo field; zvt-dbf writes no memo texts"));
        QString text = value;
        // Numbers are trimmed, a comma is read as the decimal point, and a blank value is allowed.
        // The decimals must match exactly: for N10,2, "3.50" is accepted while "3.5" and "3" are
        // refused, and for N10,0, "3.0" is refused.
        if (type == 'N') {
            static const QRegularExpression number(QStringLiteral(R"(^[+-]?[0-9]+(?:\.([0-9]+))?$)"));
            text = text.trimmed();
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            if (!text.isEmpty()) {
                const auto m = number.match(text);
                if (!m.hasMatch())
                    return refuse(QStringLiteral("'%1' is not a number").arg(value));
                const qsizetype given = m.captured(1).size();
                if (decimals == 0 && m.hasCaptured(1))
                    return refuse(QStringLiteral("'%1': the field takes no decimals").arg(value));
                if (decimals > 0 && given != decimals)
                    return refuse(QStringLiteral("'%1': the decimal point is out of place, the field takes exactly %2 decimals")
                                      .arg(value)
                                      .arg(decimals));
            }
        } else if (type == 'D') {
            text = text.trimmed();
            if (!text.isEmpty()) {
                // d.M.yyyy accepts both 5.3.2024 and 05.03.2024, and yyyyMMdd is tried only on 8
                // characters. "5.3.2024" is stored as "20240305"; "05.03.24" is 8 long but fails
                // both formats and is refused.
                QDate date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
                if (!date.isValid() && text.size() == 8)
                    date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
                if (!date.isValid())
                    return refuse(QStringLiteral("'%1' is not a date (DD.MM.YYYY or YYYYMMDD)").arg(value));
                text = date.toString(QStringLiteral("yyyyMMdd"));
            }
        } else {
            // C, L and any other type refuse control characters, so a stored value cannot break a
            // record across lines.
            for (QChar c : text)
                if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                    return refuse(QStringLiteral("the value holds a control character"));
        }
        CodePageError error;
        if (!toCodePage(text, bytes, &error))
            return refuse(error.message);
        // Trailing blanks are not kept by a DBF field anyway; anything else must fit.
        qsizetype used = bytes.size();
        if (type != 'N')
            while (used > 0 && bytes[used - 1] == ' ')
                --used;
        if (used > length)
            return refuse(QStringLiteral("the value does not fit: %1 bytes, the field holds %2").arg(used).arg(length));
        // Because used ≤ length, cutting a non-N value to the field length removes only trailing
        // blanks.
        bytes.truncate(type == 'N' ? bytes.size() : qMin(bytes.size(), qsizetype(length)));
        return true;
    }

    void append(QList<QByteArray> args)
    {
        takeFile(args, "append");
        if (args.isEmpty())
            throw UsageError{QStringLiteral("append needs at least one NAME=VALUE")};
        TXBase table;
        // The table is opened before the arguments are read, so names and types are checked
        // against the file's actual fields.
        open(table, true);
        std::vector<Assignment> assignments;
        QSet<QString> seen;
        for (const QByteArray &a : args) {
            // A fresh decoder for each argument, so an error in one argument does not mark the
            // ones after it.
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString arg = utf8.decode(a);
            if (utf8.hasError()) {
                fail(QStringLiteral("%1: '%2' is not valid UTF-8").arg(fileLabel(), QString::fromLatin1(a)));
                continue;
            }
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            // The name is the text before the first '=', trimmed and uppercased; the value is
            // everything after it, untrimmed for C, so "NAZIV= a=b" stores " a=b". An argument
            // with no '=' yields an empty name.
            const QString name = arg.left(qMax<qsizetype>(eq, 0)).trimmed().toUpper();
            if (eq <= 0 || name.isEmpty() || name.contains(QLatin1Char(' '))) {
                fail(QStringLiteral("%1: '%2' is not NAME=VALUE").arg(fileLabel(), arg));
                continue;
            }
            QByteArray nameBytes;
            int fieldNo = 0;
            if (toCodePage(name, nameBytes))
                fieldNo = table.GetFieldNumberFromName(nameBytes.toStdString());
            // The lookup may record a silent message for a name it does not find; that message is
            // dropped in favour of the plain one below.
            silent_.clear();  // a miss is reported below in plain words
            // A field counts only when its stored name, decoded, equals the given name exactly.
            if (fieldNo == 0 || decodeName(table.GetFieldName(fieldNo)) != name) {
                fail(QStringLiteral("%1: field %2: no such field").arg(fileLabel(), name));
                continue;
            }
            if (seen.contains(name)) {
                fail(QStringLiteral("%1: field %2: given twice").arg(fileLabel(), name));
                continue;
            }
            seen.insert(name);
            Assignment as;
            // The stored name bytes are kept, so PutFieldByName gets exactly what the file holds.
            as.field = table.GetFieldName(fieldNo);
            if (checkValue(table, fieldNo, name, arg.mid(eq + 1), as.bytes))
                assignments.push_back(std::move(as));
        }
        // Any refused argument, or any silent engine message, means Insert is never called and the
        // file gets no new record.
        if (failed_ || !reportSilent()) {
            fail(QStringLiteral("%1: nothing appended").arg(fileLabel()));
            table.Close();
            return;
        }
        // Insert, then the assignments, then Post; fields not named keep whatever blank value
        // Insert gives them.
        table.Insert();
        for (const Assignment &as : assignments)
            table.PutFieldByName(as.field, std::string_view(as.bytes.constData(), size_t(as.bytes.size())));
        const long long recno = table.Recno();
        const bool clean = reportSilent(QStringLiteral("record %1").arg(recno));
        if (!clean) {
            // The checks above should have caught this; the record is on file already, so
            // it is at least not left standing as if it were whole.
            table.SetDeleted(true);
            fail(QStringLiteral("%1: record %2 was appended incomplete and is marked deleted").arg(fileLabel()).arg(recno));
        }
        // Post runs in both cases, so the deleted mark is written along with the incomplete
        // record.
        table.Post();
        table.Close();
        if (clean)
            write(QStringLiteral("%1: record %2 appended\n").arg(fileLabel()).arg(recno));
    }

    void packOrZap(QList<QByteArray> args, bool zap)
    {
        takeFile(args, zap ? "zap" : "pack");
        if (!args.isEmpty())
            throw UsageError{QStringLiteral("%1 takes one FILE").arg(zap ? QStringLiteral("zap") : QStringLiteral("pack"))};
        TXBase table;
        open(table, true);
        // Counted before and after, so the summary shows how many records pack kept, or how many
        // zap removed.
        const long long before = table.RecordCount();
        if (zap)
            table.DBFZap(0);
        else
            table.DBFPack();
        const long long after = table.RecordCount();
        const bool clean = reportSilent();
        table.Close();
        if (clean)
            write(zap ? QStringLiteral("%1: emptied, %2 records removed\n").arg(fileLabel()).arg(before)
                      : QStringLiteral("%1: packed, %2 of %3 records kept\n").arg(fileLabel()).arg(after).arg(before));
    }
};

}  // namespace

// A fresh Tool per call, so failed_, options_ and file_ from an earlier call cannot carry over
// into this run.
int runZvtDbf(const QList<QByteArray> &args, std::FILE *out, std::FILE *err)
{
    Tool tool(out, err);
    return tool.run(args);
}

}  // namespace zvt::tools
