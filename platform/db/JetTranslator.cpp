#include "platform/db/JetTranslator.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/db/JetCollation.h"
#include "platform/db/SystemFormats.h"

namespace platform::db {

namespace {

enum class T {
    Ident,
    QuotedIdent,
    String,
    Number,
    Date,
    Param,
    Op,
    LParen,
    RParen,
    Comma,
    Dot,
    End
};

struct Token {
    T type;
    QString text;
};

// A token, or a parenthesised group of nodes (type LParen).
struct Node {
    Token tok;
    std::vector<Node> kids;
    bool isGroup() const { return tok.type == T::LParen; }
};

bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@');
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') ||
           c == QLatin1Char('$');
}

std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s[j];
                ++j;
            }
            out.push_back({T::String, text});
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int j = s.indexOf(QLatin1Char(']'), i + 1);
            const int end = j < 0 ? n : j;
            out.push_back({T::QuotedIdent, s.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('#')) {
            const int j = s.indexOf(QLatin1Char('#'), i + 1);
            if (j > i) {
                const QString inner = s.mid(i + 1, j - i - 1).trimmed();
                const auto date = parseJetDateTime(inner, true);
                if (date) {
                    out.push_back({T::Date, storedDateTime(*date)});
                    i = j + 1;
                    continue;
                }
            }
            out.push_back({T::Op, QStringLiteral("#")});
            ++i;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
            }
            out.push_back({T::Number, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (isIdentStart(c)) {
            int j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            out.push_back({T::Ident, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(s[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            out.push_back({T::Param, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (c == QLatin1Char('?')) {
            out.push_back({T::Param, QStringLiteral("?")});
            ++i;
            continue;
        }
        if (c == QLatin1Char('(')) {
            out.push_back({T::LParen, QStringLiteral("(")});
        } else if (c == QLatin1Char(')')) {
            out.push_back({T::RParen, QStringLiteral(")")});
        } else if (c == QLatin1Char(',')) {
            out.push_back({T::Comma, QStringLiteral(",")});
        } else if (c == QLatin1Char('.')) {
            out.push_back({T::Dot, QStringLiteral(".")});
        } else if (c == QLatin1Char(';')) {
            out.push_back({T::End, QStringLiteral(";")});
        } else {
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") ||
                two == QLatin1String(">=") || two == QLatin1String("!=") ||
                two == QLatin1String("||") || two == QLatin1String("==")) {
                out.push_back({T::Op, two});
                i += 2;
                continue;
            }
            out.push_back({T::Op, QString(c)});
        }
        ++i;
    }
    return out;
}

std::vector<Node> buildTree(const std::vector<Token>& tokens, size_t& pos) {
    std::vector<Node> items;
    while (pos < tokens.size()) {
        const Token& t = tokens[pos];
        if (t.type == T::RParen) {
            return items;
        }
        ++pos;
        if (t.type == T::LParen) {
            Node group{
                t,
                buildTree(tokens, pos),
            };
            if (pos < tokens.size())
                ++pos;  // the closing ")"
            items.push_back(std::move(group));
        } else {
            items.push_back(Node{t, {}});
        }
    }
    return items;
}

bool is(const Node& node, const char* word) {
    return node.tok.type == T::Ident &&
           node.tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isOp(const Node& node, const char* op) {
    return node.tok.type == T::Op && node.tok.text == QLatin1String(op);
}

Node ident(const QString& text) {
    return Node{{T::Ident, text}, {}};
}
Node number(const QString& text) {
    return Node{{T::Number, text}, {}};
}
Node op(const QString& text) {
    return Node{{T::Op, text}, {}};
}
Node comma() {
    return Node{{T::Comma, QStringLiteral(",")}, {}};
}
Node group(std::vector<Node> kids) {
    return Node{{T::LParen, QStringLiteral("(")}, std::move(kids)};
}

const QSet<QString>& jetFunctions() {
    static const QSet<QString> names = {
        QStringLiteral("cdate"),      QStringLiteral("datevalue"), QStringLiteral("timevalue"),
        QStringLiteral("date"),       QStringLiteral("now"),       QStringLiteral("time"),
        QStringLiteral("datepart"),   QStringLiteral("dateadd"),   QStringLiteral("datediff"),
        QStringLiteral("dateserial"), QStringLiteral("year"),      QStringLiteral("month"),
        QStringLiteral("day"),        QStringLiteral("hour"),      QStringLiteral("minute"),
        QStringLiteral("second"),     QStringLiteral("weekday"),   QStringLiteral("format"),
        QStringLiteral("iif"),        QStringLiteral("isnull"),    QStringLiteral("isnumeric"),
        QStringLiteral("nz"),         QStringLiteral("strcomp"),   QStringLiteral("ucase"),
        QStringLiteral("lcase"),      QStringLiteral("trim"),      QStringLiteral("ltrim"),
        QStringLiteral("rtrim"),      QStringLiteral("len"),       QStringLiteral("left"),
        QStringLiteral("right"),      QStringLiteral("mid"),       QStringLiteral("instr"),
        QStringLiteral("replace"),    QStringLiteral("space"),     QStringLiteral("val"),
        QStringLiteral("cstr"),       QStringLiteral("clng"),      QStringLiteral("cint"),
        QStringLiteral("cdbl"),       QStringLiteral("csng"),      QStringLiteral("ccur"),
        QStringLiteral("int"),        QStringLiteral("fix"),       QStringLiteral("round"),
        QStringLiteral("abs"),        QStringLiteral("sgn"),       QStringLiteral("str"),
        QStringLiteral("first"),      QStringLiteral("last")};
    return names;
}

// Words that end an operand of & when scanning outwards from it.
const QSet<QString>& stopWords() {
    static const QSet<QString> words = {
        QStringLiteral("AND"),     QStringLiteral("OR"),       QStringLiteral("NOT"),
        QStringLiteral("LIKE"),    QStringLiteral("IS"),       QStringLiteral("IN"),
        QStringLiteral("BETWEEN"), QStringLiteral("SELECT"),   QStringLiteral("FROM"),
        QStringLiteral("WHERE"),   QStringLiteral("AS"),       QStringLiteral("ON"),
        QStringLiteral("THEN"),    QStringLiteral("ELSE"),     QStringLiteral("WHEN"),
        QStringLiteral("END"),     QStringLiteral("CASE"),     QStringLiteral("SET"),
        QStringLiteral("VALUES"),  QStringLiteral("ORDER"),    QStringLiteral("GROUP"),
        QStringLiteral("BY"),      QStringLiteral("HAVING"),   QStringLiteral("UNION"),
        QStringLiteral("ALL"),     QStringLiteral("DISTINCT"), QStringLiteral("INTO"),
        QStringLiteral("JOIN"),    QStringLiteral("INNER"),    QStringLiteral("OUTER"),
        QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),    QStringLiteral("CROSS"),
        QStringLiteral("ASC"),     QStringLiteral("DESC"),     QStringLiteral("LIMIT"),
        QStringLiteral("ESCAPE"),  QStringLiteral("UPDATE"),   QStringLiteral("INSERT"),
        QStringLiteral("DELETE")};
    return words;
}

bool isStop(const std::vector<Node>& items, size_t i) {
    const Node& n = items[i];
    switch (n.tok.type) {
        case T::Comma:
        case T::End:
            return true;
        case T::Op: {
            static const QSet<QString> ops = {
                QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
                QStringLiteral("!="), QStringLiteral("=="), QStringLiteral("&")};
            return ops.contains(n.tok.text);
        }
        case T::Ident: {
            const bool call = i + 1 < items.size() && items[i + 1].isGroup();
            return !call && stopWords().contains(n.tok.text.toUpper());
        }
        default:
            return false;
    }
}

// Rewrites the & operator, whose operands may be any expression of higher precedence,
// into jet_cat(a, b, ...), which counts NULL as empty text.
void rewriteConcat(std::vector<Node>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isOp(items[i], "&"))
            continue;
        size_t start = i;
        while (start > 0 && !isStop(items, start - 1))
            --start;
        std::vector<Node> args(items.begin() + static_cast<long>(start),
                               items.begin() + static_cast<long>(i));
        size_t pos = i;
        while (pos < items.size() && isOp(items[pos], "&")) {
            size_t end = pos + 1;
            while (end < items.size() && !isStop(items, end))
                ++end;
            args.push_back(comma());
            args.insert(args.end(), items.begin() + static_cast<long>(pos + 1),
                        items.begin() + static_cast<long>(end));
            pos = end;
        }
        std::vector<Node> replacement{ident(QStringLiteral("jet_cat")), group(std::move(args))};
        items.erase(items.begin() + static_cast<long>(start),
                    items.begin() + static_cast<long>(pos));
        items.insert(items.begin() + static_cast<long>(start), replacement.begin(),
                     replacement.end());
        i = start + 1;
    }
}

// The smallest operand around a binary operator: a name (qualified or not), a call, a
// group or a literal, with a sign before it on the right.
size_t operandStart(const std::vector<Node>& items, size_t opIndex) {
    size_t s = opIndex;
    if (s == 0)
        return 0;
    --s;
    if (items[s].isGroup() && s > 0 && items[s - 1].tok.type == T::Ident)
        --s;
    while (s >= 2 && items[s - 1].tok.type == T::Dot)
        s -= 2;
    return s;
}

size_t operandEnd(const std::vector<Node>& items, size_t opIndex) {
    size_t e = opIndex + 1;
    while (e < items.size() && (isOp(items[e], "-") || isOp(items[e], "+")))
        ++e;
    if (e >= items.size())
        return e;
    ++e;
    while (e + 1 < items.size() && items[e].tok.type == T::Dot)
        e += 2;
    if (e < items.size() && items[e].isGroup() && items[e - 1].tok.type == T::Ident)
        ++e;
    return e;
}

void rewriteIntegerDivision(std::vector<Node>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isOp(items[i], "\\"))
            continue;
        const size_t start = operandStart(items, i);
        const size_t end = operandEnd(items, i);
        std::vector<Node> args(items.begin() + static_cast<long>(start),
                               items.begin() + static_cast<long>(i));
        args.push_back(comma());
        args.insert(args.end(), items.begin() + static_cast<long>(i + 1),
                    items.begin() + static_cast<long>(end));
        std::vector<Node> replacement{ident(QStringLiteral("jet_idiv")), group(std::move(args))};
        items.erase(items.begin() + static_cast<long>(start),
                    items.begin() + static_cast<long>(end));
        items.insert(items.begin() + static_cast<long>(start), replacement.begin(),
                     replacement.end());
        i = start + 1;
    }
}

// TOP n after SELECT [DISTINCT|ALL] becomes LIMIT n at the end of the same level.
void rewriteTop(std::vector<Node>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!is(items[i], "SELECT"))
            continue;
        size_t j = i + 1;
        if (j < items.size() && (is(items[j], "DISTINCT") || is(items[j], "ALL")))
            ++j;
        if (j + 1 < items.size() && is(items[j], "TOP") && items[j + 1].tok.type == T::Number) {
            const QString count = items[j + 1].tok.text;
            items.erase(items.begin() + static_cast<long>(j),
                        items.begin() + static_cast<long>(j + 2));
            size_t end = items.size();
            while (end > 0 && items[end - 1].tok.type == T::End)
                --end;
            items.insert(items.begin() + static_cast<long>(end),
                         {ident(QStringLiteral("LIMIT")), number(count)});
        }
    }
}

// Token-level rewrites that need no context beyond their neighbours.
void rewriteWords(std::vector<Node>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        Node& n = items[i];
        if (n.isGroup()) {
            rewriteWords(n.kids);
            continue;
        }
        const bool call = i + 1 < items.size() && items[i + 1].isGroup();
        const bool qualified = i > 0 && items[i - 1].tok.type == T::Dot;
        if (n.tok.type == T::Ident && !qualified) {
            const QString upper = n.tok.text.toUpper();
            if (call && jetFunctions().contains(n.tok.text.toLower())) {
                n.tok.text = QStringLiteral("jet_") + n.tok.text.toLower();
            } else if (!call && (upper == QLatin1String("TRUE") || upper == QLatin1String("YES"))) {
                n = number(QStringLiteral("-1"));
            } else if (!call && (upper == QLatin1String("FALSE") || upper == QLatin1String("NO"))) {
                n = number(QStringLiteral("0"));
            } else if (!call && upper == QLatin1String("MOD")) {
                n = op(QStringLiteral("%"));
            } else if (upper == QLatin1String("DISTINCTROW")) {
                items.erase(items.begin() + static_cast<long>(i));
                --i;
            } else if (upper == QLatin1String("@@IDENTITY")) {
                n = ident(QStringLiteral("last_insert_rowid"));
                items.insert(items.begin() + static_cast<long>(i + 1), group({}));
            }
        } else if (isOp(n, "/")) {
            // Jet's / always divides as real numbers.
            items.insert(items.begin() + static_cast<long>(i),
                         {op(QStringLiteral("*")), number(QStringLiteral("1.0"))});
            i += 2;
        } else if (isOp(n, "==")) {
            n.tok.text = QStringLiteral("=");
        }
    }
}

