#include "calendar/uPowiadomienia.h"

#include <algorithm>
#include <cstdlib>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/NoRowCondition.h"
#include "core/UserSession.h"
#include "core/WriteTransaction.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"
#include "platform/db/JetValue.h"
#include "platform/db/Query.h"
#include "platform/db/SliceClock.h"

namespace calendar {
namespace {

// The rows of sql as DoSelect gives them (first row's fields, then the count); "-1" when
// there is no data module or the query fails.
QStringList selectRows(const QString& sql) {
    if (!core::DMMaszyny)
        return {QStringLiteral("-1")};
    try {
        return core::DMMaszyny->DoSelect(sql);
    } catch (const platform::db::DbError&) {
        return {QStringLiteral("-1")};
    }
}

QStringList selectType(const QString& name) {
    return selectRows(QStringLiteral(" SELECT id_tpo FROM typpowiadomienia WHERE nazwa_tpo LIKE ") +
                      core::LikeLiteral(name) + QStringLiteral(" "));
}

// The id of exactly one row, else empty.
QString singleId(const QStringList& rows) {
    return rows.size() == 2 && rows.last() == QLatin1String("1") ? rows.first() : QString();
}

// A stored date: the ISO form the database keeps read directly, any other form as the data
// layer reads dates. Invalid when it is none.
QDate readDate(const QString& text) {
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        bool yearOk = false, monthOk = false, dayOk = false;
        const QDate date(QStringView(text).left(4).toInt(&yearOk),
                         QStringView(text).mid(5, 2).toInt(&monthOk),
                         QStringView(text).mid(8, 2).toInt(&dayOk));
        if (yearOk && monthOk && dayOk && date.isValid())
            return date;
    }
    const auto parsed = platform::db::parseJetDateTime(text.trimmed());
    return parsed ? parsed->date() : QDate();
}

// Upper case of ASCII letters only; other letters stay as they are.
QString upperAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

}  // namespace

QString GetNotificationTypeId(const QString& name) {
    const QStringList found = selectType(name);
    const QString count = found.isEmpty() ? QString() : found.last();
    if (count == QLatin1String("1"))
        return found.first();
    if (count != QLatin1String("0"))
        return QString();
    const QString upper = name.toUpper();
    if (core::RunSql(QStringLiteral(" INSERT INTO typpowiadomienia (nazwa_tpo) VALUES ( UCASE(") +
                     core::TextLiteral(upper) + QStringLiteral(") ) ")) != 1)
        return QString();
    return singleId(selectType(upper));
}

QString UserNotificationsCondition(const QString& site) {
    const core::UserRestriction restriction =
        core::ReadUserRestriction(core::RestrictedTo::Machines, site);
    if (!restriction.Applies)
        return QString();
    if (restriction.Employee.isEmpty())
        return core::NoRowCondition;
    const QString& e = restriction.Employee;
    return QStringLiteral(" (id_pow in ( select id_pow_p2p from pra2pow where id_pra_p2p = ") + e +
           QStringLiteral(")") +
           QStringLiteral(
               " OR id_pow in ( SELECT MAS2POW.id_pow_m2p FROM MAS2POW INNER JOIN "
               "PRA2MAS ON MAS2POW.id_mas_m2p = PRA2MAS.id_mas_p2m where "
               "pra2mas.id_pra_p2m = ") +
           e + QStringLiteral("))");
}

QString DueNotificationsSql(const QDate& today) {
    return DueNotificationsSelect(today).statement();
}

