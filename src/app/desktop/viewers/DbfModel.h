// A DBF table as a grid: one row per record, the deletion mark in the first column, then the
// fields in file order. Values are shown as text in the transfer files' code page; an edit
// is checked against the field's kind and size and written back to the file at once through
// TXBase, so nothing is cut or turned into another value silently. Memo fields and the
// markers of texts kept in the long-text store are shown, never edited.
#pragma once

#include "dbf/XBase.h"

#include <QAbstractTableModel>

#include <functional>

namespace zvt::desktop {

class DbfModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The table must be open; it outlives the model.
    explicit DbfModel(zvt::dbf::TXBase &tabela, QObject *parent = nullptr);

    // Receives the message of an edit that was refused or could not be written.
    std::function<void(const QString &)> obNapaki;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Reads the file again (another record count, values changed elsewhere).
    void osvezi();

    // The text to put into a field for `vnos`, or false with the reason. Numbers take "," or
    // "." as decimal separator and get exactly the field's decimals.
    static bool pripraviVrednost(char tip, int dolzina, int decimalke, const QString &vnos, QByteArray &izhod,
                                 QString *razlog);

private:
    // Moves the table's cursor to the row's record (reads it when another is current).
    bool naZapis(int vrstica) const;
    QString besedilo(int polje, bool *berljivo = nullptr) const;
    bool jeOznakaDolgegaBesedila(int polje) const;
    void napaka(const QString &sporocilo);

    zvt::dbf::TXBase &m_tabela;
    bool m_samoBranje;
    int m_zapisov = 0;
};

}  // namespace zvt::desktop