bool isArithmetic(const Node& n) {
    return isOp(n, "+") || isOp(n, "-") || isOp(n, "*") || isOp(n, "/") || isOp(n, "%") ||
           isOp(n, "\\");
}

// The SQLite literal of a text that is a number in the system's form with a decimal
// separator or grouped thousands ("12,50", "-3,5", "1 234,50"); empty for any other text,
// which SQLite reads as Jet did or which Jet did not take for a number either.
QString systemNumberLiteral(const QString& text) {
    const QChar separator = decimalSeparator();
    if (separator == QLatin1Char('.'))
        return QString();
    // Sign, whole part (thousands grouped by blanks or not), separator, fraction.
    const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([+-]?)(\d{1,3}(?:[ \x{00A0}]\d{3})+|\d*))") +
        QRegularExpression::escape(QString(separator)) + QStringLiteral(R"(?(\d*)\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return QString();
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    const QString fraction = m.captured(3);
    const bool grouped = whole.size() != m.capturedLength(2);
    const bool hasSeparator = text.contains(separator);
    if ((whole.isEmpty() && fraction.isEmpty()) || (!grouped && !hasSeparator))
        return QString();
    QString literal = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
    literal += whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty())
        literal += QLatin1Char('.') + fraction;
    return literal;
}