namespace {

// The candidates statement without the user's restriction.
platform::db::PagedSelect dueCandidatesSelect(const QDate& today) {
    const QString day = core::DateLiteral(today);
    platform::db::PagedSelect select;
    select.select = QStringLiteral(
        " SELECT pow.data_zdarzenia_pow AS DATA_ZDARZENIA, pow.data_start_pow AS PIERWSZE, "
        "tpo.nazwa_tpo AS TYP, pow.opis_pow AS OPIS, pow.czestotliwosc_pow AS CZESTOTLIWOSC, "
        "cpo.nazwa_cpo AS OKRES, pow.zawsze_pow AS ZAWSZE, pow.id_pow AS ID "
        " FROM powiadomienia pow, typpowiadomienia tpo, czestotliwoscpowiadomienia cpo, "
        "statuspowiadomienia spo ");
    select.keys << platform::db::PagedSelect::Key{QStringLiteral("ID"), true};
    QString sql = QStringLiteral(
        " cpo.id_cpo = pow.id_cpo_pow AND tpo.id_tpo = pow.id_tpo_pow "
        " AND spo.id_spo = pow.id_spo_pow ");
    // Cheap tests before the date conversions, and the event date converted only where it
    // counts.
    sql += QStringLiteral(" AND spo.nazwa_spo LIKE 'NOWE' ");
    sql +=
        QStringLiteral(" AND ( ( pow.zawsze_pow = 0 AND CDATE(pow.data_zdarzenia_pow) >= CDATE(") +
        day + QStringLiteral(") ) OR ( pow.zawsze_pow = 1 ) ) ");
    sql += QStringLiteral(" AND CDATE(pow.data_zaznaczenia_pow) <> CDATE(") + day +
           QStringLiteral(") ");
    // Only what can be due (IsNotificationDueToday tests each row as ever): one that does not
    // end is due on its event or first reminder day; one that repeats from a first reminder
    // not after today, by the day numbers of its unit (a wider set where the unit's name is
    // written otherwise, which the test narrows).
    const QString first = QStringLiteral("pow.data_start_pow");
    const QString every = QStringLiteral("pow.czestotliwosc_pow");
    const QString dayGap = QStringLiteral("ABS(DAY(") + first + QStringLiteral(") - ") +
                           QString::number(today.day()) + QLatin1Char(')');
    // The count as a divisor no larger than the gap it divides can reach (a day gap is at most
    // 30, a month gap 11): the same answers, and a stored count past 32 bits overflows nothing.
    const auto divisor = [&every](int beyond) {
        return QStringLiteral("IIF(ABS(") + every + QStringLiteral(") > ") +
               QString::number(beyond) + QStringLiteral(", ") + QString::number(beyond + 1) +
               QStringLiteral(", ") + every + QLatin1Char(')');
    };
    sql += QStringLiteral(
               " AND ( ( pow.zawsze_pow = 0 AND ( DATEVALUE(pow.data_zdarzenia_pow) = "
               "CDATE(") +
           day + QStringLiteral(") OR DATEVALUE(") + first + QStringLiteral(") = CDATE(") + day +
           QStringLiteral(") ) ) OR ( ") + every + QStringLiteral(" <> 0 AND DATEVALUE(") + first +
           QStringLiteral(") <= CDATE(") + day +
           QStringLiteral(
               ") AND ( ( UCASE(cpo.nazwa_cpo) = "
               "'DNI' AND ") +
           dayGap + QStringLiteral(" Mod ") + divisor(30) +
           QStringLiteral(" = 0 ) OR ( UCASE(cpo.nazwa_cpo) = 'TYGODNIE' AND ") + dayGap +
           QStringLiteral(" Mod CLNG(7 * ") + divisor(4) +
           QStringLiteral(
               ") = 0 ) OR ( UCASE(cpo.nazwa_cpo) NOT IN ('DNI', 'TYGODNIE') AND "
               "DAY(") +
           first + QStringLiteral(") = ") + QString::number(today.day()) +
           QStringLiteral(" AND ABS(MONTH(") + first + QStringLiteral(") - ") +
           QString::number(today.month()) + QStringLiteral(") Mod ") + divisor(11) +
           QStringLiteral(" = 0 ) ) ) ) ");
    select.where = sql;
    return select;
}

}  // namespace

platform::db::PagedSelect DueNotificationsSelect(const QDate& today) {
    platform::db::PagedSelect select = dueCandidatesSelect(today);
    const QString condition = UserNotificationsCondition(QStringLiteral("Powiadomienia na dziś"));
    if (!condition.isEmpty())
        select.where += QStringLiteral(" AND ") + condition;
    return select;
}

bool IsNotificationDueToday(const core::TStringMap& row, const QDate& today) {
    const QDate event = readDate(core::PeekMapValue(&row, QStringLiteral("DATA_ZDARZENIA")));
    const QDate first = readDate(core::PeekMapValue(&row, QStringLiteral("PIERWSZE")));
    const QString neverEnds = core::PeekMapValue(&row, QStringLiteral("ZAWSZE")).trimmed();
    if (neverEnds != QLatin1String("1") && (event == today || first == today))
        return true;

    bool ok = false;
    const qint64 count =
        core::PeekMapValue(&row, QStringLiteral("CZESTOTLIWOSC")).trimmed().toLongLong(&ok);
    // A first reminder that is no date starts no repetition.
    if (!ok || count == 0 || !first.isValid() || first > today)
        return false;
    // Past any gap below, a count repeats on the first reminder's day number alone: held there,
    // a stored count past 32 bits neither overflows nor stops its reminder.
    const qint64 every = count > 1000 || count < -1000 ? 1000 : std::llabs(count);
    const QString unit = upperAscii(core::PeekMapValue(&row, QStringLiteral("OKRES")));
    // Day numbers within their months, not the days between the dates.
    const qint64 dayGap = std::abs(first.day() - today.day());
    if (unit == QLatin1String("DNI"))
        return dayGap % every == 0;
    if (unit == QLatin1String("TYGODNIE"))
        return dayGap % (7 * every) == 0;
    if (unit == QStringLiteral("MIESIĄCE"))
        return dayGap == 0 && std::abs(first.month() - today.month()) % every == 0;
    return false;
}

