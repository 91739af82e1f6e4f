#pragma once

// What the compiler made of the program above the platform (its libraries and its programs'
// objects, as app/tests/CMakeLists.txt lists them): a tool's output over every file, read line
// by line, the files side by side. Rules held here see every site the compiler made, whatever
// the source spelled (an alias, a macro, a helper).
#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "ProgramFiles.h"

namespace compiledtest {

inline QStringList ProgramFiles() {
    QStringList files;
    for (const char* file : kProgramFiles)
        files << QString::fromUtf8(file);
    return files;
}

// The name a report gives a file: a library's or an object's file name.
inline QString ShortName(const QString& file) {
    return QFileInfo(file).fileName();
}

// One file's reading: what the tool said on failure (empty when it ran well), how many lines
// it gave, and the reader's findings.
template <typename Reader>
struct FileRead {
    QString file;
    QString failure;
    qint64 lines = 0;
    Reader reader;
};

// Runs tool with arguments and one program file at a time, on as many threads as the test may
// use, handing every line of its standard output to a Reader of that file (Reader::line(const
// QByteArray&), its line end cut off; Reader::file names the file before the first line,
// Reader::end() is called after the last).
template <typename Reader>
std::vector<FileRead<Reader>> ReadProgramFiles(const QString& tool, const QStringList& arguments) {
    const QStringList files = ProgramFiles();
    std::vector<FileRead<Reader>> reads(static_cast<size_t>(files.size()));
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < files.size(); i = next++) {
            FileRead<Reader>& read = reads[static_cast<size_t>(i)];
            read.file = files[i];
            read.reader.file = ShortName(files[i]);
            QProcess tool_;
            tool_.start(tool, arguments + QStringList{files[i]});
            if (!tool_.waitForStarted(-1)) {
                read.failure = tool_.errorString();
                continue;
            }
            QByteArray pending;
            const auto take = [&](bool last) {
                pending += tool_.readAllStandardOutput();
                qsizetype from = 0;
                for (qsizetype end; (end = pending.indexOf('\n', from)) >= 0; from = end + 1) {
                    read.reader.line(pending.mid(from, end - from));
                    ++read.lines;
                }
                pending.remove(0, from);
                if (last && !pending.isEmpty()) {
                    read.reader.line(pending);
                    ++read.lines;
                }
            };
            while (tool_.waitForReadyRead(-1))
                take(false);
            tool_.waitForFinished(-1);
            take(true);
            read.reader.end();
            if (tool_.exitStatus() != QProcess::NormalExit || tool_.exitCode() != 0)
                read.failure = QString::fromLocal8Bit(tool_.readAllStandardError()).trimmed() +
                               QStringLiteral(" (exit %1)").arg(tool_.exitCode());
        }
    };
    std::vector<std::thread> threads;
    const int count = std::max(1, std::min<int>(QThread::idealThreadCount(), files.size()));
    for (int t = 0; t < count; ++t)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    return reads;
}

// The object file a line of objdump's or nm's output over an archive opens ("name.o:     file
// format ..." or "name.o:"), or empty.
inline QString ObjectOpened(const QByteArray& line) {
    const qsizetype at = line.indexOf(".o:");
    if (at <= 0 || line.startsWith(' ') || line.startsWith('\t'))
        return QString();
    const QByteArray rest = line.mid(at + 3).trimmed();
    if (!rest.isEmpty() && !rest.startsWith("file format"))
        return QString();
    return QString::fromUtf8(line.left(at + 2));
}

}  // namespace compiledtest