// Jet converted a text operand of arithmetic to a number read in the system's form, so
// koszt + '12,50' added 12.5 where SQLite reads the text only up to its comma. A text
// literal beside an arithmetic operator becomes the number it writes; comparisons and
// concatenation keep their texts.
void rewriteSystemNumbers(std::vector<Node>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        Node& n = items[i];
        if (n.isGroup()) {
            rewriteSystemNumbers(n.kids);
            continue;
        }
        if (n.tok.type != T::String)
            continue;
        const bool operand = (i > 0 && isArithmetic(items[i - 1])) ||
                             (i + 1 < items.size() && isArithmetic(items[i + 1]));
        if (!operand)
            continue;
        const QString literal = systemNumberLiteral(n.tok.text);
        if (!literal.isEmpty())
            n = number(literal);
    }
}

void rewriteOperators(std::vector<Node>& items) {
    for (Node& n : items) {
        if (n.isGroup())
            rewriteOperators(n.kids);
    }
    // \ binds tighter than &, so its calls become operands of the concatenation.
    rewriteIntegerDivision(items);
    rewriteConcat(items);
    rewriteTop(items);
}

QString stripQuotes(const Node& n) {
    return n.tok.text;
}

// Jet column types in CREATE TABLE and ALTER TABLE ... ADD [COLUMN].
std::vector<Node> sqliteType(const QString& jetType, bool& sized) {
    const QString t = jetType.toUpper();
    sized = false;
    if (t == QLatin1String("COUNTER") || t == QLatin1String("AUTOINCREMENT") ||
        t == QLatin1String("IDENTITY")) {
        return {ident(QStringLiteral("INTEGER")), ident(QStringLiteral("PRIMARY")),
                ident(QStringLiteral("KEY")), ident(QStringLiteral("AUTOINCREMENT"))};
    }
    if (t == QLatin1String("TEXT") || t == QLatin1String("CHAR") || t == QLatin1String("VARCHAR") ||
        t == QLatin1String("CHARACTER") || t == QLatin1String("STRING") ||
        t == QLatin1String("NVARCHAR")) {
        sized = true;
        return {ident(QStringLiteral("TEXT"))};
    }
    if (t == QLatin1String("MEMO") || t == QLatin1String("LONGTEXT") ||
        t == QLatin1String("NOTE") || t == QLatin1String("LONGCHAR") ||
        t == QLatin1String("NTEXT")) {
        return {ident(QStringLiteral("TEXT")), ident(QStringLiteral("COLLATE")),
                ident(QLatin1String(PolishCollationName))};
    }
    if (t == QLatin1String("LONG") || t == QLatin1String("INT") || t == QLatin1String("INTEGER") ||
        t == QLatin1String("SHORT") || t == QLatin1String("SMALLINT") ||
        t == QLatin1String("BYTE") || t == QLatin1String("TINYINT") ||
        t == QLatin1String("INTEGER1") || t == QLatin1String("INTEGER2") ||
        t == QLatin1String("INTEGER4")) {
        return {ident(QStringLiteral("INTEGER"))};
    }
    if (t == QLatin1String("SINGLE") || t == QLatin1String("DOUBLE") ||
        t == QLatin1String("FLOAT") || t == QLatin1String("REAL") ||
        t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY") ||
        t == QLatin1String("DECIMAL") || t == QLatin1String("NUMERIC") ||
        t == QLatin1String("NUMBER")) {
        return {ident(QStringLiteral("REAL"))};
    }
    if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE") ||
        t == QLatin1String("TIME") || t == QLatin1String("TIMESTAMP")) {
        return {ident(QStringLiteral("DATETIME"))};
    }
    if (t == QLatin1String("YESNO") || t == QLatin1String("BIT") || t == QLatin1String("LOGICAL") ||
        t == QLatin1String("BOOLEAN") || t == QLatin1String("LOGICAL1")) {
        return {ident(QStringLiteral("BOOLEAN")), ident(QStringLiteral("DEFAULT")),
                number(QStringLiteral("0"))};
    }
    if (t == QLatin1String("LONGBINARY") || t == QLatin1String("OLEOBJECT") ||
        t == QLatin1String("IMAGE") || t == QLatin1String("BINARY") ||
        t == QLatin1String("VARBINARY") || t == QLatin1String("GENERAL")) {
        return {ident(QStringLiteral("BLOB"))};
    }
    return {};
}

