/*
 * Shows a text file read-only in a monospaced memo, refusing a file above MaxVelikost before
 * reading it; pokazi loads the file and runs the dialog modally, reporting a refused file as a
 * warning.
 */
#include "desktop/viewers/TfmResult.h"

#include "runtime/Paths.h"
#include "ui_TfmResult.h"

#include <QFileInfo>

namespace zvt::desktop {

TfmResult::TfmResult(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmResult>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmResult"));
    QFont f = m_ui->meResult->font();
    f.setStyleHint(QFont::Monospace);
    f.setFamily(QStringLiteral("Monospace"));
    m_ui->meResult->setFont(f);
}

TfmResult::~TfmResult() = default;

bool TfmResult::nalozi(const QString &pot, QString *napaka)
{
    const QFileInfo info(pot);
    // A missing file passes this check and is reported by readTextLines instead.
    if (info.exists() && info.size() > MaxVelikost) {
        if (napaka)
            *napaka = QStringLiteral("Prevelik File:") + pot + QStringLiteral(" !   Preglej z navadnim editorjem!");
        return false;
    }
    QStringList vrstice;
    QString razlog;
    if (!readTextLines(pot, vrstice, &razlog)) {
        if (napaka)
            *napaka = razlog.isEmpty() ? QStringLiteral("Datoteke ") + pot + QStringLiteral(" ni mogoče prebrati.") : razlog;
        return false;
    }
    // Lines are joined with LF whatever endings the file had.
    m_ui->meResult->setPlainText(vrstice.join(QLatin1Char('\n')));
    return true;
}

void TfmResult::pokazi(const QString &pot, RunUi &ui, QWidget *parent)
{
    TfmResult okno(parent);
    QString napaka;
    if (!okno.nalozi(pot, &napaka)) {
        ui.showMessage(napaka, DialogKind::Warning);
        return;
    }
    okno.exec();
}

}  // namespace zvt::desktop
