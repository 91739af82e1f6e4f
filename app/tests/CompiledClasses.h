#pragma once

// The program's classes as the compiler made them: each polymorphic class with its bases (read
// from its type information), and the functions that call a given function (read from the
// relocations of their code). objdump -t -r -C over every library and program object above the
// platform (CompiledProgram.h); a class is named as the compiler names it, with its namespaces.
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/tests/CompiledProgram.h"

namespace compiledtest {

// The qualified name of the class whose member (or a lambda inside one) function is, from its
// demangled name: "ns::TCard::TCard(QWidget*)::{lambda()#1}::operator()() const" gives
// "ns::TCard"; empty for a free function of the global namespace.
inline QString ClassOfFunction(QString name) {
    name.replace(QLatin1String("(anonymous namespace)"), QLatin1String("{anonymous}"));
    const qsizetype clone = name.indexOf(QLatin1String(" [clone "));
    if (clone > 0)
        name.truncate(clone);
    // The qualified name ends at the first parenthesis outside a template's arguments; a
    // template function's demangled name begins with its return type.
    int depth = 0;
    qsizetype start = 0;
    qsizetype end = name.size();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == QLatin1Char('<')) {
            ++depth;
        } else if (c == QLatin1Char('>')) {
            --depth;
        } else if (depth == 0 && c == QLatin1Char(' ') &&
                   !name.mid(start, i - start).endsWith(QLatin1String("operator"))) {
            start = i + 1;
        } else if (depth == 0 && c == QLatin1Char('(')) {
            if (name.mid(start, i - start).endsWith(QLatin1String("operator")) &&
                name.mid(i, 2) == QLatin1String("()"))
                continue;
            end = i;
            break;
        }
    }
    const QString qualified = name.mid(start, end - start);
    // The scope of the function: everything before its last "::" outside a template's arguments.
    depth = 0;
    qsizetype last = -1;
    for (qsizetype i = 0; i + 1 < qualified.size(); ++i) {
        const QChar c = qualified[i];
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>'))
            --depth;
        else if (depth == 0 && c == QLatin1Char(':') && qualified[i + 1] == QLatin1Char(':'))
            last = i;
    }
    return last < 0 ? QString() : qualified.left(last);
}

// The name without its namespaces (or enclosing classes).
inline QString Unqualified(const QString& name) {
    const qsizetype at = name.lastIndexOf(QLatin1String("::"));
    return at < 0 ? name : name.mid(at + 2);
}

// One file's reading: its objects' classes with their bases, and the functions that call one of
// the functions looked for.
struct ClassesReader {
    // The functions looked for, by the start of their demangled names: set before a read, read
    // by every reader of it.
    static QStringList& lookedFor() {
        static QStringList callees;
        return callees;
    }

    QString file;
    const QStringList& callees = lookedFor();

    QString object;
    std::map<QString, std::set<QString>> bases;
    // Per function looked for: the functions calling it.
    std::map<QString, std::set<QString>> callers;

    struct Symbol {
        qint64 value = 0;
        qint64 size = 0;
        QString name;
    };
    // The object's functions and type information, by section.
    std::map<QByteArray, std::vector<Symbol>> functions;
    std::map<QByteArray, std::vector<Symbol>> typeinfos;
    // Its relocations that name type information or a function looked for, by section.
    std::map<QByteArray, std::vector<std::pair<qint64, QString>>> references;
    QByteArray relocated;

    void end() { endObject(); }

    void endObject() {
        for (const auto& [section, refs] : references) {
            for (const auto& [offset, symbol] : refs) {
                if (symbol.startsWith(QLatin1String("typeinfo for "))) {
                    for (const Symbol& info : typeinfos[section]) {
                        // The first 8 bytes point at the kind of type information; the base
                        // classes' type information follows the name.
                        if (offset >= info.value + 16 && offset < info.value + info.size)
                            bases[info.name].insert(symbol.mid(13));
                    }
                    continue;
                }
                for (const Symbol& function : functions[section]) {
                    if (offset >= function.value && offset < function.value + function.size) {
                        for (const QString& callee : callees) {
                            if (symbol.startsWith(callee))
                                callers[callee].insert(function.name);
                        }
                    }
                }
            }
        }
        // A class without bases is a class too.
        for (const auto& [section, infos] : typeinfos) {
            for (const Symbol& info : infos)
                bases[info.name];
        }
        functions.clear();
        typeinfos.clear();
        references.clear();
        relocated.clear();
    }