// One column definition: name, type [(size)], and the rest (NOT NULL, DEFAULT, ...).
void rewriteColumnDef(std::vector<Node>& items, size_t nameIndex) {
    const size_t typeIndex = nameIndex + 1;
    if (typeIndex >= items.size() || items[typeIndex].tok.type != T::Ident)
        return;
    bool sized = false;
    std::vector<Node> replacement = sqliteType(items[typeIndex].tok.text, sized);
    if (replacement.empty())
        return;
    size_t typeEnd = typeIndex + 1;
    if (typeEnd < items.size() && items[typeEnd].isGroup()) {
        if (sized)
            replacement.push_back(items[typeEnd]);
        ++typeEnd;
    }
    if (sized) {
        replacement.push_back(ident(QStringLiteral("COLLATE")));
        replacement.push_back(ident(QLatin1String(PolishCollationName)));
    }
    const bool counter = replacement.size() == 4 && is(replacement[3], "AUTOINCREMENT");
    items.erase(items.begin() + static_cast<long>(typeIndex),
                items.begin() + static_cast<long>(typeEnd));
    items.insert(items.begin() + static_cast<long>(typeIndex), replacement.begin(),
                 replacement.end());
    if (counter) {
        // A counter is already the key: drop a repeated PRIMARY KEY of the same column.
        size_t k = typeIndex + replacement.size();
        if (k < items.size() && is(items[k], "CONSTRAINT") && k + 1 < items.size()) {
            items.erase(items.begin() + static_cast<long>(k),
                        items.begin() + static_cast<long>(k + 2));
        }
        if (k + 1 < items.size() && is(items[k], "PRIMARY") && is(items[k + 1], "KEY")) {
            items.erase(items.begin() + static_cast<long>(k),
                        items.begin() + static_cast<long>(k + 2));
        }
    }
}

void rewriteDdl(std::vector<Node>& items) {
    if (items.size() >= 4 && is(items[0], "CREATE") && is(items[1], "TABLE") &&
        items[3].isGroup()) {
        std::vector<Node>& defs = items[3].kids;
        bool atStart = true;
        for (size_t i = 0; i < defs.size(); ++i) {
            if (defs[i].tok.type == T::Comma) {
                atStart = true;
                continue;
            }
            if (atStart && (defs[i].tok.type == T::Ident || defs[i].tok.type == T::QuotedIdent) &&
                !is(defs[i], "CONSTRAINT") && !is(defs[i], "PRIMARY") && !is(defs[i], "UNIQUE") &&
                !is(defs[i], "FOREIGN")) {
                rewriteColumnDef(defs, i);
            }
            atStart = false;
        }
        return;
    }
    if (items.size() >= 5 && is(items[0], "ALTER") && is(items[1], "TABLE") &&
        is(items[3], "ADD")) {
        size_t nameIndex = 4;
        if (is(items[4], "COLUMN"))
            nameIndex = 5;
        else
            items.insert(items.begin() + 4, ident(QStringLiteral("COLUMN")));
        if (nameIndex == 4)
            nameIndex = 5;
        rewriteColumnDef(items, nameIndex);
    }
}

// DELETE * FROM t and DELETE t.* FROM t.
void rewriteDelete(std::vector<Node>& items) {
    if (items.empty() || !is(items[0], "DELETE"))
        return;
    size_t from = 1;
    while (from < items.size() && !is(items[from], "FROM"))
        ++from;
    if (from < items.size() && from > 1) {
        items.erase(items.begin() + 1, items.begin() + static_cast<long>(from));
    }
}

// SELECT ... INTO t FROM ... becomes CREATE TABLE t AS SELECT ... FROM ...
void rewriteSelectInto(std::vector<Node>& items) {
    if (items.empty() || !is(items[0], "SELECT"))
        return;
    for (size_t i = 1; i + 1 < items.size(); ++i) {
        if (is(items[i], "FROM"))
            return;
        if (is(items[i], "INTO")) {
            Node table = items[i + 1];
            items.erase(items.begin() + static_cast<long>(i),
                        items.begin() + static_cast<long>(i + 2));
            items.insert(items.begin(),
                         {ident(QStringLiteral("CREATE")), ident(QStringLiteral("TABLE")), table,
                          ident(QStringLiteral("AS"))});
            return;
        }
    }
}

// Splits the items of one level at its commas.
std::vector<std::vector<Node>> splitAtCommas(const std::vector<Node>& items) {
    std::vector<std::vector<Node>> parts(1);
    for (const Node& n : items) {
        if (n.tok.type == T::Comma)
            parts.emplace_back();
        else
            parts.back().push_back(n);
    }
    if (parts.size() == 1 && parts[0].empty())
        parts.clear();
    return parts;
}

std::vector<Node> joinWithCommas(const std::vector<std::vector<Node>>& parts) {
    std::vector<Node> out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.push_back(comma());
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
}

std::vector<Node> convertedValue(std::vector<Node> value, ColumnKind kind) {
    const char* fn = nullptr;
    switch (kind) {
        case ColumnKind::Number:
            fn = "jet_tonum";
            break;
        case ColumnKind::Date:
            fn = "jet_todate";
            break;
        case ColumnKind::Boolean:
            fn = "jet_tobool";
            break;
        case ColumnKind::Text:
            fn = "jet_totext";
            break;
        default:
            return value;
    }
    // A yes/no column holds no NULL: Jet wrote it as No.
    if (value.size() == 1 && is(value[0], "NULL") && kind != ColumnKind::Boolean)
        return value;
    return {ident(QLatin1String(fn)), group(std::move(value))};
}

QString lastNamePart(const std::vector<Node>& name) {
    return name.empty() ? QString() : name.back().tok.text;
}

bool isName(const Node& n) {
    return n.tok.type == T::Ident || n.tok.type == T::QuotedIdent;
}

