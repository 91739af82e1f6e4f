#include "platform/db/SystemFormats.h"

#include <cmath>

namespace platform::db {

namespace {
QChar g_decimalSeparator = QLatin1Char(',');
}

QString shortDateFormat() {
    return QStringLiteral("yyyy-MM-dd");
}
QString timeFormat() {
    return QStringLiteral("HH:mm:ss");
}
QString dateTimeFormat() {
    return QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QChar decimalSeparator() {
    return g_decimalSeparator;
}
void setDecimalSeparator(QChar separator) {
    g_decimalSeparator = separator;
}

QString formatNumber(double value) {
    if (std::isnan(value) || std::isinf(value)) {
        return QString::number(value);
    }
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Plain notation while it stays readable, as FloatToStr did below 1e15.
        const double magnitude = std::fabs(value);
        if (magnitude >= 1e-5 && magnitude < 1e15) {
            text = QString::number(value, 'f', 15);
            if (text.contains(QLatin1Char('.'))) {
                while (text.endsWith(QLatin1Char('0')))
                    text.chop(1);
                if (text.endsWith(QLatin1Char('.')))
                    text.chop(1);
            }
        } else {
            text = text.toUpper();
        }
    }
    text.replace(QLatin1Char('.'), g_decimalSeparator);
    return text;
}

bool parseNumber(const QString& text, double& value, bool acceptEitherSeparator) {
    QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    if (acceptEitherSeparator) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (g_decimalSeparator != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.'))) {
            return false;
        }
        t.replace(g_decimalSeparator, QLatin1Char('.'));
    }
    if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || std::isnan(v) || std::isinf(v)) {
        return false;
    }
    value = v;
    return true;
}

}  // namespace platform::db
