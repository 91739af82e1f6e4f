#pragma once

#include <QColor>
#include <QDate>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

class QGridLayout;

namespace calendar {

// A colour as the database keeps it (Windows order: red in the lowest byte, then green,
// then blue) and back.
QColor ColorFromWindows(int value);
int WindowsFromColor(const QColor& color);

// A read-only calendar drawn with widgets: a month as whole weeks (Monday first) or a
// whole year as twelve small months. Each day holds any number of entries, each a caption
// on a background colour, with the caption as tooltip. The wheel does nothing. A click on
// a day (or an entry on it) reports the day; a selection set by code reports its first day.
class TCalendarView : public QWidget {
    Q_OBJECT
public:
    enum class TMode { Month, Year };
    struct TEntry {
        QString Caption;
        QColor Color;
    };

    explicit TCalendarView(QWidget* parent = nullptr);

    // The visible period: the weeks of a month, or a whole year.
    void ShowMonth(int year, int month);
    void ShowYear(int year);
    TMode Mode() const { return m_mode; }
    QDate FirstVisibleDay() const { return m_first; }
    QDate LastVisibleDay() const { return m_last; }

    // Replaces every entry (shown on the days of the visible period) and drops a notice.
    void SetEntries(const QMultiMap<QDate, TEntry>& entries);
    // Shows text in place of the days (the entries of the period could not be read), until
    // the next SetEntries; the period set meanwhile is drawn then.
    void SetNotice(const QString& text);
    const QString& Notice() const { return m_notice; }
    // The entry widgets of a day, in the order given.
    QVector<QWidget*> EntryWidgets(const QDate& day) const;
    // The widget of a visible day; null for a day outside the period or under a notice.
    QWidget* DayWidget(const QDate& day) const;

    // Marks the days from..to as selected and reports from.
    void SelectDays(const QDate& from, const QDate& to);
    QDate SelectionStart() const { return m_selFrom; }

signals:
    void DateClicked(const QDate& day);
    void SelectionChanged(const QDate& firstDay);

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* buildMonth(int year, int month, bool compact);
    void paintDay(QWidget* cell, const QDate& day, bool inMonth);

    TMode m_mode = TMode::Year;
    int m_year = 0;
    int m_month = 1;
    QDate m_first;
    QDate m_last;
    QDate m_selFrom;
    QDate m_selTo;
    QMultiMap<QDate, TEntry> m_entries;
    QString m_notice;
    QWidget* m_body = nullptr;
    QMap<QDate, QWidget*> m_days;
};

}  // namespace calendar
