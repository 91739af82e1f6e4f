/*
 * Fills HTML templates by replacing their tags and records the input fields they declare.
 * ReadTemplateText decodes the file, ProduceDocument scans it and passes each tag to the resolver,
 * and DocumentBytes encodes the result. As resolver target, FirstPassTag drops reserved names and
 * passes the rest to ResolveTag, which sends field definitions to DefineItem and reads other names
 * from the database through DataTagSql. FRecordId must be set before a pass, because data tags and
 * default values both read it. ITEMSCOUNT has to precede the ITEMSECTION tags, since it sizes the
 * lists they fill.
 */
#include "documents/uDocumentProducer.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "core/DMMaszynyUnit.h"
#include "core/uConst.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ReadOnlySelect.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"

namespace documents {

namespace {

// Letters of any alphabet count here, so a tag name with a Polish letter is cut out whole;
// IsPlainIdentifier then refuses it as a table name.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

// Splits the text between the tag name and ">" into name=value pairs; a value may hold
// blanks inside double quotes.
TagParams parseParams(const QString& text) {
    // The text ` pole=NAZWA id="A B"` gives the pairs (pole, NAZWA) and (id, A B). The order and
    // the number of pairs matter, because DataTagSql picks its statement by the count.
    TagParams params;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        while (i < n && isBlank(text.at(i)))
            ++i;
        // Trailing blanks end the loop here; otherwise they would add an empty parameter and
        // change the count.
        if (i >= n)
            break;
        QString token;
        bool quoted = false;
        while (i < n && (quoted || !isBlank(text.at(i)))) {
            // A quote switches the state wherever it stands in the token and is dropped. One that
            // is never closed makes the rest of the text part of this token.
            if (text.at(i) == QLatin1Char('"'))
                quoted = !quoted;
            else
                token += text.at(i);
            ++i;
        }
        // Only the first "=" separates, so "a=b=c" becomes a with the value "b=c". A token without
        // "=" is kept as a name with an empty value and still counts.
        const int equals = static_cast<int>(token.indexOf(QLatin1Char('=')));
        if (equals < 0)
            params.append({token, QString()});
        else
            params.append({token.left(equals), token.mid(equals + 1)});
    }
    return params;
}

// Blanks around the number are accepted and a value beyond 64 bits is refused. Callers therefore
// write the parsed number into SQL, not the text they checked.
bool isInteger(const QString& text) {
    bool ok = false;
    text.toLongLong(&ok);
    return ok && !text.trimmed().isEmpty();
}

// The first row's value of column (any case, the first column when empty) as text; empty
// when the statement fails or finds nothing.
QString firstValue(const QString& sql, const QString& column) {
    if (!core::DMMaszyny || sql.isEmpty())
        return QString();
    try {
        platform::db::Query query(&core::DMMaszyny->ADOConnection);
        query.setSql(sql);
        query.open();
        if (query.isEmpty())
            return QString();
        // With no column asked for, the first one is read; a named column that the result lacks
        // gives empty text and does not fall back to the first.
        int index = 0;
        if (!column.isEmpty()) {
            index = -1;
            for (int i = 0; i < query.fieldCount() && index < 0; ++i)
                if (query.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
                    index = i;
            if (index < 0)
                return QString();
        }
        return query.text(index);
    } catch (const platform::db::DbError&) {
        // A failing statement, for instance one naming an unknown table, leaves its place in the
        // document empty and the remaining tags are still worked out.
        return QString();
    }
}

}  // namespace

QString ProduceDocument(const QString& text, const TagResolver& resolve) {
    QString out;
    out.reserve(text.size());
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        // In "A<#X id=1>B" the "A" is copied, X is resolved with one parameter, and the scan goes
        // on at "B". What resolve answers is not scanned again, so a tag inside a stored value
        // stays plain text.
        const int start = static_cast<int>(text.indexOf(QStringLiteral("<#"), i));
        if (start < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, start - i);
        int nameEnd = start + 2;
        while (nameEnd < n && isNameChar(text.at(nameEnd)))
            ++nameEnd;
        // The first ">" after the name closes the tag, also inside double quotes, so a parameter
        // value cannot contain that character.
        const int close = static_cast<int>(text.indexOf(QLatin1Char('>'), nameEnd));
        if (nameEnd == start + 2 || close < 0) {
            // Not a tag: copied as it stands.
            out += QStringLiteral("<#");
            // Only these two characters are skipped, so a real tag right behind them is still
            // found: "<#<#X>" gives "<#" followed by the value of X.
            i = start + 2;
            continue;
        }
        const QString name = text.mid(start + 2, nameEnd - start - 2);
        out += resolve(name, parseParams(text.mid(nameEnd, close - nameEnd)));
        i = close + 1;
    }
    return out;
}

