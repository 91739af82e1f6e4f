#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class TADORefreshData;
class TXDateTimePicker;
class TXPanel;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace calendar {

class TCalendarView;

// Calendar event types the program itself writes (fixed ids of TYPY_ZADAN).
enum CalendarEventType : int {
    kEventFree = 1,
    kEventDamage = 2,
    kEventRepair = 3,
    kEventInspectionPlanned = 4,
    kEventInspectionDone = 5,
    kEventTraining = 6,
    kEventRequest = 7,
    kEventRental = 8,
    kEventReturn = 9,
    kEventReservation = 10,
    kEventNotification = 11,
    kEventPlannedReturn = 12,
};

// The calendar module (300): per day the number of events of each type over a month (as
// weeks) or a year, and below it the events of the current day with every older
// unapproved one; filtered by machine, employee, type and approval. Events are added,
// shown, approved and deleted here; the record behind an event opens in its own module.
class TfmKalendarz : public QWidget {
    Q_OBJECT
public:
    enum ViewKind { kMonthView = 1, kYearView = 2 };

    explicit TfmKalendarz(QWidget* owner);

    void Init();
    // Reads the counts and the events again and draws the period of the picker: the calendar
    // shows the notice of a list not read in place of its days when the counts could not be
    // read. A failure reaches the caller once both views are drawn. idToLocate: the event to
    // make current (its key), or 0 for the one current before (TxRefreshData::Requery).
    void RefreshViews(int idToLocate = 0);
    void RefreshEventList(int idToLocate = 0);
    void RefreshEventCounts();
    void ShowSchedulerPeriod();
    void SetViewMode(int mode);
    void SetCurrentDate(const QDate& date);
    // Opens the record the event was made from; above 0 when something may have changed.
    int OpenEventSource(const QString& eventId);
    // The statement of the per-day counts for the current state.
    QString EventCountsSql() const;

    QDate CurrentDate() const { return m_currentDate; }
    int ViewMode() const { return m_viewMode; }

    void grWidokClick();
    void dtpMainChange();
    void sbMasClick();
    void sbPracClick();
    void sbTpzClick();
    void sbCzyscFiltryClick();
    void sbDodZdClick();
    void sbEdZdClick();
    void sbZdazrenieClick();
    void sbUsZdClick();
    void SpeedButton6Click();
    void sbDodajZglNapPrzClick();
    void cxKalendarzClick(const QDate& day);
    void cxKalendarzSelectionChanged(const QDate& firstDay);

    QButtonGroup* grWidok = nullptr;
    TXDateTimePicker* dtpMain = nullptr;
    QLineEdit* edMas = nullptr;
    QLineEdit* edPrac = nullptr;
    QLineEdit* edTpz = nullptr;
    platform::ui::TFlatButton* sbMas = nullptr;
    platform::ui::TFlatButton* sbPrac = nullptr;
    platform::ui::TFlatButton* sbTpz = nullptr;
    QCheckBox* ckStatus = nullptr;
    platform::ui::TFlatButton* sbCzyscFiltry = nullptr;
    platform::ui::TFlatButton* sbWyslijUwagi = nullptr;
    TXPanel* pnlFiltrowanie = nullptr;
    QWidget* paFiltr = nullptr;
    TXPanel* paDet = nullptr;
    QWidget* paDetIn = nullptr;
    TCalendarView* cxKalendarz = nullptr;
    platform::ui::TFlatButton* sbDodZd = nullptr;
    platform::ui::TFlatButton* sbEdZd = nullptr;
    platform::ui::TFlatButton* sbUsZd = nullptr;
    platform::ui::TFlatButton* SpeedButton6 = nullptr;
    platform::ui::TFlatButton* sbZdazrenie = nullptr;
    platform::ui::TFlatButton* sbDodajZglNapPrz = nullptr;
    platform::grid::TXDBGrid* dbMain = nullptr;
    TxDataSet* qMain = nullptr;
    TxDataSet* qrKalendarz = nullptr;
    TADORefreshData* rdMain = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildForm();
    void paintCell(QPainter& painter, const QRect& rect, int recNo, int column, bool selected,
                   bool current);
    bool hasRows() const;
    QString currentEventId() const;

    QDate m_currentDate;
    int m_viewMode = kYearView;
    QString m_machineId = QStringLiteral("0");
    QString m_employeeId = QStringLiteral("0");
    QString m_typeId = QStringLiteral("0");
    bool m_periodGuard = true;
};

}  // namespace calendar
