/*
 * Turns a template's text lines into the bytes of a finished RTF document. FillRtfTemplate sends
 * each line through FillTemplateLine, which puts in the values and encodes the Polish letters, and
 * then through RtfLineBytes, which leaves nothing above 0x7F. Values must arrive as finished RTF:
 * callers pass plain text through EscapeRtf, while the list functions escape the items they are
 * given.
 */
#include "documents/uRtfTemplate.h"

#include <QLocale>
#include <algorithm>

#include "core/uLogAppText.h"

namespace documents {

QString EscapeRtf(const QString& text) {
    QString out = text;
    // The backslash goes first, since the later steps put in backslashes of their own that would
    // otherwise be escaped too: "a{" must end as "a\'7b".
    out.replace(QLatin1Char('\\'), QStringLiteral("\\'5c"));
    out.replace(QLatin1Char('{'), QStringLiteral("\\'7b"));
    out.replace(QLatin1Char('}'), QStringLiteral("\\'7d"));
    // A typed line break stays a line break of the same paragraph.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF is a single LF by now, so a CR left here stands alone and no break is counted twice.
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\line "));
    return out;
}

QString EncodePolishLetters(const QString& text) {
    static const QString letters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const char* const codes[] = {"b9", "e6", "ea", "b3", "f1", "f3", "9c", "9f", "bf",
                                        "a5", "c6", "ca", "a3", "d1", "d3", "8c", "8f", "af"};
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The place in letters picks the code, so both tables must keep the same order and length:
        // "ę" at index 2 gives "\'ea".
        const qsizetype index = letters.indexOf(c);
        if (index < 0)
            out += c;
        else
            out += QStringLiteral("\\'") + QLatin1String(codes[index]);
    }
    return out;
}

QString DefaultDocumentName(const QString& prefix, const QString& code) {
    return prefix + core::ReplaceFileNameChars(code, QLatin1Char('_')) + QStringLiteral(".rtf");
}

QString FillTemplateLine(const QString& line, const Placeholders& placeholders) {
    Placeholders longestFirst = placeholders;
    // With the names "AB" and "ABC", the text "ABCD" takes the value of "ABC"; names of equal
    // length keep the caller's order.
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString out;
    out.reserve(line.size());
    qsizetype i = 0;
    while (i < line.size()) {
        bool replaced = false;
        for (const auto& [name, value] : longestFirst) {
            // An empty name would match without moving i, and the loop would not end.
            if (!name.isEmpty() && QStringView(line).mid(i).startsWith(name)) {
                out += value;
                i += name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += line.at(i++);
    }
    return EncodePolishLetters(out);
}

QByteArray RtfLineBytes(const QString& line) {
    QByteArray out;
    out.reserve(line.size());
    for (const QChar c : line) {
        const ushort code = c.unicode();
        if (code < 0x80)
            out += static_cast<char>(code);
        else
            out += "\\u" + QByteArray::number(static_cast<short>(code)) + '?';
    }
    return out;
}

QByteArray FillRtfTemplate(const QStringList& lines, const Placeholders& placeholders) {
    QByteArray out;
    for (const QString& line : lines)
        out += RtfLineBytes(FillTemplateLine(line, placeholders)) + "\r\n";
    return out;
}

const QStringList& LegalReferences() {
    // Each text starts with ". " because the callers put the running number before it.
    static const QStringList references{
        QStringLiteral(". Art.215, 216, 217 Kodeksu Pracy (ustawy z dnia 26 czerwiec 1974 r Dz. "
                       "U. Nr 24, poz. 144 z późn. zmianami Dz. U. z 1996 r Nr 24 poz.110)"),
        QStringLiteral(". Rozporządzenie Ministra Gospodarki z dnia 30 października 2002 roku w "
                       "sprawie minimalnych wymagań dotyczących bezpieczeństwa i higieny pracy w "
                       "zakresie użytkowania maszyn przez pracowników podczas pracy Dz.U. 2002, "
                       "nr 191, poz. 1596)"),
        QStringLiteral(". Rozporządzenie Ministra Pracy i Polityki Socjalnej z dnia 26 września "
                       "1997 roku w sprawie ogólnych przepisów bezpieczeństwa i higieny pracy "
                       "(Dz.U. 2003, nr 169, poz. 1650)"),
    };
    return references;
}

QString AttestationPointsRtf(const QStringList& points) {
    QString out;
    int number = 0;
    for (const QString& point : points)
        out += QString::number(++number) + QStringLiteral(". ") + EscapeRtf(point) +
               QStringLiteral("\\line ");
    // The number runs on, so after two points the references are 3, 4 and 5; they hold no
    // backslash or brace to escape.
    for (const QString& reference : LegalReferences())
        out += QString::number(++number) + reference + QStringLiteral("\\line ");
    return out;
}

QString CommitteeRtf(const QStringList& members) {
    QString out;
    int number = 0;
    for (const QString& member : members)
        out += QStringLiteral("\\tab ") + QString::number(++number) + QStringLiteral(". ") +
               EscapeRtf(member) + QStringLiteral("\\line");
    return out;
}

QString ProtocolPointsRtf(const QStringList& points) {
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QString out;
    int number = 0;
    for (const QString& point : points)
        out += QStringLiteral("\\tab ") + QString::number(++number) + QStringLiteral(". ") +
               EscapeRtf(polish.toLower(point)) + QStringLiteral("\\line");
    return out;
}

}  // namespace documents
