/*
 * Finds the ":name" parameters of a statement in a single pass that steps over quoted literals.
 */
#include "framework/StatementParameters.h"

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

QStringList StatementParameters(const QString& sql, ParameterForm form) {
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Only the mark that opened a literal closes it, so the colon in #10:15# is passed over.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(':') || i + 1 >= sql.size() ||
            !(sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')))
            continue;
        qsizetype end = i + 1;
        while (end < sql.size() && isNameChar(sql[end]))
            ++end;
        if (form == ParameterForm::AsWritten) {
            names << sql.mid(i, end - i);
        } else {
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
        }
        // The loop's ++i then lands just after the name: for ":ab," end is 3, i becomes 2, and the
        // scan resumes at the comma.
        i = end - 1;
    }
    return names;
}
