// The slot rule held on what was compiled: every connection the program's code above the
// platform makes runs its handler through core::Connect (core/Connect.h), and every dialog
// answers Enter and Esc through core::HandleOkCancelKeys, however the source spells it (an
// alias, a macro, a helper wrapping QObject::connect). The objects are disassembled with their
// relocations (objdump -d -r -C) and each call read with the function it is made in.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <vector>

#include "app/tests/CompiledProgram.h"

namespace {

// The first argument of the template whose '<' is at open, up to its comma at the top level.
QString FirstTemplateArgument(const QString& symbol, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open + 1; i < symbol.size(); ++i) {
        const QChar c = symbol[i];
        if (c == QLatin1Char('<') || c == QLatin1Char('(') || c == QLatin1Char('{') ||
            c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char('>') || c == QLatin1Char(')') || c == QLatin1Char('}') ||
                 c == QLatin1Char(']')) {
            if (depth == 0)
                return symbol.mid(open + 1, i - open - 1);
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0)
            return symbol.mid(open + 1, i - open - 1);
    }
    return QString();
}

// Where the bracket that opens at open closes (matching '<' '>' or '(' ')'), or -1.
qsizetype Closing(const QString& text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('<') || c == QLatin1Char('(') || c == QLatin1Char('{'))
            ++depth;
        else if ((c == QLatin1Char('>') || c == QLatin1Char(')') || c == QLatin1Char('}')) &&
                 --depth == 0)
            return i;
    }
    return -1;
}

// Whether a slot object's handler is the functor core::connectdetail::InSlot makes: the
// lambda of an InSlot instantiation itself ("core::connectdetail::InSlot<...>(...)::
// {lambda(...)#1}"), not one merely named inside it.
bool IsInSlotFunctor(QString handler) {
    static const QString auto_ = QStringLiteral("auto ");
    static const QString inSlot = QStringLiteral("core::connectdetail::InSlot<");
    if (handler.startsWith(auto_))
        handler = handler.mid(auto_.size());
    if (!handler.startsWith(inSlot))
        return false;
    const qsizetype templateEnd = Closing(handler, inSlot.size() - 1);
    if (templateEnd < 0 || templateEnd + 1 >= handler.size() ||
        handler[templateEnd + 1] != QLatin1Char('('))
        return false;
    const qsizetype parametersEnd = Closing(handler, templateEnd + 1);
    if (parametersEnd < 0)
        return false;
    static const QRegularExpression lambda(QStringLiteral(R"(^::\{lambda\((.*)\)#1\}$)"));
    const QRegularExpressionMatch m = lambda.match(handler.mid(parametersEnd + 1));
    return m.hasMatch() && !m.captured(1).contains(QLatin1Char('}'));
}

// One file's connections and key handlers, as its disassembly gives them.
struct ConnectionScan {
    QString file;
    QString object;
    QString function;
    // The slot object whose implementation the function referred to last, its handler type.
    QString lastHandler;
    bool lastHandlerKnown = false;
    int connections = 0;
    int deferred = 0;
    int inSlot = 0;
    int keysGuarded = 0;
    QStringList broken;
    QStringList keysBroken;
    int functions = 0;

    void end() { endObject(); }

    QString where() const {
        return file + QLatin1Char('(') + object + QStringLiteral("): ") + function;
    }

    // What the object's code refers to, in order, each with its function: a symbol, or a place
    // in a section of the object (a local function the relocation names by its section).
    struct Reference {
        QString function;
        QByteArray symbol;
        QByteArray section;
        qint64 offset = 0;
    };
    std::vector<Reference> references;
    // The functions of the object by section and address.
    std::map<QByteArray, std::map<qint64, QString>> labels;
    QByteArray section;

    // Reads what the object gathered, once its disassembly has ended.
    void endObject() {
        QString current;
        for (Reference& r : references) {
            if (r.function != current) {
                current = r.function;
                function = current;
                lastHandlerKnown = false;
            }
            function = r.function;
            if (!r.section.isEmpty()) {
                const auto& inSection = labels[r.section];
                // A call's or a load's relocation counts from the end of its 4 bytes.
                const auto at = inSection.find(r.offset + 4);
                const auto exact = at != inSection.end() ? at : inSection.find(r.offset);
                if (exact == inSection.end())
                    continue;
                r.symbol = exact->second.toUtf8();
            }
            reference(r.symbol);
        }
        references.clear();
        labels.clear();
    }