void rewriteWrites(std::vector<Node>& items, SchemaInfo* schema) {
    if (!schema || items.size() < 3)
        return;
    if (is(items[0], "INSERT") && is(items[1], "INTO")) {
        const QString table = stripQuotes(items[2]);
        size_t i = 3;
        QStringList columns;
        if (i < items.size() && items[i].isGroup()) {
            for (const auto& part : splitAtCommas(items[i].kids))
                columns << lastNamePart(part);
            ++i;
        } else {
            columns = schema->columns(table);
        }
        if (i + 1 < items.size() && is(items[i], "VALUES") && items[i + 1].isGroup()) {
            auto values = splitAtCommas(items[i + 1].kids);
            for (size_t k = 0; k < values.size() && k < static_cast<size_t>(columns.size()); ++k) {
                values[k] = convertedValue(values[k],
                                           schema->columnKind(table, columns[static_cast<int>(k)]));
            }
            items[i + 1].kids = joinWithCommas(values);
        }
        return;
    }
    if (is(items[0], "UPDATE") && is(items[2], "SET")) {
        const QString table = stripQuotes(items[1]);
        size_t end = 3;
        while (end < items.size() && !is(items[end], "WHERE") && items[end].tok.type != T::End)
            ++end;
        std::vector<Node> sets(items.begin() + 3, items.begin() + static_cast<long>(end));
        auto parts = splitAtCommas(sets);
        for (auto& part : parts) {
            size_t eq = 0;
            while (eq < part.size() && !isOp(part[eq], "="))
                ++eq;
            if (eq == 0 || eq >= part.size())
                continue;
            const QString column = part[eq - 1].tok.text;
            std::vector<Node> value(part.begin() + static_cast<long>(eq + 1), part.end());
            // A column set to itself keeps what it holds, as stored (a blank in a number
            // column, a text in a date column): nothing is converted.
            if (value.size() == 1 && isName(value[0]) &&
                stripQuotes(value[0]).compare(column, Qt::CaseInsensitive) == 0)
                continue;
            std::vector<Node> rebuilt(part.begin(), part.begin() + static_cast<long>(eq + 1));
            auto converted = convertedValue(std::move(value), schema->columnKind(table, column));
            rebuilt.insert(rebuilt.end(), converted.begin(), converted.end());
            part = std::move(rebuilt);
        }
        auto joined = joinWithCommas(parts);
        items.erase(items.begin() + 3, items.begin() + static_cast<long>(end));
        items.insert(items.begin() + 3, joined.begin(), joined.end());
    }
}

bool isSelect(const std::vector<Node>& items) {
    return !items.empty() && is(items[0], "SELECT");
}

// The words that end a select list or a FROM clause at the level of its SELECT.
bool endsClause(const Node& n) {
    if (n.tok.type == T::End)
        return true;
    static const char* const words[] = {"FROM",  "INTO",  "WHERE",     "GROUP",  "HAVING", "ORDER",
                                        "UNION", "LIMIT", "INTERSECT", "EXCEPT", "SELECT"};
    for (const char* w : words) {
        if (is(n, w))
            return true;
    }
    return false;
}

void addOutputNames(const std::vector<Node>& select, SchemaInfo* schema, QSet<QString>& names);

// The upper-case names of the columns that the tables, views and subqueries of a FROM
// clause (its items from..end, joins in parentheses included) bring in.
void addFromColumns(const std::vector<Node>& items, size_t from, size_t end, SchemaInfo* schema,
                    QSet<QString>& names) {
    for (size_t i = from; i < end; ++i) {
        const Node& n = items[i];
        if (n.isGroup()) {
            if (isSelect(n.kids))
                addOutputNames(n.kids, schema, names);
            else
                addFromColumns(n.kids, 0, n.kids.size(), schema, names);
        } else if (isName(n) && schema) {
            for (const QString& column : schema->columns(n.tok.text))
                names.insert(column.toUpper());
        }
    }
}

// The columns of the FROM clause that follows a select list ending at listEnd, if any.
void addColumnsOfFrom(const std::vector<Node>& items, size_t listEnd, SchemaInfo* schema,
                      QSet<QString>& names) {
    if (listEnd >= items.size() || !is(items[listEnd], "FROM"))
        return;
    size_t clauseEnd = listEnd + 1;
    while (clauseEnd < items.size() && !endsClause(items[clauseEnd]))
        ++clauseEnd;
    addFromColumns(items, listEnd + 1, clauseEnd, schema, names);
}

// The select list of a SELECT at items[selectIndex]: the range of its items.
std::pair<size_t, size_t> selectList(const std::vector<Node>& items, size_t selectIndex) {
    size_t start = selectIndex + 1;
    if (start < items.size() && (is(items[start], "DISTINCT") || is(items[start], "ALL")))
        ++start;
    size_t end = start;
    while (end < items.size() && !endsClause(items[end]))
        ++end;
    return {start, end};
}

// The names under which a subquery's columns are read: aliases, plain and qualified
// names, and for "*" the columns of its FROM clause.
void addOutputNames(const std::vector<Node>& select, SchemaInfo* schema, QSet<QString>& names) {
    const auto [start, end] = selectList(select, 0);
    const std::vector<Node> list(select.begin() + static_cast<long>(start),
                                 select.begin() + static_cast<long>(end));
    for (const auto& column : splitAtCommas(list)) {
        if (column.empty())
            continue;
        if (isOp(column.back(), "*"))
            addColumnsOfFrom(select, end, schema, names);
        else if (isName(column.back()))
            names.insert(column.back().tok.text.toUpper());
    }
}

// Replaces the unqualified names in expr that are aliases (upper case) by their
// expressions in parentheses, leaving calls, qualifiers and subqueries alone. Answers
// whether anything was replaced.
bool replaceAliases(std::vector<Node>& expr, const QHash<QString, std::vector<Node>>& aliases) {
    bool replaced = false;
    for (size_t i = 0; i < expr.size(); ++i) {
        Node& n = expr[i];
        if (n.isGroup()) {
            if (!isSelect(n.kids))
                replaced = replaceAliases(n.kids, aliases) || replaced;
            continue;
        }
        if (!isName(n))
            continue;
        const bool qualified = i > 0 && expr[i - 1].tok.type == T::Dot;
        const bool qualifier = i + 1 < expr.size() && expr[i + 1].tok.type == T::Dot;
        const bool call = i + 1 < expr.size() && expr[i + 1].isGroup();
        const auto it = aliases.constFind(n.tok.text.toUpper());
        if (qualified || qualifier || call || it == aliases.constEnd())
            continue;
        n = group(it.value());
        replaced = true;
    }
    return replaced;
}

