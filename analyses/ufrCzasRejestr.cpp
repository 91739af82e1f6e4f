/*
 * Shows and edits one month of a machine's work for one employee in a grid with a row per day.
 * HoursMonth is the truth and the grid only its picture: a typed text passes from the cell editor
 * through CellEdited into m_month, and showMonth then writes the whole grid again. Every change of
 * machine, employee or month goes through Reload, which replaces m_month, so days typed but not
 * yet saved are dropped with it. m_days runs beside m_month with one entry per day and remembers
 * which days were typed; the save copies those marks and writes only these days. Editing and
 * saving both depend on m_month.Read.
 */
#include "analyses/ufrCzasRejestr.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "analyses/DialogParts.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/TStringMap.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "framework/TxDataSet.h"
#include "framework/uSlowniki.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"

namespace analyses {

namespace {

// The cell editor of the card: a refused value stays in the editor (Enter, Tab and leaving
// the cell are held back) and the card says why; an accepted one goes to the card, which
// recomputes the month and moves one row down.
class CardDelegate : public QStyledItemDelegate {
public:
    // The grid becomes the parent and deletes the delegate; the card is only pointed to and not
    // owned.
    CardDelegate(TfrCzasRejestr* card, QTableWidget* grid)
        : QStyledItemDelegate(grid), m_card(card), m_grid(grid) {}

    // Unlike the base class this writes nothing into the model. CellEdited changes the card's
    // month and showMonth puts the new texts into the items, so a refused text leaves the cell as
    // it was and the current cell where it is.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit || !m_card->CellEdited(index.row(), index.column(), edit->text()))
            return;
        // The column is kept, so one column can be typed day after day; on the last day of the
        // month there is no row below and no move.
        const int next = index.row() + 1;
        if (next < m_grid->rowCount()) {
            QTableWidget* grid = m_grid;
            const int column = index.column();
            // The move waits for the next turn of the event loop because the view has yet to close
            // this editor when setModelData runs. The values are captured by copy, as the locals
            // are gone by then.
            core::SingleShot(0, grid, [grid, next, column] { grid->setCurrentCell(next, column); });
        }
    }

protected:
    // The base class commits and closes the editor on the events named in isEnd. Answering true
    // for a refused text keeps them from it, so the editor stays open with the text as typed.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(object);
        if (edit && isEnd(event)) {
            const QModelIndex index = m_grid->currentIndex();
            if (!m_card->CellRefusal(index.row(), index.column(), edit->text()).isEmpty()) {
                // Called here for its message only: the text has just failed the same test, so
                // CellEdited cannot change the month with it.
                m_card->CellEdited(index.row(), index.column(), edit->text());
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Escape is left out on purpose of the list: it goes on to the base class, which closes the
    // editor without committing, and so remains the way out of a refused text.
    static bool isEnd(QEvent* event) {
        if (event->type() == QEvent::FocusOut)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
               key == Qt::Key_Backtab;
    }

    TfrCzasRejestr* m_card;
    QTableWidget* m_grid;
};

QString yellowName() {
    return QStringLiteral("#ffff00");
}

}  // namespace

TfrCzasRejestr::TfrCzasRejestr(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrCzasRejestr"));
    setWindowTitle(QStringLiteral("Karta roboczogodzin"));
    // No system menu: the card closes through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblHeader = AddDialogHeader(this, layout, QStringLiteral("Karta roboczogodzin"),
                                QStringLiteral("lblHeader"));