    void line(const QByteArray& text) {
        if (text.isEmpty())
            return;
        if (const QString opened = compiledtest::ObjectOpened(text); !opened.isEmpty()) {
            endObject();
            object = opened;
            function.clear();
            return;
        }
        if (text.startsWith("Disassembly of section ")) {
            section = text.mid(23, text.size() - 24);
            return;
        }
        // "0000000000000000 <name>:" opens a function.
        if (isxdigit(static_cast<unsigned char>(text[0])) && text.endsWith(">:")) {
            const qsizetype open = text.indexOf(" <");
            if (open > 0) {
                function = QString::fromUtf8(text.mid(open + 2, text.size() - open - 4));
                labels[section][text.left(open).toLongLong(nullptr, 16)] = function;
                ++functions;
            }
            return;
        }
        QByteArray symbol;
        if (text[0] == '\t') {
            // "\t\t\t7a: R_X86_64_PLT32\tsymbol-0x4": a relocation, naming what the code refers
            // to outside the object or its section.
            const qsizetype type = text.indexOf("R_");
            const qsizetype tab = type < 0 ? -1 : text.indexOf('\t', type);
            if (tab < 0)
                return;
            symbol = text.mid(tab + 1);
            // ".text+0x18c": a local function of another section of the object.
            if (symbol.startsWith(".text")) {
                const qsizetype sign = std::max(symbol.lastIndexOf('+'), symbol.lastIndexOf('-'));
                if (sign > 0) {
                    bool ok = false;
                    qint64 offset = symbol.mid(sign + 1).toLongLong(&ok, 16);
                    if (symbol[sign] == '-')
                        offset = -offset;
                    if (ok)
                        references.push_back({function, {}, symbol.left(sign), offset});
                }
                return;
            }
        } else if (text[0] == ' ' && text.endsWith('>')) {
            // "    602c:\tlea    -0x5953(%rip),%rax        # 6e0 <symbol>": a reference the
            // assembler resolved within the section (a function local to the object), named in
            // objdump's comment.
            const qsizetype comment = text.indexOf("# ");
            const qsizetype open = comment < 0 ? -1 : text.indexOf(" <", comment);
            if (open < 0)
                return;
            symbol = text.mid(open + 2, text.size() - open - 3);
        } else {
            return;
        }
        // Only what the rules look at is read on.
        if (!symbol.startsWith("QtPrivate::Q") && !symbol.startsWith("QObject::connect") &&
            !symbol.startsWith("QMetaObject::connect(") &&
            !symbol.startsWith("QTimer::singleShot") &&
            !symbol.startsWith("QMetaObject::invokeMethod") &&
            !symbol.startsWith("platform::ui::") && !symbol.startsWith("core::HandleOkCancelKeys("))
            return;
        references.push_back({function, symbol, {}, 0});
    }

    void reference(QByteArray bytes) {
        // The offset from the symbol ("-0x4", "+0x1c") is no part of its name.
        const qsizetype at = std::max(bytes.lastIndexOf("+0x"), bytes.lastIndexOf("-0x"));
        if (at > 0 && std::all_of(bytes.cbegin() + at + 3, bytes.cend(),
                                  [](char c) { return isxdigit(static_cast<unsigned char>(c)); }))
            bytes.truncate(at);
        const QString symbol = QString::fromUtf8(bytes);
        static const QStringList slotObjects = {QStringLiteral("QtPrivate::QFunctorSlotObject<"),
                                                QStringLiteral("QtPrivate::QCallableObject<"),
                                                QStringLiteral("QtPrivate::QSlotObject<"),
                                                QStringLiteral("QtPrivate::QStaticSlotObject<")};
        for (const QString& kind : slotObjects) {
            if (symbol.startsWith(kind)) {
                lastHandler = FirstTemplateArgument(symbol, kind.size() - 1);
                lastHandlerKnown = true;
                return;
            }
        }
        // A connection, and a call deferred to the event loop (a timer's single shot, a queued
        // invocation), hand Qt a slot object: its handler must be InSlot's functor.
        const bool connects = symbol.startsWith(QLatin1String("QObject::connectImpl("));
        const bool defers = symbol.startsWith(QLatin1String("QTimer::singleShotImpl(")) ||
                            symbol.startsWith(QLatin1String("QMetaObject::invokeMethodImpl("));
        if (connects || defers) {
            ++(connects ? connections : deferred);
            if (!lastHandlerKnown)
                broken << where() + QStringLiteral(": a call with no slot object before it, ") +
                              symbol;
            else if (IsInSlotFunctor(lastHandler))
                ++inSlot;
            else
                broken << where() + QStringLiteral(": handler ") + lastHandler;
        } else if (symbol.startsWith(QLatin1String("QObject::connect(")) ||
                   symbol.startsWith(QLatin1String("QMetaObject::connect(")) ||
                   symbol.startsWith(QLatin1String("QTimer::singleShot(")) ||
                   symbol.startsWith(QLatin1String("QMetaObject::invokeMethod("))) {
            ++connections;
            broken << where() + QStringLiteral(": by name, ") + symbol;
        } else if (symbol.startsWith(QLatin1String("platform::ui::handleOkCancelKeys("))) {
            if (!function.startsWith(QLatin1String("core::HandleOkCancelKeys(")))
                keysBroken << where();
        } else if (symbol.startsWith(QLatin1String("core::HandleOkCancelKeys("))) {
            ++keysGuarded;
        }
    }
};

struct Scanned {
    int files = 0;
    int functions = 0;
    int connections = 0;
    int deferred = 0;
    int inSlot = 0;
    int keysGuarded = 0;
    QStringList broken;
    QStringList keysBroken;
};

