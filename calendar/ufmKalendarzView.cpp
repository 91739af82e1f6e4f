/*
 * Draws a read-only calendar from plain widgets: one frame per day, one label per entry. ShowMonth
 * and ShowYear set the period, SetEntries and SetNotice set what fills it, and all four end in
 * rebuild, which deletes the old body and fills the day map again. SelectDays only repaints the
 * existing frames through that map. Clicks on days and entries come back through the event filter,
 * which reads the day from a property on the widget. A day or entry widget handed out is therefore
 * gone after the next rebuild.
 */
#include "calendar/ufmKalendarzView.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/clock/ProgramClock.h"
#include "platform/ui/FormStyle.h"

namespace calendar {

namespace {

// Set on day frames and entry labels alike, so one event filter can tell the day from either.
const char* const kDayProperty = "zelmDay";

const QColor kSelected(0xDF, 0xE9, 0xF5);
const QColor kOtherMonth(0xF0, 0xF0, 0xF0);

// The standalone form is the nominative a title needs ("maj 2024"); the other Qt form is the one
// used inside a date.
QString monthName(int month) {
    return QLocale(QLocale::Polish).standaloneMonthName(month, QLocale::LongFormat);
}

}  // namespace

// The mask drops the top byte, so a negative number still gives a colour: -1 becomes 0xFFFFFF,
// white.
QColor ColorFromWindows(int value) {
    return platform::ui::winColor(static_cast<quint32>(value) & 0xFFFFFFu);
}

// Red 0x30, green 0x60, blue 0xC0 gives 0xC06030. Alpha is not kept.
int WindowsFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// The layout must exist before ShowYear, because rebuild adds the body to it. Starting with the
// current year gives the view a valid period before any entries arrive.
TCalendarView::TCalendarView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cxKalendarz"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    ShowYear(platform::clock::Today().year());
}

void TCalendarView::ShowMonth(int year, int month) {
    m_mode = TMode::Month;
    m_year = year;
    m_month = month;
    const QDate first(year, month, 1);
    // Widens the month to whole weeks. May 2024 starts on a Wednesday (3), so the first day moves
    // back two days to 29 April; it ends on a Friday (5), so the last moves on two days to 2 June.
    // Both must be set before rebuild, which checks the selection against them.
    m_first = first.addDays(1 - first.dayOfWeek());
    const QDate last(year, month, first.daysInMonth());
    m_last = last.addDays(7 - last.dayOfWeek());
    rebuild();
}

void TCalendarView::ShowYear(int year) {
    m_mode = TMode::Year;
    m_year = year;
    // The year shows no selection.
    m_selFrom = m_selTo = QDate();
    m_first = QDate(year, 1, 1);
    m_last = QDate(year, 12, 31);
    rebuild();
}

// Entries outside the period are kept and appear when a later Show call brings their days into
// view.
void TCalendarView::SetEntries(const QMultiMap<QDate, TEntry>& entries) {
    m_entries = entries;
    m_notice.clear();
    rebuild();
}

// An empty text is no notice: rebuild then draws the days, without entries.
void TCalendarView::SetNotice(const QString& text) {
    m_entries.clear();
    m_notice = text;
    rebuild();
}

QVector<QWidget*> TCalendarView::EntryWidgets(const QDate& day) const {
    QVector<QWidget*> found;
    if (QWidget* cell = DayWidget(day)) {
        for (QWidget* child :
             cell->findChildren<QWidget*>(QStringLiteral("entry"), Qt::FindDirectChildrenOnly))
            found << child;
    }
    return found;
}

QWidget* TCalendarView::DayWidget(const QDate& day) const {
    return m_days.value(day, nullptr);
}

// The signal is sent even if the days lie outside the period. It comes after the loop because a
// slot that changes the period clears the map being walked.
void TCalendarView::SelectDays(const QDate& from, const QDate& to) {
    m_selFrom = from;
    m_selTo = to;
    // Every day is repainted, not just the new range, so that the former selection loses its
    // colour.
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it)
        paintDay(it.value(), it.key(), it.value()->property("inMonth").toBool());
    emit SelectionChanged(from);
}

void TCalendarView::wheelEvent(QWheelEvent* event) {
    // The view never scrolls: the wheel is taken and ignored.
    event->accept();
}