    auto* client = new QWidget(this);
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(10, 8, 10, 4);
    const auto picker = [client](QAnyStringView name) {
        auto* button = new platform::ui::TFlatButton(client);
        button->setObjectName(name.toString());
        button->setIcon(platform::ui::Icon("edit-find"));
        button->setFixedSize(24, 24);
        return button;
    };
    edMas = new QLineEdit(client);
    edMas->setObjectName(QStringLiteral("edMas"));
    // Read only, since the text merely shows the machine whose id is in m_machineId; a new one is
    // chosen with the button beside it.
    edMas->setReadOnly(true);
    sbMas = picker("sbMas");
    grid->addWidget(new QLabel(QStringLiteral("Maszyna:"), client), 0, 0);
    grid->addWidget(edMas, 0, 1);
    grid->addWidget(sbMas, 0, 2);
    edPra = new QLineEdit(client);
    edPra->setObjectName(QStringLiteral("edPra"));
    edPra->setReadOnly(true);
    sbPra = picker("sbPra");
    grid->addWidget(new QLabel(QStringLiteral("Pracownik:"), client), 1, 0);
    grid->addWidget(edPra, 1, 1);
    grid->addWidget(sbPra, 1, 2);
    dtpData = new TXDateTimePicker(client);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setDisplayFormat(QStringLiteral("yyyy-MM"));
    // Set before dateChanged is connected below, so this start value causes no read.
    dtpData->setPickerDate(platform::clock::Today());
    grid->addWidget(new QLabel(QStringLiteral("Miesiąc:"), client), 2, 0);
    grid->addWidget(dtpData, 2, 1);

    sgRob = new QTableWidget(client);
    sgRob->setObjectName(QStringLiteral("sgRob"));
    // Tab passes the grid on, as every grid of the program; the arrows go from day to day.
    sgRob->setTabKeyNavigation(false);
    // The column numbers have a fixed meaning: 0 day, 1 units, 2 sum, 3 counter. CanEditCell,
    // CellRefusal, CellEdited and showMonth test them as plain numbers, so a column cannot be
    // moved here alone.
    sgRob->setColumnCount(4);
    const QStringList titles = {QStringLiteral("Dzień"), QStringLiteral("Jednostki"),
                                QStringLiteral("Suma"), QStringLiteral("Stan Licznika")};
    const QStringList hints = {QStringLiteral("Dzień wybranego miesiąca"),
                               QStringLiteral("Liczba jednostek dla wybranego pracownika"),
                               QStringLiteral("Liczba jednostek dla wszystkich pracowników na "
                                              "wybranej maszynie"),
                               QStringLiteral("Stan licznika")};
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(titles.at(c));
        item->setToolTip(hints.at(c));
        sgRob->setHorizontalHeaderItem(c, item);
    }
    const int widths[] = {55, 80, 83, 105};
    for (int c = 0; c < 4; ++c)
        sgRob->setColumnWidth(c, widths[c]);
    sgRob->verticalHeader()->setVisible(false);
    sgRob->verticalHeader()->setDefaultSectionSize(18);
    sgRob->setSelectionMode(QAbstractItemView::SingleSelection);
    sgRob->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    sgRob->setItemDelegate(new CardDelegate(this, sgRob));
    // 18 * 20 = 360 pixels, twenty times the row height set above, with the header taking its
    // share.
    sgRob->setMinimumHeight(18 * 20);
    grid->addWidget(sgRob, 3, 0, 1, 3);
    paNieOdczytano = new QWidget(client);
    paNieOdczytano->setObjectName(QStringLiteral("paNieOdczytano"));
    auto* notRead = new QVBoxLayout(paNieOdczytano);
    notRead->addStretch(1);
    laNieOdczytano = new QLabel(TxDataSet::NotReadNotice(), paNieOdczytano);
    laNieOdczytano->setObjectName(QStringLiteral("laNieOdczytano"));
    platform::ui::SetNoticeLook(laNieOdczytano);
    laNieOdczytano->setAlignment(Qt::AlignCenter);
    laNieOdczytano->setWordWrap(true);
    notRead->addWidget(laNieOdczytano);
    sbOdczytaj = new platform::ui::TFlatButton(paNieOdczytano);
    sbOdczytaj->setObjectName(QStringLiteral("sbOdczytaj"));
    sbOdczytaj->setText(QStringLiteral("Odczytaj ponownie"));
    sbOdczytaj->setIcon(platform::ui::Icon("view-refresh"));
    notRead->addWidget(sbOdczytaj, 0, Qt::AlignHCenter);
    notRead->addStretch(1);
    paNieOdczytano->hide();
    // Placed in the same cells of the layout as sgRob: showMonth shows one of the two and hides
    // the other.
    grid->addWidget(paNieOdczytano, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    laBlad = new QLabel(client);
    laBlad->setObjectName(QStringLiteral("laBlad"));
    laBlad->setWordWrap(true);
    platform::ui::setTextColor(laBlad, Qt::red);
    grid->addWidget(laBlad, 4, 0, 1, 3);
    laStan = new QLabel(client);
    laStan->setObjectName(QStringLiteral("laStan"));
    // Not part of the layout and hidden: it only holds the text of the opening counter that
    // LoadMonth puts into it.
    laStan->setVisible(false);
    layout->addWidget(client, 1);

    AddOkCancelBar(this, layout, QStringLiteral("&Zatwierdź"),
                   platform::ui::Icon(QStyle::SP_DialogOkButton), &sbOK, &sbAnuluj);
    resize(390, 640);

    core::Connect(sbMas, &QAbstractButton::clicked, this, &TfrCzasRejestr::sbWybierzMasClick);
    core::Connect(sbPra, &QAbstractButton::clicked, this, &TfrCzasRejestr::sbWybierzPracClick);
    core::Connect(dtpData, &TXDateTimePicker::dateChanged, this, [this] {
        // A date that changes while the card is not the active window starts no read.
        if (isActiveWindow())
            dtpDataChange();
    });
    core::Connect(sbOdczytaj, &QAbstractButton::clicked, this, &TfrCzasRejestr::Reload);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrCzasRejestr::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrCzasRejestr::sbAnulujClick);
}