QString HtmlEscape(const QString& text) {
    return text.toHtmlEscaped();
}

bool IsReservedTag(const QString& tagName) {
    static const QStringList reserved{QStringLiteral("LINK"),   QStringLiteral("IMAGE"),
                                      QStringLiteral("TABLE"),  QStringLiteral("IMAGEMAP"),
                                      QStringLiteral("OBJECT"), QStringLiteral("EMBED")};
    return reserved.contains(tagName.toUpper());
}

bool IsPlainIdentifier(const QString& text) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(text).hasMatch();
}

QString DataTagSql(const TagParams& params, const QString& tagName, const QString& recordId) {
    if (!IsPlainIdentifier(tagName) || !isInteger(recordId))
        return QString();
    // The id is written back from the parsed number, so " 007 " reaches the statement as 7.
    const QString id = QString::number(recordId.trimmed().toLongLong());
    const auto value = [&](const char* name) {
        return TDocumentProducer::ParamValue(params, QLatin1String(name));
    };
    // For table T with pole=A and id=B and record 7 this gives "SELECT A AS POLE FROM T WHERE B =
    // 7". The alias is the column name ResolveTag asks for, so both must change together.
    if (params.size() == 2) {
        const QString pole = value("pole");
        const QString idColumn = value("id");
        if (!IsPlainIdentifier(pole) || !IsPlainIdentifier(idColumn))
            return QString();
        return QStringLiteral("SELECT ") + pole + QStringLiteral(" AS POLE FROM ") + tagName +
               QStringLiteral(" WHERE ") + idColumn + QStringLiteral(" = ") + id;
    }
    // For table T with pole=A, pole2=B, pole3=C, id=D, fkid=E and record 7 this gives "SELECT T.A
    // FROM T, B WHERE T.E = B.C AND B.D = 7". Here pole2 is a table, which is why it is checked
    // like the columns.
    if (params.size() == 5) {
        const QString pole = value("pole"), pole2 = value("pole2"), pole3 = value("pole3");
        const QString idColumn = value("id"), fkid = value("fkid");
        for (const QString& name : {pole, pole2, pole3, idColumn, fkid})
            if (!IsPlainIdentifier(name))
                return QString();
        return QStringLiteral("SELECT ") + tagName + QLatin1Char('.') + pole +
               QStringLiteral(" FROM ") + tagName + QStringLiteral(", ") + pole2 +
               QStringLiteral(" WHERE ") + tagName + QLatin1Char('.') + fkid +
               QStringLiteral(" = ") + pole2 + QLatin1Char('.') + pole3 + QStringLiteral(" AND ") +
               pole2 + QLatin1Char('.') + idColumn + QStringLiteral(" = ") + id;
    }
    return QString();
}

QString ReadTemplateText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened and an empty file look the same to the caller.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Assigning to a QString carries out the decoding, so hasError means something only after this
    // line. UTF-8 goes first because a single-byte code page hardly ever reports an error and
    // would hide the difference.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1250("windows-1250");
    return cp1250.isValid() ? QString(cp1250.decode(bytes)) : QString::fromLatin1(bytes);
}

