// The program's source read as text: its files and the classes they declare, for the tests
// that hold a list of their own against what the source compiles.
#pragma once

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <string>

namespace {

// The program's source files under root (headers and .cpp, neither tests nor benchmarks), each
// without its comments: a control named in a comment makes none.
inline std::map<QString, QString> sourceFiles(const QString& root) {
    static const QRegularExpression comments(QStringLiteral(R"(/\*.*?\*/|//[^\n]*)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    std::map<QString, QString> files;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith(QLatin1String("build")) ||
            relative.startsWith(QLatin1String("tests/")) ||
            relative.contains(QLatin1String("/tests/")) ||
            relative.contains(QLatin1String("bench/")) || relative.startsWith(QLatin1String(".")))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files[relative] = QString::fromUtf8(file.readAll()).remove(comments);
    }
    return files;
}

// The classes the source declares: each one's bases, the file that declares it and the files
// that define its members.
struct SourceClasses {
    explicit SourceClasses(const std::map<QString, QString>& files) {
        static const QRegularExpression declaration(
            QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)"));
        static const QRegularExpression baseName(
            QStringLiteral(R"((?:public|protected|private)\s+([\w:]+))"));
        static const QRegularExpression member(QStringLiteral(R"(\b(\w+)::~?\w+\s*\()"));
        for (const auto& [path, text] : files) {
            for (auto match = declaration.globalMatch(text); match.hasNext();) {
                const auto m = match.next();
                const std::string name = m.captured(1).toStdString();
                QStringList names;
                for (auto b = baseName.globalMatch(m.captured(2)); b.hasNext();)
                    names << b.next().captured(1);
                bases[name] = names;
                declaredIn[name] = path;
            }
            for (auto match = member.globalMatch(text); match.hasNext();)
                definedIn[match.next().captured(1).toStdString()].insert(path);
        }
    }

    // Derived, directly or through classes of the source, from one of roots.
    bool derives(const std::string& name, const std::set<QString>& roots, int depth = 0) const {
        const auto found = bases.find(name);
        if (depth > 10 || found == bases.end())
            return false;
        for (const QString& base : found->second) {
            if (roots.count(base) || derives(base.toStdString(), roots, depth + 1))
                return true;
        }
        return false;
    }

    // A class's code: the header and .cpp of the file that declares it and every file that
    // defines its members.
    std::set<QString> unit(const std::string& name) const {
        const QString path = declaredIn.at(name);
        const QString stem = path.left(path.lastIndexOf(QLatin1Char('.')));
        std::set<QString> files = {path, stem + QStringLiteral(".h"),
                                   stem + QStringLiteral(".cpp")};
        const auto members = definedIn.find(name);
        if (members != definedIn.end())
            files.insert(members->second.begin(), members->second.end());
        return files;
    }

    std::map<std::string, QStringList> bases;
    std::map<std::string, QString> declaredIn;
    std::map<std::string, std::set<QString>> definedIn;
};

}  // namespace
