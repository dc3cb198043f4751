// The DBF viewer "Pregled in popravljanje DBF-tabel": a prepared transfer file in a grid,
// with a navigator, editing of values and of the deletion mark, written back through TXBase.
// The file stays open, and so locked against other programs, while the viewer is open.
#pragma once

#include "runtime/RunUi.h"
#include "dbf/XBase.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfmDBF;
}

namespace zvt::desktop {

class DbfModel;

class TfmDBF : public QDialog {
    Q_OBJECT
public:
    explicit TfmDBF(RunUi &ui, QWidget *parent = nullptr);
    ~TfmDBF() override;
    Ui::TfmDBF *ui() const { return m_ui.get(); }
    DbfModel *model() const { return m_model.get(); }
    zvt::dbf::TXBase &tabela() { return m_tabela; }

    // Opens the file; false with a message naming it when it cannot be opened (missing,
    // locked by another program, not a DBF table).
    bool odpri(const QString &pot, QString *napaka);
    // Moves the grid to a record (1-based), as the navigator does.
    void pojdiNa(long long zapis);

    // Opens the file and shows the viewer modally; a file that cannot be opened is reported
    // through `ui`.
    static void pokazi(const QString &pot, RunUi &ui, QWidget *parent = nullptr);

protected:
    void done(int r) override;

private:
    void posodobiOznako();
    void brisiClick();

    std::unique_ptr<Ui::TfmDBF> m_ui;
    RunUi &m_runUi;
    zvt::dbf::TXBase m_tabela;
    std::unique_ptr<DbfModel> m_model;
    QString m_pot;
};

}  // namespace zvt::desktop
