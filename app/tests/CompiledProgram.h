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
#include <algorithm>
#include <atomic>
#include <cctype>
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

// Why tool cannot read the objects, or empty when it can: the test then skips saying so and
// what it needs. nm and objdump are GNU binutils' (Debian's binutils); the disassembly is read
// as GNU objdump writes it, whose demangled names are those of GCC's objects.
inline QString MissingTool(const char* tool) {
    const QString path = QString::fromUtf8(tool);
    if (path.isEmpty())
        return QStringLiteral(
            "CMake found no tool to read the objects with (CMAKE_NM or "
            "CMAKE_OBJDUMP empty): install GNU binutils and configure again");
    if (!QFileInfo(path).isExecutable())
        return path + QStringLiteral(
                          " is missing: the objects are read with it; install GNU "
                          "binutils (Debian's binutils) and configure again");
    return QString();
}

// Why the disassembly cannot be read, or empty: objdump missing or no GNU objdump, or objects
// of another compiler than GCC.
inline QString MissingObjdump() {
    if (QString missing = MissingTool(kObjdump); !missing.isEmpty())
        return missing;
    QProcess version;
    version.start(QString::fromUtf8(kObjdump), {QStringLiteral("--version")});
    version.waitForFinished(-1);
    const QString first =
        QString::fromLocal8Bit(version.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    if (!first.startsWith(QLatin1String("GNU objdump")))
        return QString::fromUtf8(kObjdump) + QStringLiteral(" is no GNU objdump (\"") + first +
               QStringLiteral(
                   "\"): the disassembly is read as GNU binutils' objdump writes it; "
                   "configure with -DCMAKE_OBJDUMP=/usr/bin/objdump");
    if (QString::fromUtf8(kCompilerId) != QLatin1String("GNU"))
        return QStringLiteral("built with ") + QString::fromUtf8(kCompilerId) +
               QStringLiteral(
                   ": the disassembly's handlers are read by the names GCC gives "
                   "lambdas; build with GCC");
    return QString();
}

// One line of nm's output: "0000000000000000 T name" or "                 U name".
struct Symbol {
    QChar type;
    QString name;
};

inline Symbol ReadSymbol(const QByteArray& line) {
    qsizetype i = 0;
    while (i < line.size() && isxdigit(static_cast<unsigned char>(line[i])))
        ++i;
    if (i >= line.size() || line[i] != ' ')
        return {};
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i + 2 >= line.size() || line[i + 1] != ' ')
        return {};
    return {QLatin1Char(line[i]), QString::fromUtf8(line.mid(i + 2))};
}

// The constructor and destructor a sanitizer adds to every object that has globals (GCC's
// registration of them with AddressSanitizer, at priority 99: "_sub_I_00099_1" and
// "_sub_D_00099_0"): no function of the source.
inline bool IsSanitizerRegistration(const QString& name) {
    return name.startsWith(QLatin1String("_sub_I_00099_")) ||
           name.startsWith(QLatin1String("_sub_D_00099_")) ||
           name.startsWith(QLatin1String("_GLOBAL__sub_I_00099_")) ||
           name.startsWith(QLatin1String("_GLOBAL__sub_D_00099_"));
}

// The platform's libraries, for the rules that hold in the platform too.
inline QStringList PlatformFiles() {
    QStringList files;
    for (const char* file : kPlatformFiles)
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

// Runs tool with arguments and one file of files (the program's by default) at a time, on as
// many threads as the test may use, handing every line of its standard output to a Reader of
// that file (Reader::line(const QByteArray&), its line end cut off; Reader::file names the file
// before the first line, Reader::end() is called after the last).
template <typename Reader>
std::vector<FileRead<Reader>> ReadFiles(const QString& tool, const QStringList& arguments,
                                        const QStringList& files) {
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

template <typename Reader>
std::vector<FileRead<Reader>> ReadProgramFiles(const QString& tool, const QStringList& arguments) {
    return ReadFiles<Reader>(tool, arguments, ProgramFiles());
}

// Whether file holds the compiler's intermediate code for link-time optimization (-flto) and no
// machine code: its disassembly is empty, and only the link makes the code.
inline bool HoldsLinkTimeCodeOnly(const QString& file) {
    QProcess headers;
    headers.start(QString::fromUtf8(kObjdump), {QStringLiteral("-h"), file});
    headers.waitForFinished(-1);
    return headers.readAllStandardOutput().contains(" .gnu.lto_");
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
