// A refresh's result file in "rezultati" below a transfer directory, written as the refresh
// goes: opened (as a temporary beside it) before the first row, each line written through at
// once, and put in place of the previous file only when the refresh has ended. Memory does not
// grow with the lines; a file that cannot be created stops the refresh before it touches the
// target, and a failed write leaves the previous result file as it was.
#pragma once

#include <QByteArray>
#include <QString>

namespace zvt::transfer {

class ResultFile {
public:
    ResultFile() = default;
    ~ResultFile();
    ResultFile(const ResultFile &) = delete;
    ResultFile &operator=(const ResultFile &) = delete;

    // Creates "rezultati" below `dir` when it is missing and opens the temporary of result file
    // `name`. False with `error` naming the path and the reason.
    bool open(const QString &dir, const QString &name, QString *error);
    bool isOpen() const { return m_fd >= 0; }
    // Writes one line (Windows-1250, CR LF). A failure is kept and reported by commit().
    void addLine(const QString &line);
    // Lines written beyond the first (the title).
    qint64 linesAfterTitle() const { return m_lines > 0 ? m_lines - 1 : 0; }
    // Flushes, syncs and renames the temporary over the result file. False with `error` naming
    // the path and the reason (the previous file is kept).
    bool commit(QString *error);
    // The path of the result file.
    const QString &path() const { return m_path; }

private:
    void flush();
    void discard();

    int m_fd = -1;
    QString m_temporary;
    QByteArray m_buffer;
    QString m_path;
    QString m_error;
    qint64 m_lines = 0;
};

}  // namespace zvt::transfer