bool TfrCzasRejestr::OpenFor(const QString& machineId, const QDate& date) {
    m_machineId = machineId;
    m_employeeId = QStringLiteral("1");
    {
        // Without the blocker the new date could start a Reload of its own, before the opening
        // read below and outside it.
        const QSignalBlocker block(dtpData);
        dtpData->setPickerDate(date);
    }
    // Has to be set before LoadMonth: showMonth asks CanEditCell for the flags of each cell, and
    // the days would otherwise stay closed to typing until the next refill.
    m_editable = true;
    return core::ReadWhole([&] {
        edPra->setText(core::SelectField(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"),
                                         m_employeeId,
                                         QStringLiteral(" IMIE_PRA & ' ' & NAZWISKO_PRA ")));
        edMas->setText(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                         m_machineId, QStringLiteral("KOD_MAS")));
        LoadMonth(m_machineId, m_employeeId, date);
    });
}

void TfrCzasRejestr::LoadMonth(const QString& machineId, const QString& employeeId,
                               const QDate& date) {
    // Until the read ends the month is not read: nothing of the month shown before stays.
    m_month = HoursMonth();
    // Filled in before the read, so that a month that could not be read still carries its machine,
    // employee and first day.
    m_month.MachineId = machineId;
    m_month.EmployeeId = employeeId;
    m_month.First = QDate(date.year(), date.month(), 1);
    laStan->clear();
    laBlad->clear();
    // Puts the notice in place of the days first; if the read below throws, this is what stays on
    // the screen.
    showMonth();
    // A throw here leaves m_month as the blank one set up above. m_days then still has the entries
    // of the former month, which is why CanEditCell and sbOKClick test Read before anything uses
    // them.
    m_month = LoadHoursMonth(machineId, employeeId, date);
    // Made anew for each month, so no mark of a typed day passes from one month to the next. Entry
    // 0 belongs to day 1.
    m_days.assign(static_cast<size_t>(m_month.days()), StoredValue());
    for (int d = 0; d < m_month.days(); ++d)
        m_days[d].hold(m_month.Units.at(d), m_month.Units.at(d));
    laStan->setText(HoursText(m_month.Opening));
    showMonth();
}

