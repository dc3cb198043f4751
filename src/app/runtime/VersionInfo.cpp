/*
 * Fills Windows-style version fields from the build's version string and the program file's
 * modification time. The derived texts split FileVersion at '.', and they return "No file info."
 * when ProductVersion holds that marker.
 */
#include "runtime/VersionInfo.h"

#include "formats/DateText.h"

#include <QFileInfo>
#include <QStringList>

namespace zvt {

TFileVerInfo::TFileVerInfo(const QString &AFileName)
    : TFileVerInfo(AFileName, buildVersion())
{
}

TFileVerInfo::TFileVerInfo(const QString &AFileName, const QString &fileVersion)
{
    const QFileInfo fi(AFileName);
    // A missing file leaves FileDate invalid, and the date and time texts then come back empty.
    if (fi.exists())
        FileDate = fi.lastModified();
    // An empty version puts NoFileInfo into every text field, ProductVersion included, which is
    // what Version, Release and Build test.
    if (fileVersion.isEmpty()) {
        for (QString *p : {&CompanyName, &FileDescription, &FileVersion, &InternalName, &LegalCopyright,
                           &LegalTrademarks, &OriginalFilename, &ProductName, &ProductVersion, &Comments})
            *p = NoFileInfo;
        return;
    }
    FileVersion = fileVersion;
    ProductVersion = fileVersion;
    ProductName = QStringLiteral("ZVT");
    FileDescription = QStringLiteral("ZVT");
    InternalName = QStringLiteral("zvt");
    OriginalFilename = fi.fileName();
}

QString TFileVerInfo::buildVersion()
{
#ifdef ZVT_PROGRAM_VERSION
    return QStringLiteral(ZVT_PROGRAM_VERSION);
#else
    return {};
#endif
}

QString TFileVerInfo::component(int i) const
{
    const QStringList parts = FileVersion.split(QLatin1Char('.'));
    // A missing component gives an empty string: "2.5" has no component 2 or 3.
    return i < parts.size() ? parts.at(i) : QString();
}

QString TFileVerInfo::Version() const
{
    if (ProductVersion == NoFileInfo)
        return NoFileInfo;
    QString minor = component(1);
    if (minor.size() == 1)
        minor.prepend(QLatin1Char('0'));
    return component(0) + QLatin1Char('.') + minor;
}

QString TFileVerInfo::Release() const
{
    return ProductVersion == NoFileInfo ? NoFileInfo : component(2);
}

QString TFileVerInfo::Build() const
{
    return ProductVersion == NoFileInfo ? NoFileInfo : component(3);
}

QString TFileVerInfo::FileDateString() const
{
    return FileDate.isValid() ? formats::logDate(FileDate.date()) : QString();
}

QString TFileVerInfo::FileTimeString() const
{
    return FileDate.isValid() ? FileDate.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString besediloVerzije(const TFileVerInfo &info)
{
    // Uses FileVersion rather than Version(), so every component appears; for a missing file the
    // parentheses stay empty.
    return QStringLiteral("     Ver.%1 (%2) ").arg(info.FileVersion, info.FileDateString());
}

}  // namespace zvt