    void line(const QByteArray& text) {
        if (text.isEmpty())
            return;
        if (const QString opened = ObjectOpened(text); !opened.isEmpty()) {
            endObject();
            object = opened;
            return;
        }
        if (text.startsWith("RELOCATION RECORDS FOR [")) {
            relocated = text.mid(24, text.size() - 26);
            return;
        }
        if (text.startsWith("SYMBOL TABLE:")) {
            relocated.clear();
            return;
        }
        bool ok = false;
        const qint64 value = text.left(16).toLongLong(&ok, 16);
        if (!ok || text.size() < 18 || text[16] != ' ')
            return;
        if (!relocated.isEmpty()) {
            // "OFFSET TYPE VALUE": the value's addend is no part of its name.
            const QByteArray rest = text.mid(17).trimmed();
            const qsizetype space = rest.indexOf(' ');
            if (space < 0)
                return;
            QByteArray symbol = rest.mid(space).trimmed();
            const qsizetype addend = std::max(symbol.lastIndexOf("+0x"), symbol.lastIndexOf("-0x"));
            if (addend > 0)
                symbol.truncate(addend);
            const QString name = QString::fromUtf8(symbol);
            const bool wanted =
                name.startsWith(QLatin1String("typeinfo for ")) ||
                std::any_of(callees.begin(), callees.end(),
                            [&](const QString& callee) { return name.startsWith(callee); });
            if (wanted)
                references[relocated].emplace_back(value, name);
            return;
        }
        // "VALUE FLAGS SECTION\tSIZE NAME", the flags seven characters, the kind their last.
        if (text.size() < 26)
            return;
        const char kind = text[23];
        const qsizetype tab = text.indexOf('\t', 25);
        if (tab < 0)
            return;
        const QByteArray section = text.mid(25, tab - 25);
        const qsizetype space = text.indexOf(' ', tab + 1);
        if (space < 0)
            return;
        const qint64 size = text.mid(tab + 1, space - tab - 1).toLongLong(&ok, 16);
        if (!ok)
            return;
        const QString name = QString::fromUtf8(text.mid(space + 1));
        if (kind == 'F')
            functions[section].push_back({value, size, name});
        else if (kind == 'O' && name.startsWith(QLatin1String("typeinfo for ")))
            typeinfos[section].push_back({value, size, name.mid(13)});
    }
};

// The classes of the program above the platform, read from what was compiled.
struct CompiledClasses {
    // Why the objects could not be read (the test skips saying so), empty when they were.
    QString unread;
    // Every polymorphic class with its direct bases.
    std::map<QString, std::set<QString>> bases;
    // Per function looked for: the functions that call it.
    std::map<QString, std::set<QString>> callers;
    QStringList failures;

    bool derives(const QString& name, const QString& base, int depth = 0) const {
        const auto found = bases.find(name);
        if (depth > 20 || found == bases.end())
            return false;
        for (const QString& direct : found->second) {
            if (direct == base || derives(direct, base, depth + 1))
                return true;
        }
        return false;
    }

    // The classes of that name, whatever their namespaces.
    QStringList named(const QString& unqualified) const {
        QStringList found;
        for (const auto& [name, direct] : bases) {
            if (Unqualified(name) == unqualified)
                found << name;
        }
        return found;
    }
};

// Reads the program's classes and the callers of the functions named by the start of their
// demangled names (callees).
inline CompiledClasses ReadCompiledClasses(const QStringList& callees) {
    CompiledClasses compiled;
    const QString objdump = QString::fromUtf8(kObjdump);
    if (objdump.isEmpty() || !QFileInfo(objdump).isExecutable()) {
        compiled.unread = QStringLiteral("no objdump to read the objects with (\"") + objdump +
                          QStringLiteral("\"): install GNU binutils and configure again");
        return compiled;
    }
    ClassesReader::lookedFor() = callees;
    auto reads = ReadProgramFiles<ClassesReader>(
        objdump, {QStringLiteral("-t"), QStringLiteral("-r"), QStringLiteral("-C")});
    for (FileRead<ClassesReader>& read : reads) {
        if (!read.failure.isEmpty())
            compiled.failures << ShortName(read.file) + QStringLiteral(": ") + read.failure;
        for (auto& [name, direct] : read.reader.bases)
            compiled.bases[name].insert(direct.begin(), direct.end());
        for (auto& [callee, functions] : read.reader.callers)
            compiled.callers[callee].insert(functions.begin(), functions.end());
    }
    if (compiled.bases.empty() && compiled.failures.isEmpty())
        compiled.unread = QStringLiteral(
            "the objects hold no type information objdump can read (link-time optimization "
            "leaves only the compiler's intermediate code in them): build without -flto");
    return compiled;
}

}  // namespace compiledtest
