// The result viewer "Spremembe": a refresh's result file, read-only, with both scroll bars,
// and "Izhod". A file above MaxVelikost is not loaded: the user is sent to a plain editor.
#pragma once

#include "runtime/RunUi.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfmResult;
}

namespace zvt::desktop {

class TfmResult : public QDialog {
    Q_OBJECT
public:
    // Result files of a few hundred thousand rows still load in a moment; beyond 16 MiB the
    // memo would keep the user waiting, and a plain editor does better.
    static constexpr qint64 MaxVelikost = 16 * 1024 * 1024;

    explicit TfmResult(QWidget *parent = nullptr);
    ~TfmResult() override;
    Ui::TfmResult *ui() const { return m_ui.get(); }

    // Loads a result file (Windows-1250, CR LF or LF). False with the message to show when
    // it is too large or cannot be read.
    bool nalozi(const QString &pot, QString *napaka);

    // Loads the file and shows it modally; a file that cannot be shown is reported through
    // `ui` instead.
    static void pokazi(const QString &pot, RunUi &ui, QWidget *parent = nullptr);

private:
    std::unique_ptr<Ui::TfmResult> m_ui;
};

}  // namespace zvt::desktop