// The whole program read once; the rules below look at it.
const Scanned& ScanOnce() {
    static const Scanned scanned = [] {
        Scanned s;
        QElapsedTimer took;
        took.start();
        const auto reads = compiledtest::ReadProgramFiles<ConnectionScan>(
            QString::fromUtf8(compiledtest::kObjdump),
            {QStringLiteral("-d"), QStringLiteral("-r"), QStringLiteral("-C"),
             QStringLiteral("--no-show-raw-insn")});
        QSet<QString> broken, keysBroken;
        for (const auto& read : reads) {
            ++s.files;
            EXPECT_TRUE(read.failure.isEmpty())
                << read.file.toStdString() << ": " << read.failure.toStdString();
            // A library that gave no function was not read.
            if (read.file.endsWith(QLatin1String(".a")))
                EXPECT_GT(read.reader.functions, 0) << read.file.toStdString();
            s.functions += read.reader.functions;
            s.connections += read.reader.connections;
            s.deferred += read.reader.deferred;
            s.inSlot += read.reader.inSlot;
            s.keysGuarded += read.reader.keysGuarded;
            broken.unite(QSet<QString>(read.reader.broken.cbegin(), read.reader.broken.cend()));
            keysBroken.unite(
                QSet<QString>(read.reader.keysBroken.cbegin(), read.reader.keysBroken.cend()));
        }
        s.broken = broken.values();
        s.broken.sort();
        s.keysBroken = keysBroken.values();
        s.keysBroken.sort();
        std::cout << "disassembled " << s.files << " files in " << took.elapsed()
                  << " ms: " << s.connections << " connections, " << s.deferred
                  << " deferred calls, " << s.inSlot << " in a slot" << std::endl;
        return s;
    }();
    return scanned;
}

// Every connection made above the platform, and every call it defers to the event loop, runs
// its handler in the functor core::Connect and core::SingleShot make
// (core::connectdetail::InSlot's), so that a handler's failure is told where it happened: a
// connection through QObject::connect (however reached), a QTimer::singleShot or
// QMetaObject::invokeMethod of its own, by a name or with a member function or plain functor,
// is named with the function that makes it.
TEST(SlotRuleTest, EveryConnectionAboveThePlatformRunsItsHandlerInASlot) {
    const Scanned& scanned = ScanOnce();
    EXPECT_GT(scanned.files, 20);
    EXPECT_GT(scanned.functions, 10000);
    EXPECT_GT(scanned.inSlot, 100);
    // The deferred calls are seen too (the program makes a dozen).
    EXPECT_GE(scanned.deferred, 10);
    EXPECT_TRUE(scanned.broken.isEmpty()) << scanned.broken.size()
                                          << " made without core::Connect or core::SingleShot (the "
                                             "handler's failure would pass through Qt's "
                                             "signal code):\n"
                                          << scanned.broken.join(QLatin1Char('\n')).toStdString();
}

// Enter and Esc of every dialog above the platform run their handlers as slots do: only
// core::HandleOkCancelKeys calls the platform's handleOkCancelKeys.
TEST(SlotRuleTest, EveryDialogsEnterAndEscRunTheirHandlersInASlot) {
    const Scanned& scanned = ScanOnce();
    EXPECT_GT(scanned.keysGuarded, 10);
    EXPECT_TRUE(scanned.keysBroken.isEmpty())
        << "Enter and Esc answered without core::HandleOkCancelKeys:\n"
        << scanned.keysBroken.join(QLatin1Char('\n')).toStdString();
}

// The reading of a handler's type: the functor InSlot makes passes, a functor merely made
// inside an InSlot instantiation or named after one does not.
TEST(SlotRuleTest, OnlyTheFunctorInSlotMakesIsTakenForOne) {
    const struct {
        const char* handler;
        bool inSlot;
    } cases[] = {
        {"core::connectdetail::InSlot<W::W(QPushButton*)::{lambda()#1}>(W::W(QPushButton*)::"
         "{lambda()#1}, core::connectdetail::Params<>)::{lambda()#1}",
         true},
        {"auto core::connectdetail::InSlot<core::connectdetail::MemberInSlot<void, W, bool>(W*, "
         "void (W::*)(bool))::{lambda(bool)#1}, bool>(core::connectdetail::MemberInSlot<void, "
         "W, bool>(W*, void (W::*)(bool))::{lambda(bool)#1}, core::connectdetail::Params<bool>)"
         "::{lambda(bool)#1}",
         true},
        {"W::W(QPushButton*)::{lambda()#2}", false},
        {"core::connectdetail::InSlot<W::W()::{lambda()#1}>(W::W()::{lambda()#1}, "
         "core::connectdetail::Params<>)::{lambda()#1}::operator()()::{lambda()#1}",
         false},
        {"(anonymous namespace)::helper(core::connectdetail::InSlot<int>)::{lambda()#1}", false},
        {"void (W::*)(bool)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInSlotFunctor(QString::fromLatin1(c.handler)), c.inSlot) << c.handler;
}

}  // namespace