QList<core::TStringMap> DueNotifications(const QDate& today) {
    DueNotificationsReader reader(today);
    return reader.Read(-1);
}

namespace {

// How long the statement of one range of IDs should take.
constexpr qint64 kRangeMs = 20;
// The IDs a restricted user may see that one range's statement reads at most.
constexpr size_t kAllowedPerRange = 512;
// The parameter listing them (a JSON array).
const QString kAllowedParam = QStringLiteral(":ZELM_DUE_IDS");

qint64 highestNotificationId(platform::db::Connection& connection) {
    return connection.select(QStringLiteral("SELECT MAX(id_pow) FROM powiadomienia"))
        .rows.front()
        .front()
        .toLongLong();
}

}  // namespace

DueNotificationsReader::DueNotificationsReader(const QDate& today)
    : m_today(today),
      m_connection(core::DMMaszyny ? core::DMMaszyny->SharedConnection() : nullptr) {
    if (!m_connection)
        return;
    m_select = dueCandidatesSelect(today);
    // The restriction asked once; a restricted user's notifications read once, by one
    // statement, and every range then reads only those among its IDs.
    m_restriction = UserNotificationsCondition(QStringLiteral("Powiadomienia na dziś"));
    m_lastId = highestNotificationId(*m_connection);
    if (!m_restriction.isEmpty())
        readAllowed();
    openNextRange();
    if (!AtEnd())
        m_goingOn.emplace();
}

void DueNotificationsReader::readAllowed() {
    const platform::db::ResultSet ids =
        m_connection->select(QStringLiteral("SELECT id_pow FROM powiadomienia WHERE (") +
                             m_restriction + QStringLiteral(") AND id_pow > ") +
                             QString::number(m_allowedTo) + QStringLiteral(" AND id_pow <= ") +
                             QString::number(m_lastId) + QStringLiteral(" ORDER BY id_pow"));
    m_allowedTo = m_lastId;
    m_allowed.clear();
    m_allowedNext = 0;
    for (const platform::db::Row& row : ids.rows)
        m_allowed.push_back(row.at(0).toLongLong());
}