// Whether the nodes hold a subquery at any depth.
bool hasSubquery(const std::vector<Node>& expr) {
    for (const Node& n : expr) {
        if (n.isGroup() && (isSelect(n.kids) || hasSubquery(n.kids)))
            return true;
    }
    return false;
}

// Whether the nodes hold a parameter at any depth (moving parts of a statement would
// change the order in which its positional parameters are bound).
bool hasParam(const std::vector<Node>& expr) {
    for (const Node& n : expr) {
        if (n.tok.type == T::Param || (n.isGroup() && hasParam(n.kids)))
            return true;
    }
    return false;
}

// Whether the nodes call an aggregate or window function outside their subqueries.
bool hasAggregate(const std::vector<Node>& expr) {
    static const QSet<QString> names = {
        QStringLiteral("SUM"),     QStringLiteral("COUNT"),        QStringLiteral("AVG"),
        QStringLiteral("MIN"),     QStringLiteral("MAX"),          QStringLiteral("TOTAL"),
        QStringLiteral("STDEV"),   QStringLiteral("STDEVP"),       QStringLiteral("VAR"),
        QStringLiteral("VARP"),    QStringLiteral("GROUP_CONCAT"), QStringLiteral("JET_FIRST"),
        QStringLiteral("JET_LAST")};
    for (size_t i = 0; i < expr.size(); ++i) {
        const Node& n = expr[i];
        if (n.isGroup()) {
            if (!isSelect(n.kids) && hasAggregate(n.kids))
                return true;
            continue;
        }
        const bool call = i + 1 < expr.size() && expr[i + 1].isGroup();
        if (n.tok.type == T::Ident &&
            ((call && names.contains(n.tok.text.toUpper())) || is(n, "OVER")))
            return true;
    }
    return false;
}

// Whether an unqualified name of the nodes (subqueries included) is one of names.
bool usesName(const std::vector<Node>& expr, const QSet<QString>& names) {
    for (size_t i = 0; i < expr.size(); ++i) {
        const Node& n = expr[i];
        if (n.isGroup()) {
            if (usesName(n.kids, names))
                return true;
            continue;
        }
        const bool qualified = i > 0 && expr[i - 1].tok.type == T::Dot;
        if (isName(n) && !qualified && names.contains(n.tok.text.toUpper()))
            return true;
    }
    return false;
}

// The words of SQL that may stand unqualified inside an expression and are no names.
bool isExpressionWord(const Node& n) {
    static const QSet<QString> words = {
        QStringLiteral("AND"),    QStringLiteral("OR"),      QStringLiteral("NOT"),
        QStringLiteral("IS"),     QStringLiteral("NULL"),    QStringLiteral("LIKE"),
        QStringLiteral("GLOB"),   QStringLiteral("BETWEEN"), QStringLiteral("CASE"),
        QStringLiteral("WHEN"),   QStringLiteral("THEN"),    QStringLiteral("ELSE"),
        QStringLiteral("END"),    QStringLiteral("ESCAPE"),  QStringLiteral("COLLATE"),
        QStringLiteral("NOCASE"), QStringLiteral("BINARY"),  QStringLiteral("ISNULL"),
        QStringLiteral("NOTNULL")};
    return n.tok.type == T::Ident &&
           (words.contains(n.tok.text.toUpper()) ||
            n.tok.text.compare(QLatin1String(PolishCollationName), Qt::CaseInsensitive) == 0);
}

// Whether the nodes are one name, qualified or not ("a", "t.a").
bool isNameChain(const std::vector<Node>& nodes) {
    if (nodes.size() % 2 == 0)
        return false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i % 2 == 0 ? !isName(nodes[i]) : nodes[i].tok.type != T::Dot)
            return false;
    }
    return true;
}

// One column of a select list: its expression and its alias (empty without AS).
struct ListColumn {
    std::vector<Node> expr;
    std::vector<Node> alias;
};

ListColumn listColumn(const std::vector<Node>& column) {
    const bool aliased =
        column.size() >= 3 && is(column[column.size() - 2], "AS") && isName(column.back());
    if (!aliased)
        return {column, {}};
    return {std::vector<Node>(column.begin(), column.end() - 2), {column.back()}};
}

// The state of one select list being split into the list that computes each aliased
// expression once (inner) and the list that uses those values (outer).
struct ListSplit {
    // Alias (upper case) -> the index of its column, for the aliases a later column uses.
    QHash<QString, size_t> aliases;
    const QSet<QString>* fromColumns = nullptr;
    // What the outer list reads an alias as: the inner column's name or the expression.
    std::vector<std::vector<Node>> outerValue;
    // Names and columns of the FROM tables that the outer list reads, carried through the
    // inner list: text (upper case) -> carried name, and the inner list's extra columns.
    QHash<QString, QString> carriedNames;
    std::vector<std::vector<Node>> carried;
};

// Rewrites a dependent column's expression for the outer list: aliases of earlier columns
// become their outer values, names of the FROM tables become carried columns. Answers
// false when the expression holds something the outer list cannot read (a subquery, a
// name that is neither an alias nor a known column).
bool rewriteForOuterList(std::vector<Node>& expr, size_t columnIndex, ListSplit& split) {
    for (size_t i = 0; i < expr.size(); ++i) {
        Node& n = expr[i];
        if (n.isGroup()) {
            if (isSelect(n.kids) || !rewriteForOuterList(n.kids, columnIndex, split))
                return false;
            continue;
        }
        if (!isName(n))
            continue;
        if (i + 1 < expr.size() && expr[i + 1].isGroup())
            continue;  // a call
        size_t last = i;
        while (last + 2 < expr.size() && expr[last + 1].tok.type == T::Dot &&
               isName(expr[last + 2]))
            last += 2;
        const QString upper = n.tok.text.toUpper();
        if (last == i) {
            const auto alias = split.aliases.constFind(upper);
            if (alias != split.aliases.constEnd() && alias.value() < columnIndex) {
                n = group(split.outerValue[alias.value()]);
                continue;
            }
            if (isExpressionWord(n))
                continue;
            if (!split.fromColumns->contains(upper))
                return false;
        }
        QString text;
        for (size_t k = i; k <= last; k += 2)
            text += (k > i ? QStringLiteral(".") : QString()) + expr[k].tok.text.toUpper();
        QString name = split.carriedNames.value(text);
        if (name.isEmpty()) {
            name = QStringLiteral("jet_r%1").arg(split.carried.size() + 1);
            split.carriedNames.insert(text, name);
            std::vector<Node> column(expr.begin() + static_cast<long>(i),
                                     expr.begin() + static_cast<long>(last + 1));
            column.push_back(ident(QStringLiteral("AS")));
            column.push_back(ident(name));
            split.carried.push_back(std::move(column));
        }
        expr.erase(expr.begin() + static_cast<long>(i + 1),
                   expr.begin() + static_cast<long>(last + 1));
        n = ident(name);
    }
    return true;
}

