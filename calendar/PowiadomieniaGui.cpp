/*
 * Small stateless helpers: fixed colours made from numeric Windows colour values, a date formatted
 * with platform::db's short format, and a strict integer parser.
 */
#include "calendar/PowiadomieniaGui.h"

#include "platform/db/SystemFormats.h"
#include "platform/ui/FormStyle.h"

namespace calendar {

QColor DialogColor() {
    return platform::ui::winColor(14005919);
}

QColor HeaderColor() {
    return platform::ui::winColor(12093025);
}

QColor BarColor() {
    return platform::ui::winColor(9988927);
}

QString DateText(const QDate& day) {
    return day.toString(platform::db::shortDateFormat());
}

QString NumberText(const QString& text) {
    bool ok = false;
    // " 007 " gives "7"; "7a", an empty text or a number beyond 64 bits fails.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : QString();
}

}  // namespace calendar