void DueNotificationsReader::openNextRange() {
    platform::db::PagedSelect select = m_select;
    platform::db::Params params;
    const qint64 from = m_readTo;
    if (m_restriction.isEmpty()) {
        m_readTo = from + m_span;
    } else {
        // The next of the user's IDs; none left: an empty range up to the last ID known.
        const size_t end = std::min(m_allowed.size(), m_allowedNext + kAllowedPerRange);
        QString list;
        for (size_t i = m_allowedNext; i < end; ++i)
            list +=
                (list.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(m_allowed[i]);
        m_allowedNext = end;
        m_readTo = end < m_allowed.size() ? m_allowed[end - 1] : m_allowedTo;
        params.insert(kAllowedParam, QLatin1Char('[') + list + QLatin1Char(']'));
        select.where += QStringLiteral(" AND pow.id_pow IN (SELECT value FROM json_each(") +
                        kAllowedParam + QStringLiteral("))");
    }
    select.where = QLatin1Char('(') + select.where + QStringLiteral(") AND pow.id_pow > ") +
                   QString::number(from) + QStringLiteral(" AND pow.id_pow <= ") +
                   QString::number(m_readTo);
    m_cursor = m_connection->openPagedCursor(select, params);
    m_next = 0;
    m_restarts = 0;
    m_rangeMs = 0;
}

bool DueNotificationsReader::AtEnd() const {
    return !m_cursor || (m_cursor->atEnd() && m_next >= rowCount() && m_readTo >= m_lastId);
}

QList<core::TStringMap> DueNotificationsReader::Read(int maxMs, bool firstOnly) {
    QList<core::TStringMap> due = readSlice(maxMs, firstOnly);
    if (AtEnd())
        m_goingOn.reset();
    return due;
}

QList<core::TStringMap> DueNotificationsReader::readSlice(int maxMs, bool firstOnly) {
    QList<core::TStringMap> due;
    if (!m_cursor)
        return due;
    platform::db::SliceTimer timer;
    timer.start();
    // The due test reads five columns; the whole row is taken for the due ones only.
    const QStringList tested = {QStringLiteral("DATA_ZDARZENIA"), QStringLiteral("PIERWSZE"),
                                QStringLiteral("CZESTOTLIWOSC"), QStringLiteral("OKRES"),
                                QStringLiteral("ZAWSZE")};
    core::TStringMap row;
    for (;;) {
        const platform::db::ResultSet& result = *m_cursor->result();
        // A range read again from its first row (a write of this workstation stopped its
        // statement): the rows up to the last one tested were tested.
        if (m_cursor->restarts() != m_restarts) {
            m_restarts = m_cursor->restarts();
            m_next = 0;
        }
        const int idColumn = static_cast<int>(result.names.indexOf(QStringLiteral("ID")));
        QList<int> columns;
        for (const QString& name : tested)
            columns << static_cast<int>(result.names.indexOf(name));
        const auto text = [&result](size_t r, int c) {
            return c < 0 ? QString()
                         : platform::db::textForm(result.rows[r][static_cast<size_t>(c)],
                                                  result.kinds[static_cast<size_t>(c)]);
        };
        for (; m_next < result.rows.size(); ++m_next) {
            if (idColumn >= 0) {
                const qint64 id = result.rows[m_next][static_cast<size_t>(idColumn)].toLongLong();
                if (id <= m_testedTo)
                    continue;
                m_testedTo = id;
            }
            for (int i = 0; i < tested.size(); ++i)
                row[tested[i]] = text(m_next, columns[i]);
            if (!IsNotificationDueToday(row, m_today))
                continue;
            core::TStringMap full;
            for (int c = 0; c < result.names.size(); ++c)
                full[result.names[c].toUpper()] = text(m_next, c);
            due << full;
            if (firstOnly) {
                ++m_next;
                return due;
            }
        }
        const qint64 left = maxMs < 0 ? -1 : maxMs - timer.elapsed();
        if (m_cursor->atEnd()) {
            // The next range (a notification added meanwhile is read too), its IDs as many
            // as take about kRangeMs.
            if (m_readTo >= m_lastId) {
                m_lastId = highestNotificationId(*m_connection);
                // The user's among those added meanwhile.
                if (!m_restriction.isEmpty() && m_allowedTo < m_lastId)
                    readAllowed();
            }
            if (m_readTo >= m_lastId)
                return due;
            m_span = std::clamp<qint64>(m_span * kRangeMs / std::max<qint64>(1, m_rangeMs),
                                        m_span / 4, m_span * 4);
            m_span = std::clamp<qint64>(m_span, 1024, 1 << 24);
            openNextRange();
        }
        if (maxMs >= 0 && left <= 0)
            return due;
        // Rows of the candidates' pages, the rest of the slice's time at most.
        platform::db::SliceTimer fetching;
        fetching.start();
        m_cursor->fetch(-1, maxMs < 0 ? -1 : static_cast<int>(std::max<qint64>(1, left)));
        m_rangeMs += fetching.elapsed();
    }
}

int DeleteNotification(const QString& id) {
    bool number = false;
    const qlonglong key = id.trimmed().toLongLong(&number);
    if (!core::DMMaszyny)
        return -1;
    core::WriteTransaction transaction(
        QStringLiteral("Powiadomienie nie zostało poprawnie usunięte"));
    if (!transaction.isOpen())
        return -1;
    try {
        const QString k = QString::number(key);
        const bool ok =
            number &&
            core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM mas2pow WHERE id_pow_m2p = ") +
                                      k + QStringLiteral(" ")) &&
            core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM pra2pow WHERE id_pow_p2p = ") +
                                      k + QStringLiteral(" ")) &&
            core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM powiadomienia WHERE id_pow = ") +
                                      k + QStringLiteral(" ")) &&
            core::AddHistory(core::HA_DELETED, core::HM_NOTIFICATION, k, k) > 0;
        if (ok)
            return transaction.commit() ? 1 : -1;
    } catch (const std::exception&) {
    }
    // With the database's cause when the database refused the delete.
    transaction.fail();
    return -1;
}

}  // namespace calendar