bool TCalendarView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        // The release of any mouse button counts as a click.
        const QVariant day = watched->property(kDayProperty);
        if (day.isValid() && day.toDate().isValid()) {
            // A slot may change the period and so delete the watched widget, which is why it is
            // not touched afterwards. Returning true also keeps a click on an entry from going on
            // to the day frame behind it and being reported twice.
            emit DateClicked(day.toDate());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TCalendarView::rebuild() {
    // A selection outside the new period is dropped.
    if (m_selFrom.isValid() && (m_selTo < m_first || m_selFrom > m_last))
        m_selFrom = m_selTo = QDate();
    // The map goes first, as its pointers die with the body that owns the frames.
    m_days.clear();
    delete m_body;
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    layout()->addWidget(m_body);
    auto* grid = new QGridLayout(m_body);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(m_mode == TMode::Year ? 6 : 0);
    if (!m_notice.isEmpty()) {
        // No days without their entries: empty days would read as a period without events.
        auto* notice = new QLabel(m_notice, m_body);
        notice->setObjectName(QStringLiteral("notice"));
        notice->setAlignment(Qt::AlignCenter);
        notice->setWordWrap(true);
        grid->addWidget(notice, 0, 0);
    } else if (m_mode == TMode::Month) {
        grid->addWidget(buildMonth(m_year, m_month, false), 0, 0);
    } else {
        // Three rows of four months: July (7) lands in row 1, column 2.
        for (int month = 1; month <= 12; ++month)
            grid->addWidget(buildMonth(m_year, month, true), (month - 1) / 4, (month - 1) % 4);
    }
    // A layout shows a new child of a visible widget only later; show it at once.
    m_body->show();
}

// Builds one month under m_body and enters its days in m_days. The compact form leaves out days of
// neighbouring months; in a year they would otherwise appear in two boxes, while the map holds one
// widget per date.
QWidget* TCalendarView::buildMonth(int year, int month, bool compact) {
    auto* box = new QFrame(m_body);
    box->setObjectName(QStringLiteral("month%1").arg(month));
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(1);
    auto* title = new QLabel(monthName(month) + QLatin1Char(' ') + QString::number(year), box);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setSpacing(compact ? 0 : 1);
    outer->addLayout(grid, 1);
    const QLocale polish(QLocale::Polish);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        auto* head = new QLabel(polish.standaloneDayName(weekday, QLocale::ShortFormat), box);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, weekday - 1);
    }
    const QDate first(year, month, 1);
    const QDate start = first.addDays(1 - first.dayOfWeek());
    const QDate last(year, month, first.daysInMonth());
    const QDate end = last.addDays(7 - last.dayOfWeek());
    QFont small = box->font();
    if (compact)
        small.setPointSizeF(small.pointSizeF() * 0.75);
    int row = 1;
    for (QDate day = start; day <= end; day = day.addDays(1)) {
        const bool inMonth = day.month() == month;
        const int column = day.dayOfWeek() - 1;
        // A skipped day on a Sunday can only follow the month's end, never precede its start. Its
        // row step still matters: in May 2024 the skipped 2 June moves row to 6, so the stretch
        // loop below reaches the fifth week.
        if (compact && !inMonth) {
            if (column == 6)
                ++row;
            continue;
        }
        auto* cell = new QFrame(box);
        cell->setObjectName(QStringLiteral("day_") + day.toString(Qt::ISODate));
        cell->setFrameShape(QFrame::Box);
        cell->setProperty(kDayProperty, day);
        // Lets SelectDays repaint the frame without knowing which month it was built for.
        cell->setProperty("inMonth", inMonth);
        cell->setAutoFillBackground(true);
        cell->installEventFilter(this);
        auto* lines = new QVBoxLayout(cell);
        lines->setContentsMargins(1, 0, 1, 1);
        lines->setSpacing(0);
        auto* number = new QLabel(QString::number(day.day()), cell);
        number->setObjectName(QStringLiteral("number"));
        number->setFont(small);
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        lines->addWidget(number);
        const auto entries = m_entries.values(day);
        // QMultiMap hands back the latest first; show them in the order given.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            // In the year an entry is a bare strip of colour 3 pixels high, with its caption only
            // in the tooltip.
            auto* entry = new QLabel(compact ? QString() : it->Caption, cell);
            entry->setObjectName(QStringLiteral("entry"));
            entry->setToolTip(it->Caption);
            entry->setFont(small);
            entry->setAutoFillBackground(true);
            QPalette palette = entry->palette();
            palette.setColor(QPalette::Window, it->Color);
            // Lightness runs from 0 to 255: dark blue (0, 0, 128) has 64 and gets white text,
            // while (48, 96, 192) has 120 and gets black.
            palette.setColor(QPalette::WindowText,
                             it->Color.lightness() < 110 ? Qt::white : Qt::black);
            entry->setPalette(palette);
            if (compact)
                entry->setFixedHeight(3);
            entry->setProperty(kDayProperty, day);
            entry->installEventFilter(this);
            lines->addWidget(entry);
        }
        lines->addStretch(1);
        paintDay(cell, day, inMonth);
        m_days.insert(day, cell);
        grid->addWidget(cell, row, column);
        if (column == 6)
            ++row;
    }
    for (int r = 1; r < row; ++r)
        grid->setRowStretch(r, 1);
    for (int c = 0; c < 7; ++c)
        grid->setColumnStretch(c, 1);
    return box;
}

// The selection colour wins over white and over the grey of a neighbouring month. Today changes
// only the text colour, which the number label takes over from the frame; entries set their own. A
// range whose end lies before its start marks nothing.
void TCalendarView::paintDay(QWidget* cell, const QDate& day, bool inMonth) {
    QPalette palette = cell->palette();
    QColor background = inMonth ? QColor(Qt::white) : kOtherMonth;
    if (m_selFrom.isValid() && day >= m_selFrom && day <= m_selTo)
        background = kSelected;
    if (day == platform::clock::Today())
        palette.setColor(QPalette::WindowText, QColor(0x30, 0x60, 0xC0));
    palette.setColor(QPalette::Window, background);
    cell->setPalette(palette);
}

}  // namespace calendar
