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
            // A reference the assembler resolved within the section (a function local to the
            // object, as an unoptimized build calls its lambdas' slot objects), named in
            // objdump's comment ("    602c:\tlea    -0x5953(%rip),%rax        # 6e0 <symbol>")
            // or as a call's target ("    1d85:\tcall   1ef4 <symbol>"). A call whose target a
            // relocation gives shows the function itself there, and is read by its relocation.
            const qsizetype comment = text.indexOf("# ");
            const qsizetype call = comment < 0 ? text.indexOf("\tcall ") : -1;
            const qsizetype from = comment >= 0 ? comment : call;
            const qsizetype open = from < 0 ? -1 : text.indexOf(" <", from);
            if (open < 0)
                return;
            symbol = text.mid(open + 2, text.size() - open - 3);
            if (call >= 0 && symbol.startsWith(function.toUtf8()))
                return;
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
    // Files that hold link-time code only (-flto): nothing of them can be disassembled.
    QStringList linkTimeOnly;
};

Scanned ScanFiles(const QStringList& files) {
    Scanned s;
    QElapsedTimer took;
    took.start();
    const auto reads = compiledtest::ReadFiles<ConnectionScan>(
        QString::fromUtf8(compiledtest::kObjdump),
        {QStringLiteral("-d"), QStringLiteral("-r"), QStringLiteral("-C"),
         QStringLiteral("--no-show-raw-insn")},
        files);
    QSet<QString> broken, keysBroken;
    for (const auto& read : reads) {
        ++s.files;
        EXPECT_TRUE(read.failure.isEmpty())
            << read.file.toStdString() << ": " << read.failure.toStdString();
        // A library that gave no function was not read, unless the link makes its code.
        if (read.reader.functions == 0 && compiledtest::HoldsLinkTimeCodeOnly(read.file)) {
            s.linkTimeOnly << read.file;
        } else if (read.file.endsWith(QLatin1String(".a"))) {
            EXPECT_GT(read.reader.functions, 0) << read.file.toStdString();
        }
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
              << " ms: " << s.connections << " connections, " << s.deferred << " deferred calls, "
              << s.inSlot << " in a slot" << std::endl;
    return s;
}

// The whole program read once; the rules below look at it.
const Scanned& ScanOnce() {
    static const Scanned scanned = ScanFiles(compiledtest::ProgramFiles());
    return scanned;
}

// Why the disassembly cannot be read in this build, or empty: the rules then skip saying so.
QString CannotDisassemble() {
    if (QString missing = compiledtest::MissingObjdump(); !missing.isEmpty())
        return missing;
    const Scanned& scanned = ScanOnce();
    if (!scanned.linkTimeOnly.isEmpty())
        return QStringLiteral("built with link-time optimization (-flto): ") +
               compiledtest::ShortName(scanned.linkTimeOnly.first()) +
               QStringLiteral(
                   " and %1 more hold no machine code to disassemble; the rule needs "
                   "a build without -flto, or with -ffat-lto-objects")
                   .arg(scanned.linkTimeOnly.size() - 1);
    return QString();
}

// Every connection made above the platform, and every call it defers to the event loop, runs
// its handler in the functor core::Connect and core::SingleShot make
// (core::connectdetail::InSlot's), so that a handler's failure is told where it happened: a
// connection through QObject::connect (however reached), a QTimer::singleShot or
// QMetaObject::invokeMethod of its own, by a name or with a member function or plain functor,
// is named with the function that makes it.
TEST(SlotRuleTest, EveryConnectionAboveThePlatformRunsItsHandlerInASlot) {
    if (const QString why = CannotDisassemble(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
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
    if (const QString why = CannotDisassemble(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const Scanned& scanned = ScanOnce();
    EXPECT_GT(scanned.keysGuarded, 10);
    EXPECT_TRUE(scanned.keysBroken.isEmpty())
        << "Enter and Esc answered without core::HandleOkCancelKeys:\n"
        << scanned.keysBroken.join(QLatin1Char('\n')).toStdString();
}

// The overloads that connect a handler by a name (SIGNAL(), SLOT(), a method's name given as
// text), or through an object Qt connects by a name inside itself: an action added with a
// receiver and its slot, a shortcut made with its key (whose constructor takes a slot's name,
// even when none is given: a shortcut is made with QShortcut(parent), its key set and its
// activated connected through core::Connect).
bool ConnectsByName(const QString& symbol) {
    static const QRegularExpression byName(
        QStringLiteral(R"(^(((QObject|QMetaObject)::connect|QMetaObject::connectSlotsByName|)"
                       R"(QMetaObject::invokeMethod|QTimer::singleShot)\(|)"
                       R"((QShortcut::QShortcut|\w+::addAction)\(.*\bchar const\*))"));
    return byName.match(symbol).hasMatch();
}

// Each file's calls of those overloads, as nm gives its objects' undefined symbols: the same in
// every build, whatever the compiler inlined.
struct ByNameScan {
    QString file;
    QString object;
    QStringList found;
    // Objects that connect: their reading is seen.
    int connecting = 0;
    void end() {}
    void line(const QByteArray& text) {
        if (const QString opened = compiledtest::ObjectOpened(text); !opened.isEmpty()) {
            object = opened;
            return;
        }
        const compiledtest::Symbol symbol = compiledtest::ReadSymbol(text);
        if (symbol.type != QLatin1Char('U'))
            return;
        if (symbol.name.startsWith(QLatin1String("QObject::connectImpl(")))
            ++connecting;
        else if (ConnectsByName(symbol.name))
            found << file + QLatin1Char('(') + (object.isEmpty() ? file : object) +
                         QStringLiteral("): ") + symbol.name;
    }
};

struct ByName {
    QStringList found;
    int connecting = 0;
    // Why nm read nothing of a file, or empty.
    QString unread;
};

ByName ScanByName(const QStringList& files) {
    ByName scan;
    const auto reads = compiledtest::ReadFiles<ByNameScan>(
        QString::fromUtf8(compiledtest::kNm),
        {QStringLiteral("--undefined-only"), QStringLiteral("-C")}, files);
    for (const auto& read : reads) {
        if (read.lines == 0 && compiledtest::HoldsLinkTimeCodeOnly(read.file)) {
            scan.unread = read.file + QStringLiteral(
                                          ": nm read no symbol of link-time code "
                                          "(-flto); it needs GCC's plugin "
                                          "liblto_plugin.so in /usr/lib/bfd-plugins");
            continue;
        }
        EXPECT_TRUE(read.failure.isEmpty())
            << read.file.toStdString() << ": " << read.failure.toStdString();
        // A library that gave no symbol was not read (a program's object may have none).
        if (read.file.endsWith(QLatin1String(".a"))) {
            EXPECT_GT(read.lines, 0) << read.file.toStdString() << ": no symbol read";
        }
        scan.found << read.reader.found;
        scan.connecting += read.reader.connecting;
    }
    scan.found.removeDuplicates();
    scan.found.sort();
    return scan;
}

// No object above the platform connects a handler by its name, nor through an overload that
// connects by one inside Qt (addAction with a slot, QShortcut with a key, connectSlotsByName):
// Qt would run such a handler outside core::RunInSlot.
TEST(SlotRuleTest, NoHandlerIsConnectedByAName) {
    if (const QString missing = compiledtest::MissingTool(compiledtest::kNm); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const ByName scan = ScanByName(compiledtest::ProgramFiles());
    if (!scan.unread.isEmpty())
        GTEST_SKIP() << scan.unread.toStdString();
    // The objects' connections are read: most modules connect through core::Connect.
    EXPECT_GT(scan.connecting, 50);
    EXPECT_TRUE(scan.found.isEmpty())
        << scan.found.size() << " connected by a name (connect with core::Connect):\n"
        << scan.found.join(QLatin1Char('\n')).toStdString();
}

// The rules see every kind of connection in the build at hand (its optimization, its
// sanitizers): a probe compiled as the program is holds one of each, and a copy compiled for
// link-time optimization only, which the disassembly cannot read and says so.
TEST(SlotRuleTest, EachKindOfConnectionIsToldApartInThisBuild) {
    if (const QString missing = compiledtest::MissingTool(compiledtest::kNm); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString probe = QString::fromUtf8(compiledtest::kSlotRuleProbe);
    const QString probeLto = QString::fromUtf8(compiledtest::kSlotRuleProbeLto);
    // Each overload that connects by a name, by the name nm gives it.
    const QStringList byName = {
        QStringLiteral("QObject::connect(QObject const*, char const*, QObject const*, char "
                       "const*, Qt::ConnectionType)"),
        QStringLiteral("QTimer::singleShot(int, QObject const*, char const*)"),
        QStringLiteral("QMetaObject::invokeMethod(QObject*, char const*, Qt::ConnectionType, "),
        QStringLiteral("QMetaObject::connectSlotsByName(QObject*)"),
        QStringLiteral("QWidget::addAction(QString const&, QObject const*, char const*, "
                       "Qt::ConnectionType)"),
        QStringLiteral("QMenu::addAction(QString const&, QObject const*, char const*, "
                       "QKeySequence const&)"),
        QStringLiteral("QShortcut::QShortcut(QKeySequence const&, QObject*, char const*, char "
                       "const*, Qt::ShortcutContext)"),
    };
    for (const QString& file : {probe, probeLto}) {
        SCOPED_TRACE(file.toStdString());
        const ByName scan = ScanByName({file});
        if (!scan.unread.isEmpty()) {
            // Only the link-time copy may be unreadable, and only for want of nm's plugin.
            EXPECT_EQ(file, probeLto) << scan.unread.toStdString();
            continue;
        }
        for (const QString& overload : byName)
            EXPECT_TRUE(std::any_of(scan.found.cbegin(), scan.found.cend(),
                                    [&](const QString& f) { return f.contains(overload); }))
                << overload.toStdString() << " not found among:\n"
                << scan.found.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(scan.found.size(), byName.size())
            << scan.found.join(QLatin1Char('\n')).toStdString();
    }

    if (const QString missing = compiledtest::MissingObjdump(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const Scanned plain = ScanFiles({probe});
    EXPECT_TRUE(plain.linkTimeOnly.isEmpty());
    // core::Connect's and core::SingleShot's handlers run in a slot; the plain functor's of
    // QObject::connect and QTimer::singleShot are named, each once, as are the calls by a name
    // the disassembly sees.
    EXPECT_EQ(plain.inSlot, 2);
    const auto named = [&](const char* function) {
        return std::count_if(plain.broken.cbegin(), plain.broken.cend(),
                             [&](const QString& b) { return b.contains(QLatin1String(function)); });
    };
    EXPECT_EQ(named("slotprobe::InSlot"), 0) << plain.broken.join(QLatin1Char('\n')).toStdString();
    for (const char* function :
         {"slotprobe::PlainConnect(", "slotprobe::PlainSingleShot(", "slotprobe::ConnectByName(",
          "slotprobe::SingleShotByName(", "slotprobe::InvokeByName("})
        EXPECT_EQ(named(function), 1) << function << " among:\n"
                                      << plain.broken.join(QLatin1Char('\n')).toStdString();
    // The link-time copy holds nothing to disassemble, and the rules say so rather than pass.
    const Scanned linkTime = ScanFiles({probeLto});
    EXPECT_EQ(linkTime.linkTimeOnly, QStringList{probeLto});
    EXPECT_EQ(linkTime.functions, 0);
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