bool TfrCzasRejestr::Reload() {
    // One action: the first failed read ends it, its cause told once.
    return core::ReadWhole([&] { LoadMonth(m_machineId, m_employeeId, dtpData->pickerDate()); });
}

void TfrCzasRejestr::showMonth() {
    // The texts written here are the card's own and not edits, so the grid's signals about changed
    // cells are held back meanwhile.
    const QSignalBlocker block(sgRob);
    sgRob->setVisible(m_month.Read);
    paNieOdczytano->setVisible(!m_month.Read);
    if (!m_month.Read) {
        // The rows are removed and not just hidden, so leftAsShown finds no item with a text from
        // an earlier month.
        sgRob->setRowCount(0);
        return;
    }
    sgRob->setRowCount(m_month.days());
    const QDate today = platform::clock::Today();
    // Year and month are both compared: the day number alone would mark a row in every month.
    const bool currentMonth =
        m_month.First.year() == today.year() && m_month.First.month() == today.month();
    // d is the day number, while rows, columns of texts and Units count from 0: day 1 is row 0 and
    // Units.at(0). DaySumText and DayCounterText take the day number itself.
    for (int d = 1; d <= m_month.days(); ++d) {
        const QString texts[] = {QString::number(d), m_month.Units.at(d - 1),
                                 DaySumText(m_month, d), DayCounterText(m_month, d)};
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = sgRob->item(d - 1, c);
            // Items are reused, as this runs after each accepted edit; only rows that are new to
            // the grid have none yet.
            if (!item) {
                item = new QTableWidgetItem;
                sgRob->setItem(d - 1, c, item);
            }
            item->setText(texts[c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // A new table item is editable by default, so the flags are built from nothing and
            // editing is added only for the cells CanEditCell allows.
            if (CanEditCell(d - 1, c))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c != 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // "Suma" is drawn as a fixed cell; today's row yellow in the current month.
            if (currentMonth && d == today.day())
                item->setBackground(QColor(yellowName()));
            else if (c == 2 || c == 0)
                item->setBackground(palette().color(QPalette::Button));
            else
                item->setBackground(QBrush());
        }
    }
}

// Compares characters and not numbers, leaving out blanks at the ends: " 8 " typed over "8" is no
// edit, "8,0" over "8" is one. A cell without an item answers false, so its text goes on to the
// checks.
bool TfrCzasRejestr::leftAsShown(int row, int column, const QString& text) const {
    const QTableWidgetItem* item = sgRob->item(row, column);
    return item && item->text().trimmed() == text.trimmed();
}

// The range test also turns away row -1, which an invalid index gives. In a month of 30 days rows
// 0 to 29 pass, so CellEdited can use the row for m_month and m_days.
bool TfrCzasRejestr::CanEditCell(int row, int column) const {
    return m_editable && m_month.Read && row >= 0 && row < m_month.days() &&
           (column == 1 || column == 3);
}

// Changes nothing, so the event filter can ask while the clerk is still in the editor. The checks
// of the two columns get the day number, hence row + 1.
QString TfrCzasRejestr::CellRefusal(int row, int column, const QString& text) const {
    // A cell left with the text it shows is no edit: an empty day's counter passes too.
    if (leftAsShown(row, column, text))
        return QString();
    if (column == 1)
        return CheckUnitsText(m_month, row + 1, text);
    if (column == 3)
        return CheckCounterText(m_month, row + 1, text);
    return QString();
}

// The one way by which typed text enters m_month, used by the delegate and by sbOKClick for an
// editor still open. The order counts: the text is compared with the grid before showMonth
// overwrites it, and the day is marked only after the text has passed.
bool TfrCzasRejestr::CellEdited(int row, int column, const QString& text) {
    if (!CanEditCell(row, column))
        return false;
    const QString why = CellRefusal(row, column, text);
    if (!why.isEmpty()) {
        // Row 4 gives "Dzień 5: " and then the reason. The reason is added after arg(), so a
        // percent sign in it would not be taken for a placeholder.
        laBlad->setText(QStringLiteral("Dzień %1: ").arg(row + 1) + why);
        return false;
    }
    // Cleared for an unchanged text too, so the reason for an earlier refusal goes away once the
    // clerk puts the old text back.
    laBlad->clear();
    // A cell left with the text it showed changes nothing: the day keeps its rows as stored.
    if (leftAsShown(row, column, text))
        return true;
    // One mark covers the whole day, whether units or a counter were typed; sbOKClick passes it on
    // to the save.
    if (row < static_cast<int>(m_days.size()))
        m_days[row].markChanged();
    // CanEditCell lets only columns 1 and 3 through, so the other branch is the counter.
    if (column == 1)
        SetDayUnits(m_month, row + 1, text.trimmed());
    else
        ApplyCounterReading(m_month, row + 1, text);
    // All rows are written again, not just the edited cell, since the sum and counter texts are
    // worked out from the month as a whole.
    showMonth();
    return true;
}

void TfrCzasRejestr::sbWybierzMasClick() {
    core::TStringMap map;
    // Below 1 the method ends before any member is touched, so the machine and the days typed for
    // it stay.
    if (PickMachine(&map, this) < 1)
        return;
    m_machineId = core::PeekMapValue(&map, QStringLiteral("ID_MAS"));
    edMas->setText(core::PeekMapValue(&map, QStringLiteral("KOD_MAS")));
    Reload();
}

void TfrCzasRejestr::sbWybierzPracClick() {
    core::TStringMap map;
    if (PickEmployee(&map, this) < 1)
        return;
    // The id must be set before Reload, which takes machine and employee from the members and only
    // the month from the picker.
    m_employeeId = core::PeekMapValue(&map, QStringLiteral("ID_PRA"));
    edPra->setText(core::PeekMapValue(&map, QStringLiteral("NAZWISKO_PRA")) + QLatin1Char(' ') +
                   core::PeekMapValue(&map, QStringLiteral("IMIE_PRA")));
    Reload();
}

void TfrCzasRejestr::dtpDataChange() {
    Reload();
}

// Works in a fixed order: take over the open editor, copy the marks, save, look for due
// activities, notify, close. Each return on the way leaves the card open.
void TfrCzasRejestr::sbOKClick() {
    if (!m_editable)
        return;
    // A month not read would be saved as empty days: its stored rows deleted.
    if (!m_month.Read) {
        laBlad->setText(
            QStringLiteral("Miesiąc nie został odczytany z bazy danych, nic nie "
                           "zapisano. Odczytaj go ponownie."));
        return;
    }
    // An open cell editor hands its text over first; a refused one keeps the card open.
    if (QWidget* editor = sgRob->indexWidget(sgRob->currentIndex())) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            const QModelIndex index = sgRob->currentIndex();
            // CellEdited is called directly, so a refusal leaves the editor standing with its
            // text. An accepted text marks its day here, which has to happen before the marks are
            // copied below.
            if (!CellEdited(index.row(), index.column(), edit->text()))
                return;
        }
    }
    // Declared outside the block because it is needed after the wait window is gone.
    QStringList due;
    {
        // The window lives as long as this block: it disappears on the early return after a failed
        // save and before the notifications are made.
        const auto wait = std::make_unique<core::TWaitForm>(this);
        wait->show();
        // Only the days the clerk changed are written.
        for (int d = 0; d < m_month.days() && d < static_cast<int>(m_days.size()); ++d)
            m_month.Changed[d] = m_days[d].changed();
        // A failed save keeps the card open with the month as typed.
        if (!SaveHoursMonth(m_month))
            return;
        // The month is saved; due activities not read (told once) make no notification now:
        // the next save reads them again.
        core::ReadWhole([&] { due = GetDueActivities(m_month.MachineId); });
    }
    // If the read above failed, the assignment did not take place and the list is still empty.
    CreateDueNotifications(due);
    done(QDialog::Accepted);
}

void TfrCzasRejestr::sbAnulujClick() {
    done(QDialog::Rejected);
}

}  // namespace analyses
