// Writers of text files against a disk that refuses the bytes: the write or the sync fails
// as on a full or failing disk, and the file must stay as it was, with an error that names
// it and the system's reason.
#include "runtime/FileWriteCalls.h"
#include "settings/IniFile.h"
#include "runtime/Paths.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace zvt;
using zvt::test::readBytes;
using zvt::test::writeBytes;

namespace {

// How the disk fails in a case.
enum class Failure { WriteAtOnce, WriteAfterPart, Sync };

Failure g_failure = Failure::WriteAtOnce;
int g_writes = 0;

ssize_t failingWrite(int fd, const void *data, std::size_t size)
{
    ++g_writes;
    if (g_failure == Failure::WriteAfterPart && g_writes == 1)
        return ::write(fd, data, size > 3 ? 3 : size);  // a short write, as before the disk fills
    if (g_failure == Failure::Sync)
        return ::write(fd, data, size);
    errno = ENOSPC;
    return -1;
}

int failingSync(int fd)
{
    if (g_failure != Failure::Sync)
        return ::fsync(fd);
    errno = EIO;
    return -1;
}

class FileWriteFailure : public ::testing::Test {
protected:
    void SetUp() override { g_writes = 0; }
    void TearDown() override { fileWriteCalls() = systemFileWriteCalls(); }

    void failWith(Failure failure)
    {
        g_failure = failure;
        g_writes = 0;
        fileWriteCalls() = FileWriteCalls{failingWrite, failingSync};
    }
    static QString reason(Failure failure)
    {
        return QString::fromLocal8Bit(std::strerror(failure == Failure::Sync ? EIO : ENOSPC));
    }
    QStringList entries() const { return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir tmp;
};

struct Writer {
    const char *name;
    std::function<bool(const QString &path, QString *error)> write;
};

const Writer writers[] = {
    {"writeTextFile", [](const QString &path, QString *error) {
         return writeTextFile(path, {QStringLiteral("new line one"), QStringLiteral("new line two")}, error);
     }},
    {"appendTextLines", [](const QString &path, QString *error) {
         return appendTextLines(path, {QStringLiteral("appended line")}, error);
     }},
    {"IniFile::save", [](const QString &path, QString *error) {
         IniFile ini(path);
         ini.setLines({QStringLiteral("[ZVT]"), QStringLiteral("DIR=/srv/zvt")});
         return ini.save(error);
     }},
};

TEST_F(FileWriteFailure, OldFileStaysAndTheErrorSaysWhy)
{
    const QByteArray old(482, 'x');
    for (const Writer &writer : writers) {
        for (Failure failure : {Failure::WriteAtOnce, Failure::WriteAfterPart, Failure::Sync}) {
            SCOPED_TRACE(testing::Message() << writer.name << " failure " << int(failure));
            const QString path = tmp.path() + QStringLiteral("/LUNAMEMO.txt");
            ASSERT_TRUE(writeBytes(path, old));
            failWith(failure);
            QString error;
            EXPECT_FALSE(writer.write(path, &error));
            fileWriteCalls() = systemFileWriteCalls();
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            EXPECT_TRUE(error.contains(reason(failure))) << error.toStdString();
            EXPECT_EQ(readBytes(path), old);
            // No temporary file is left behind.
            EXPECT_EQ(entries(), QStringList{QStringLiteral("LUNAMEMO.txt")});

            // A file that was missing is missing again.
            ASSERT_TRUE(QFile::remove(path));
            failWith(failure);
            EXPECT_FALSE(writer.write(path, &error));
            fileWriteCalls() = systemFileWriteCalls();
            EXPECT_TRUE(entries().isEmpty()) << entries().join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST(FileWrite, ReplacesTheFileKeepingItsPermissionsAndLinks)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/t1.rez");
    ASSERT_TRUE(writeBytes(path, "old\r\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QString error;
    ASSERT_TRUE(writeTextFile(path, {QStringLiteral("Šifre")}, &error)) << error.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("\x8a" "ifre\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Through a link the file it points to is rewritten and the link stays a link.
    const QString link = tmp.path() + QStringLiteral("/link.rez");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(writeTextFile(link, {QStringLiteral("via link")}, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(path), QByteArray("via link\r\n"));

    // A directory that cannot take the file: the reason is named.
    EXPECT_FALSE(writeTextFile(tmp.path() + QStringLiteral("/missing/x.txt"), {QStringLiteral("x")}, &error));
    EXPECT_TRUE(error.contains(tmp.path() + QStringLiteral("/missing/x.txt"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << error.toStdString();
}

// Driven by tests/app/full-disk.sh on a small file system it has filled: every writer must
// fail loudly and keep the old file. Without that file system the test has nothing to do.
TEST(FullDisk, WritersKeepTheOldFile)
{
    const QByteArray dir = qgetenv("ZVT_FULL_DISK_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZVT_FULL_DISK_DIR is not set (tests/app/full-disk.sh sets it)";
    const QString path = QString::fromLocal8Bit(dir) + QStringLiteral("/LUNAMEMO.txt");
    const QByteArray old = readBytes(path);
    ASSERT_FALSE(old.isEmpty()) << "the script leaves a file to overwrite";
    const QStringList big(200, QString(100, QLatin1Char('z')));  // more than the disk has left
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.name);
        // A short append still fits into the last page the file already has.
        if (std::strcmp(writer.name, "appendTextLines") == 0)
            continue;
        QString error;
        EXPECT_FALSE(writer.write(path, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(readBytes(path), old);
    }
    QString error;
    EXPECT_FALSE(writeTextFile(path, big, &error));
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();
    EXPECT_FALSE(appendTextLines(path, big, &error));
    EXPECT_EQ(readBytes(path), old);
}

}  // namespace