// SQLite evaluates an expression once per use, so an alias that a later column uses,
// replaced by its expression, is computed again for every use; for a subquery that is
// costly. When such an alias holds a subquery, the list is split instead: the SELECT
// becomes an outer SELECT over a derived table that computes every column which uses no
// alias, once, and carries the table columns the other columns read:
//   SELECT (subquery) AS s, t.a - s AS d FROM t WHERE w
//   -> SELECT jet_c1 AS s, (jet_r1 - jet_c1) AS d
//      FROM (SELECT (subquery) AS jet_c1, t.a AS jet_r1 FROM t WHERE w LIMIT -1 OFFSET 0)
// (OFFSET keeps SQLite from merging the derived table back into the outer SELECT; it also
// keeps the conditions of an enclosing statement out of the derived table, so such a
// list is computed whole before they filter it.) Only a plain SELECT is split: no
// DISTINCT, grouping, aggregates, ordering, limits, compound parts or parameters, every
// column named, a column that uses an alias holding no subquery and reading only aliases
// and named table columns, and no alias of such a column read by the FROM or WHERE
// clause. Answers the number of nodes that replaced items[selectIndex..], or 0 when the
// list was left alone.
size_t computeAliasesOnce(std::vector<Node>& items, size_t selectIndex,
                          const std::vector<std::vector<Node>>& listParts,
                          const QSet<QString>& fromColumns) {
    const auto [start, end] = selectList(items, selectIndex);
    if (start != selectIndex + 1 || end >= items.size() || !is(items[end], "FROM"))
        return 0;
    for (size_t k = 0; k < selectIndex; ++k) {
        if (is(items[k], "UNION") || is(items[k], "INTERSECT") || is(items[k], "EXCEPT"))
            return 0;
    }
    size_t statementEnd = end;
    while (statementEnd < items.size() && items[statementEnd].tok.type != T::End) {
        static const char* const words[] = {"GROUP",  "HAVING", "ORDER",  "UNION",  "INTERSECT",
                                            "EXCEPT", "LIMIT",  "WINDOW", "SELECT", "INTO"};
        for (const char* w : words) {
            if (is(items[statementEnd], w))
                return 0;
        }
        ++statementEnd;
    }
    const std::vector<Node> statement(items.begin() + static_cast<long>(selectIndex),
                                      items.begin() + static_cast<long>(statementEnd));
    if (hasParam(statement))
        return 0;

    std::vector<ListColumn> columns;
    ListSplit split;
    split.fromColumns = &fromColumns;
    for (const auto& part : listParts) {
        columns.push_back(listColumn(part));
        const ListColumn& column = columns.back();
        if (column.expr.empty() || hasAggregate(column.expr))
            return 0;
        if (column.alias.empty() && !isNameChain(column.expr))
            return 0;
        if (!column.alias.empty()) {
            const QString name = column.alias[0].tok.text.toUpper();
            if (!fromColumns.contains(name) && !split.aliases.contains(name))
                split.aliases.insert(name, columns.size() - 1);
        }
    }
    // Which columns use an earlier alias, and which hold a subquery (their own or an
    // alias's).
    std::vector<bool> dependent(columns.size()), costly(columns.size());
    bool worthIt = false;
    QSet<QString> dependentAliases;
    for (size_t c = 0; c < columns.size(); ++c) {
        costly[c] = hasSubquery(columns[c].expr);
        for (auto it = split.aliases.constBegin(); it != split.aliases.constEnd(); ++it) {
            if (it.value() >= c || !usesName(columns[c].expr, {it.key()}))
                continue;
            dependent[c] = true;
            if (costly[it.value()]) {
                costly[c] = true;
                worthIt = true;
            }
        }
        if (dependent[c] && !columns[c].alias.empty())
            dependentAliases.insert(columns[c].alias[0].tok.text.toUpper());
    }
    if (!worthIt)
        return 0;
    const std::vector<Node> rest(items.begin() + static_cast<long>(end),
                                 items.begin() + static_cast<long>(statementEnd));
    if (usesName(rest, dependentAliases))
        return 0;

    std::vector<std::vector<Node>> inner, outer;
    for (size_t c = 0; c < columns.size(); ++c) {
        const ListColumn& column = columns[c];
        const QString innerName = QStringLiteral("jet_c%1").arg(c + 1);
        const std::vector<Node> outputName =
            column.alias.empty() ? std::vector<Node>{column.expr.back()} : column.alias;
        std::vector<Node> outerColumn;
        if (dependent[c]) {
            std::vector<Node> expr = column.expr;
            if (!rewriteForOuterList(expr, c, split))
                return 0;
            split.outerValue.push_back(expr);
            outerColumn = std::move(expr);
        } else {
            std::vector<Node> innerColumn = column.expr;
            innerColumn.push_back(ident(QStringLiteral("AS")));
            innerColumn.push_back(ident(innerName));
            inner.push_back(std::move(innerColumn));
            split.outerValue.push_back({ident(innerName)});
            outerColumn = {ident(innerName)};
        }
        outerColumn.push_back(ident(QStringLiteral("AS")));
        outerColumn.insert(outerColumn.end(), outputName.begin(), outputName.end());
        outer.push_back(std::move(outerColumn));
    }
    inner.insert(inner.end(), split.carried.begin(), split.carried.end());

    std::vector<Node> derived{items[selectIndex]};
    const std::vector<Node> innerList = joinWithCommas(inner);
    derived.insert(derived.end(), innerList.begin(), innerList.end());
    derived.insert(derived.end(), rest.begin(), rest.end());
    derived.insert(derived.end(), {ident(QStringLiteral("LIMIT")), number(QStringLiteral("-1")),
                                   ident(QStringLiteral("OFFSET")), number(QStringLiteral("0"))});
    std::vector<Node> replacement{items[selectIndex]};
    const std::vector<Node> outerList = joinWithCommas(outer);
    replacement.insert(replacement.end(), outerList.begin(), outerList.end());
    replacement.push_back(items[end]);
    replacement.push_back(group(std::move(derived)));
    items.erase(items.begin() + static_cast<long>(selectIndex),
                items.begin() + static_cast<long>(statementEnd));
    items.insert(items.begin() + static_cast<long>(selectIndex), replacement.begin(),
                 replacement.end());
    return replacement.size();
}

