/*
 * Builds one pristine installation of each demo per test program under a temporary root and hands
 * out file copies of it, so a test can change its copy and leave the pristine one as it was.
 */
#include "DemoInstallations.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace zvt::test {

QString pristineDemo(served::Demo demo)
{
    // Allocated and never deleted, so the directory is not removed while the program runs.
    static QTemporaryDir *root = new QTemporaryDir;  // lives as long as the program
    static QHash<int, QString> made;
    if (auto it = made.constFind(int(demo)); it != made.constEnd())
        return it.value();
    served::InstallOptions o;
    o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
    o.directory = root->path() + QStringLiteral("/demo%1").arg(int(demo));
    o.demo = demo;
    served::install(o);
    made.insert(int(demo), o.directory);
    return o.directory;
}

// Copies only the top-level files; returns false at the first failing mkpath or copy.
bool copyDemo(served::Demo demo, const QString &directory)
{
    const QDir src(pristineDemo(demo));
    if (!QDir().mkpath(directory))
        return false;
    for (const QString &f : src.entryList(QDir::Files))
        if (!QFile::copy(src.filePath(f), QDir(directory).filePath(f)))
            return false;
    return true;
}

}  // namespace zvt::test
