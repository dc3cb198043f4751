// The window of either structure editor: a thin form over UrejevalnikStrukture.
#pragma once

#include "editors/UrejevalnikModel.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class QLabel;

namespace Ui {
class TfmStruktura;
}

namespace zvt {

// The form holds the model by reference and pointers to widgets owned by the generated UI. The
// key-panel pointers remain null in the master editor.
class TfmStruktura : public QDialog {
    Q_OBJECT
public:
    TfmStruktura(UrejevalnikStrukture &model, QWidget *parent = nullptr);
    ~TfmStruktura() override;

    // Shows the model's grid and side panel.
    void osvezi();
    QTabWidget *strani() const { return m_strani; }

private:
    void izberiTabelo(const QString &tabela);
    void pripravi();
    void shrani();
    void odpriDatoteko();
    bool eventFilter(QObject *o, QEvent *e) override;

    UrejevalnikStrukture &m_model;
    std::unique_ptr<Ui::TfmStruktura> m_ui;
    QTabWidget *m_strani;
    QLineEdit *edStrFile;
    QComboBox *cbUpor, *cbTabele, *cbAuto = nullptr;
    QTableWidget *sgCol;
    QPlainTextEdit *meKljuc = nullptr, *meAuto = nullptr, *meStr;
    QLabel *lbSekvenca = nullptr;
    // Set while the form writes into its own widgets, so the change handlers do not copy those
    // values back into the model.
    bool m_polnim = false;
};

}  // namespace zvt
