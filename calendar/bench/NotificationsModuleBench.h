#pragma once

// What the benchmarks of the notifications module share: a new database with count
// notifications (events over two years around today, reminders up to two months before, a
// tenth done, half linked to one of 1,000 machines), as the program's start leaves it, and
// the module opened on it in a window of its own.
#include <QString>
#include <QWidget>
#include <memory>

#include "bench/support/BenchHome.h"
#include "calendar/PowiadomieniaFrameUnit.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseStatistics.h"
#include "core/NewDatabase.h"
#include "platform/db/Connection.h"

namespace bench {

// The descriptions of the notifications: in the order of their keys, or shuffled so that an
// order by "Opis" is not that of the keys.
enum class Descriptions { InOrder, Shuffled };

inline void FillNotifications(const QString& path, int count, Descriptions descriptions) {
    platform::db::Connection db;
    db.open(path);
    const QString description = descriptions == Descriptions::Shuffled
                                    ? QStringLiteral("((n * 7919) % 100003)")
                                    : QStringLiteral("n");
    db.executeScript(
        QStringLiteral("BEGIN;") + Series(1000) +
        QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'K' || n, 'Maszyna "
                       "' || n FROM s;") +
        Series(count) +
        QStringLiteral("INSERT INTO POWIADOMIENIA (opis_pow, data_dodania_pow, data_start_pow, "
                       "data_zdarzenia_pow, czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
                       "data_zaznaczenia_pow, id_spo_pow, id_tpo_pow) SELECT 'Powiadomienie ' "
                       "|| %1, date('now', '-400 days', '+' || (n * 7 % 730) || ' days'), "
                       "date('now', '-380 days', '+' || (n * 7 % 730) || ' days'), date('now', "
                       "'-365 days', '+' || (n * 7 % 730) || ' days'), n % 4, CASE WHEN n % 4 = "
                       "0 THEN 4 ELSE 1 + n % 3 END, CASE WHEN n % 10 < 6 THEN 1 ELSE 0 END, "
                       "date('now', '-1 day'), CASE WHEN n % 10 = 0 THEN 2 ELSE 1 END, 1 + n % "
                       "15 FROM s;")
            .arg(description) +
        Series(count / 2) +
        QStringLiteral("INSERT INTO MAS2POW (id_mas_m2p, id_pow_m2p) SELECT 1 + n % 1000, "
                       "2 * n FROM s; COMMIT;"));
    // As the program's start leaves it: the schema brought up to date, the statistics of the
    // large tables taken.
    core::UpdateSchema(db);
    core::RefreshStatistics(db);
}

// The program's data module on the database of the program folder, and the module's frame
// in a window (its first rows read when the frame is made).
class NotificationsModule {
public:
    NotificationsModule() : dm(std::make_unique<core::TDMMaszyny>()) {
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        m_panel.resize(1280, 680);
        m_panel.show();
    }
    ~NotificationsModule() {
        delete frame;
        dm.reset();
        core::DMMaszyny = nullptr;
    }
    NotificationsModule(const NotificationsModule&) = delete;
    NotificationsModule& operator=(const NotificationsModule&) = delete;

    calendar::TPowiadomieniaFrame* open() {
        frame = new calendar::TPowiadomieniaFrame(&m_panel);
        frame->resize(m_panel.size());
        frame->show();
        return frame;
    }

    std::unique_ptr<core::TDMMaszyny> dm;
    calendar::TPowiadomieniaFrame* frame = nullptr;

private:
    QWidget m_panel;
};

}  // namespace bench
