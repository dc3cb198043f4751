// The widths of the served schema's columns as transfer-file fields, read once per table from
// the dictionary: what the group preparations give a transfer file they create.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace zvt::transfer {
class TransferContext;
}

namespace zvt::groups {

class ColumnWidths {
public:
    explicit ColumnWidths(transfer::TransferContext &ctx);

    // The width of `table`.`column` as a character field: numbers by their precision, one
    // place for a sign and one for the point when they have decimals; dates 19; texts their
    // length up to 255. 0 with `error` when the dictionary does not know the column.
    int width(const QString &table, const QString &column, QString *error);
    // The width of an integer column as a numeric field: its precision and one place for a
    // sign. 0 with `error` when the dictionary does not know the column or it is no number.
    int integerWidth(const QString &table, const QString &column, QString *error);

private:
    struct Column {
        int width = 0;
        int precision = -1;  // -1: not a number; 0: a number without precision
    };
    const Column *find(const QString &table, const QString &column, QString *error);
    void read(const QString &table);

    transfer::TransferContext &m_ctx;
    QString m_owner;
    QSet<QString> m_read;
    QHash<QString, Column> m_columns;
};

}  // namespace zvt::groups
