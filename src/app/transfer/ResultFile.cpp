#include "ResultFile.h"

#include "Paths.h"
#include "RunLog.h"

#include "CodePage.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zvt::transfer {

namespace {

QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

ResultFile::~ResultFile()
{
    if (m_file.isOpen()) {
        m_file.close();
        QFile::remove(m_file.fileName());
    }
}

bool ResultFile::open(const QString &dir, const QString &name, QString *error)
{
    const QString folder = najdiPot(normalizirajMapo(dir) + QLatin1String(ResultDirectory));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Direktorija %1 ni mogoče ustvariti").arg(folder);
        return false;
    }
    m_path = potRezultata(dir, name);
    m_file.setFileName(m_path + QStringLiteral(".zvt-tmp"));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, m_file.errorString());
        return false;
    }
    m_lines = 0;
    m_error.clear();
    return true;
}

void ResultFile::addLine(const QString &line)
{
    ++m_lines;
    if (!m_error.isEmpty() || !m_file.isOpen())
        return;
    QByteArray bytes;
    CodePageError e;
    if (!toCodePage(line, bytes, &e)) {
        m_error = QStringLiteral("Napaka pri pisanju v: %1 (vrstica %2: %3)").arg(m_path).arg(m_lines).arg(e.message);
        return;
    }
    bytes.append("\r\n");
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 n = m_file.write(p, left);
        if (n <= 0) {
            m_error = QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, m_file.errorString());
            return;
        }
        p += n;
        left -= n;
    }
}

bool ResultFile::commit(QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        m_file.close();
        QFile::remove(m_file.fileName());
        return false;
    };
    if (!m_file.isOpen())
        return fail(QStringLiteral("Napaka pri pisanju v: %1 (datoteka ni odprta)").arg(m_path));
    if (!m_error.isEmpty())
        return fail(m_error);
    if (!m_file.flush() || ::fsync(m_file.handle()) != 0)
        return fail(QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, reason()));
    const QString tmp = m_file.fileName();
    m_file.close();
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(m_path).constData()) != 0) {
        const QString why = reason();
        QFile::remove(tmp);
        if (error)
            *error = QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, why);
        return false;
    }
    const int d = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

}  // namespace zvt::transfer
