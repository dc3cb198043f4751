// Version information of the program file, for the version text of the main window caption.
//
// Linux executables carry no version resource; the program's version is the version of the
// build (the CMake project version), and the file date is the program file's modification
// time. Where no version is known every text property is "No file info.".
#pragma once

#include <QDateTime>
#include <QString>

namespace zvt {

class TFileVerInfo {
public:
    static inline const QString NoFileInfo = QStringLiteral("No file info.");

    // Version information of the program file `AFileName` with the build's version.
    explicit TFileVerInfo(const QString &AFileName);
    // The same with a given file version; an empty `fileVersion` means no version information.
    TFileVerInfo(const QString &AFileName, const QString &fileVersion);

    // The version the program was built with ("" when the build gave none).
    static QString buildVersion();

    QString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, LegalTrademarks,
        OriginalFilename, ProductName, ProductVersion, Comments;

    // Component 0, ".", component 1 with a leading "0" when it has one digit.
    QString Version() const;
    QString Release() const;  // component 2
    QString Build() const;    // component 3
    QDateTime FileDate;       // last modification of the file; invalid when it does not exist
    QString FileDateString() const;  // "DD.MM.YYYY"
    QString FileTimeString() const;  // "HH:MM:SS"

private:
    QString component(int i) const;
};

// The caption suffix "     Ver.<file version> (<file date>) ".
QString besediloVerzije(const TFileVerInfo &info);

}  // namespace zvt