// Jet lets a column of a select list use an alias given earlier in the same list
// ("a * 2 AS podwojny, podwojny + 1 AS x"), where SQLite knows only the FROM tables'
// columns. Such a name is replaced by the alias's expression, unless a table of the FROM
// clause has a column of that name (which SQLite reads as Jet did). Each subquery has its
// own list. WHERE, GROUP BY and ORDER BY are left to SQLite, which reads aliases there.
void substituteListAliases(std::vector<Node>& items, SchemaInfo* schema) {
    for (Node& n : items) {
        if (n.isGroup())
            substituteListAliases(n.kids, schema);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (!is(items[i], "SELECT"))
            continue;
        const auto [start, end] = selectList(items, i);
        const std::vector<Node> list(items.begin() + static_cast<long>(start),
                                     items.begin() + static_cast<long>(end));
        auto columns = splitAtCommas(list);
        // Aliases by upper-case name, with their expressions (already substituted).
        QHash<QString, std::vector<Node>> aliases;
        bool fromKnown = false;
        QSet<QString> fromColumns;
        if (std::any_of(columns.begin(), columns.end(),
                        [](const std::vector<Node>& c) { return hasSubquery(c); })) {
            fromKnown = true;
            addColumnsOfFrom(items, end, schema, fromColumns);
            if (const size_t size = computeAliasesOnce(items, i, columns, fromColumns)) {
                i += size - 1;
                continue;
            }
        }
        bool changed = false;
        for (auto& column : columns) {
            const bool aliased =
                column.size() >= 3 && is(column[column.size() - 2], "AS") && isName(column.back());
            const size_t exprEnd = aliased ? column.size() - 2 : column.size();
            std::vector<Node> expr(column.begin(), column.begin() + static_cast<long>(exprEnd));
            if (!aliases.isEmpty()) {
                if (!fromKnown) {
                    fromKnown = true;
                    addColumnsOfFrom(items, end, schema, fromColumns);
                    for (const QString& name : std::as_const(fromColumns))
                        aliases.remove(name);
                }
                if (replaceAliases(expr, aliases)) {
                    changed = true;
                    column.erase(column.begin(), column.begin() + static_cast<long>(exprEnd));
                    column.insert(column.begin(), expr.begin(), expr.end());
                }
            }
            if (aliased) {
                const QString name = column.back().tok.text.toUpper();
                if (!fromColumns.contains(name))
                    aliases.insert(name, std::move(expr));
            }
        }
        if (!changed)
            continue;
        const std::vector<Node> joined = joinWithCommas(columns);
        items.erase(items.begin() + static_cast<long>(start),
                    items.begin() + static_cast<long>(end));
        items.insert(items.begin() + static_cast<long>(start), joined.begin(), joined.end());
        i = start + joined.size() - 1;
    }
}

// "@@identity" read from a table answers one row per table row in Jet; one is enough.
void limitIdentity(std::vector<Node>& items) {
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (is(items[i], "last_insert_rowid")) {
            for (const Node& n : items) {
                if (is(n, "LIMIT"))
                    return;
            }
            size_t end = items.size();
            while (end > 0 && items[end - 1].tok.type == T::End)
                --end;
            items.insert(items.begin() + static_cast<long>(end),
                         {ident(QStringLiteral("LIMIT")), number(QStringLiteral("1"))});
            return;
        }
    }
}

void emitSql(const std::vector<Node>& items, QString& out) {
    for (size_t i = 0; i < items.size(); ++i) {
        const Node& n = items[i];
        const bool glue =
            i > 0 && (n.tok.type == T::Dot || items[i - 1].tok.type == T::Dot ||
                      n.tok.type == T::Comma || (n.isGroup() && items[i - 1].tok.type == T::Ident));
        if (i > 0 && !glue)
            out += QLatin1Char(' ');
        switch (n.tok.type) {
            case T::LParen:
                out += QLatin1Char('(');
                emitSql(n.kids, out);
                out += QLatin1Char(')');
                break;
            case T::String:
            case T::Date:
                out += QLatin1Char('\'');
                out += QString(n.tok.text).replace(QLatin1Char('\''), QLatin1String("''"));
                out += QLatin1Char('\'');
                break;
            case T::QuotedIdent:
                out += QLatin1Char('"');
                out += QString(n.tok.text).replace(QLatin1Char('"'), QLatin1String("\"\""));
                out += QLatin1Char('"');
                break;
            default:
                out += n.tok.text;
        }
    }
}

}  // namespace

QString translateJet(const QString& jetSql, SchemaInfo* schema) {
    const std::vector<Token> tokens = tokenize(jetSql);
    size_t pos = 0;
    std::vector<Node> items;
    // Stray closing parentheses are kept so that SQLite reports the error.
    while (pos < tokens.size()) {
        auto part = buildTree(tokens, pos);
        items.insert(items.end(), part.begin(), part.end());
        if (pos < tokens.size()) {
            items.push_back(Node{tokens[pos], {}});
            items.back().tok.type = T::Op;
            ++pos;
        }
    }
    rewriteDdl(items);
    rewriteWords(items);
    rewriteSystemNumbers(items);
    rewriteDelete(items);
    rewriteSelectInto(items);
    rewriteOperators(items);
    substituteListAliases(items, schema);
    limitIdentity(items);
    rewriteWrites(items, schema);
    QString out;
    emitSql(items, out);
    return out;
}

bool isSchemaStatement(const QString& sql) {
    // Asked after every statement: read in place, without copies.
    const QStringView text = QStringView(sql).trimmed();
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QStringView head = space < 0 ? text : text.left(space);
    return head.compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0 ||
           head.compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0 ||
           head.compare(QLatin1String("DROP"), Qt::CaseInsensitive) == 0;
}

}  // namespace platform::db