QByteArray DocumentBytes(const QString& html) {
    // The bytes are UTF-8 whatever the template declared, so "charset=windows-1250" has to become
    // "charset=utf-8". The group keeps the spacing and an opening quote as written; a closing
    // quote lies outside the match.
    static const QRegularExpression charset(
        QStringLiteral("(charset\\s*=\\s*[\"']?)[A-Za-z0-9_:.-]+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(QStringLiteral("<head[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    if (text.contains(charset)) {
        text.replace(charset, QStringLiteral("\\1utf-8"));
    } else {
        const QRegularExpressionMatch match = head.match(text);
        const QString meta = QStringLiteral("<meta charset=\"utf-8\">");
        if (match.hasMatch())
            text.insert(match.capturedEnd(), meta);
        else
            text.prepend(meta);
    }
    return text.toUtf8();
}

QString TDocumentProducer::ParamValue(const TagParams& params, const QString& name) {
    // When a name occurs twice the first one wins. An absent parameter and an empty one give the
    // same answer; HasParam tells them apart.
    for (const auto& param : params)
        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
            return param.second;
    return QString();
}

bool TDocumentProducer::HasParam(const TagParams& params, const QString& name) {
    for (const auto& param : params)
        if (param.first == name)
            return true;
    return false;
}

QString TDocumentProducer::FirstPassTag(const QString& tagName, const TagParams& params) {
    return IsReservedTag(tagName) ? QString() : ResolveTag(params, tagName);
}

QString TDocumentProducer::ResolveTag(const TagParams& params, const QString& tagName) {
    const QString upper = tagName.toUpper();
    if (upper == QLatin1String("ITEMSECTION") || upper == QLatin1String("ITEMSCOUNT")) {
        // In a refresh pass the fields are already recorded; recording them again would move
        // FItemsDefined on. The tag still becomes empty text.
        if (!FRefreshPass)
            DefineItem(params, upper);
        return QString();
    }
    const QString sql = DataTagSql(params, tagName, FRecordId);
    if (sql.isEmpty())
        return QString();
    const QString column =
        params.size() == 2 ? QStringLiteral("POLE") : ParamValue(params, QStringLiteral("pole"));
    return HtmlEscape(firstValue(sql, column));
}

QString TDocumentProducer::DefineItem(const TagParams& params, const QString& tagName) {
    const QString upper = tagName.toUpper();
    if (upper == QLatin1String("ITEMSCOUNT")) {
        bool ok = false;
        const int count = ParamValue(params, QStringLiteral("ItemsCount")).trimmed().toInt(&ok);
        if (!ok || count < 0)
            return QString();
        // The three lists share one index and always get the length FItemCount. A count that is
        // negative or not a number leaves them as they were.
        FItemCount = count;
        FItemNames = QStringList(count, QString());
        FItemTypes = QList<int>(count, 0);
        FItemValues = QStringList(count, QString());
        return QString();
    }
    if (upper != QLatin1String("ITEMSECTION"))
        return QString();
    bool ok = false;
    const int type = ParamValue(params, QStringLiteral("ControlType")).trimmed().toInt(&ok);
    // A field beyond the declared count, or of no type, is not defined.
    if (!ok || FItemsDefined >= FItemCount)
        return QString();
    FItemNames[FItemsDefined] = ParamValue(params, QStringLiteral("ControlName"));
    FItemTypes[FItemsDefined] = type;
    FItemValues[FItemsDefined] = defaultValue(params);
    ++FItemsDefined;
    return QString();
}

QString TDocumentProducer::defaultValue(const TagParams& params) const {
    const QString value = ParamValue(params, QStringLiteral("DefaultValue"));
    // The text "0" stands for no default, and only then, or without the parameter, are the INI
    // parameters below looked at.
    if (HasParam(params, QStringLiteral("DefaultValue")) && value != QLatin1String("0")) {
        if (value == QLatin1String("ACTUAL_YEAR"))
            return QString::number(platform::clock::Today().year());
        if (value == QLatin1String("CURRENT_DATE"))
            return platform::clock::Today().toString(platform::db::shortDateFormat());
        const QString extra = ParamValue(params, QStringLiteral("DefaultValueExtra"));
        // A value starting with "SEL" is run only when DefaultValueExtra is present and not "0";
        // otherwise it is returned as plain text. The extra parameter is just a switch, its text
        // does not enter the statement.
        if (value.size() >= 4 && value.startsWith(QLatin1String("SEL")) &&
            HasParam(params, QStringLiteral("DefaultValueExtra")) && extra != QLatin1String("0")) {
            QString id = FRecordId.trimmed();
            if (id.isEmpty() || id == QLatin1String("0"))
                id = QStringLiteral("-1");
            if (!isInteger(id))
                return QString();
            // The template's statement must end with the column to compare: "SELECT N AS pole FROM
            // T WHERE ID" with record 7 becomes "SELECT N AS pole FROM T WHERE ID = 7 ". The
            // result column has to be called pole, or firstValue finds nothing.
            const QString sql = value + QStringLiteral(" = ") + QString::number(id.toLongLong()) +
                                QStringLiteral(" ");
            // Only one statement that reads and writes nothing ever runs.
            if (!core::DMMaszyny ||
                !platform::db::isReadOnlySelect(core::DMMaszyny->ADOConnection, sql))
                return QString();
            return firstValue(sql, QStringLiteral("pole"));
        }
        return value;
    }
    const QString iniDefault = ParamValue(params, QStringLiteral("IniDefaultValue"));
    const QString section = ParamValue(params, QStringLiteral("IniSection"));
    const QString key = ParamValue(params, QStringLiteral("IniValue"));
    // IniDefaultValue only turns the lookup on; the value comes from the section and key in
    // data/zelm.ini, and is empty when either is missing there.
    if (HasParam(params, QStringLiteral("IniDefaultValue")) && iniDefault != QLatin1String("0") &&
        section != QLatin1String("0") && key != QLatin1String("0")) {
        platform::files::TIniFile ini(core::ProgramPath(QStringLiteral("data/zelm.ini")));
        if (ini.SectionExists(section) && ini.ValueExists(section, key))
            return ini.ReadString(section, key, QString());
        return QString();
    }
    return QString();
}

}  // namespace documents
