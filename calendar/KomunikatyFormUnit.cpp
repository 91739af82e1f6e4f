/*
 * Shows stored messages and due notifications in two lists and writes the user's ticks back to the
 * database. LoadEntries fills both lists, and what does not fit in the first time slice is read
 * later by m_readTimer, which restarts itself while m_reader exists. A ticked message is deleted
 * at once through lvDatyChange, whereas ticked notifications are written when the window is closed
 * with its button. Shared state ties this together: m_loading mutes lvDatyChange, and m_ids holds
 * the notification keys in the row order of lvPowiadomienia.
 */
#include "calendar/KomunikatyFormUnit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "calendar/PokazPowiadomienieFormUnit.h"
#include "calendar/PowiadomieniaGui.h"
#include "calendar/uPowiadomienia.h"
#include "calendar/ufrPrintLV.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SliceClock.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace calendar {

// Null until the application creates the window. The hooks set by RegisterCalendar test it before
// use.
TKomunikatyForm* KomunikatyForm = nullptr;

namespace {

// Holds a message's id_kom on column 0 of its row in lvDaty. Notification rows do not use it, as
// their keys are in m_ids.
constexpr int kIdRole = Qt::UserRole;

QTreeWidget* newList(const QString& hint, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Typ"), QStringLiteral("Opis")});
    list->setColumnWidth(0, 110);  // the date beside its tick box
    list->setColumnWidth(1, 220);
    list->setColumnWidth(2, 300);
    list->setToolTip(hint);
    return list;
}

// The item belongs to no list yet, so setting its tick state emits no itemChanged. Setting the
// state is also what makes the tick box appear.
QTreeWidgetItem* newItem(const QStringList& texts) {
    auto* item = new QTreeWidgetItem(texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

QTreeWidgetItem* addItem(QTreeWidget* list, const QStringList& texts) {
    QTreeWidgetItem* item = newItem(texts);
    list->addTopLevelItem(item);
    return item;
}

// How long the due notifications are read before the window goes on (its events, painting
// what was found).
constexpr int kReadSliceMs = 25;

}  // namespace

TKomunikatyForm::TKomunikatyForm(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TKomunikatyForm"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Komunikaty i Powiadomienia"));
    setFocusPolicy(Qt::StrongFocus);
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    QFont bold = font();
    bold.setBold(true);
    laKomunikaty = new QLabel(QStringLiteral("Komunikaty"), this);
    laKomunikaty->setFont(bold);
    layout->addWidget(laKomunikaty);
    lvDaty = newList(QStringLiteral("Zaznaczony Komunikat nie pokaże się ponownie"), this);
    lvDaty->setObjectName(QStringLiteral("lvDaty"));
    // Sorting may move these rows because each one carries its own key. lvPowiadomienia has to
    // stay unsorted, since its rows are matched to m_ids by position.
    lvDaty->setSortingEnabled(true);
    lvDaty->sortByColumn(0, Qt::AscendingOrder);
    lvDaty->setFixedHeight(140);
    layout->addWidget(lvDaty);
    laPowiadomienia = new QLabel(QStringLiteral("Powiadomienia"), this);
    laPowiadomienia->setFont(bold);
    layout->addWidget(laPowiadomienia);
    lvPowiadomienia = newList(
        QStringLiteral("Zaznaczone Powiadomienie nie pokaże się już dzisiaj na liście"), this);
    lvPowiadomienia->setObjectName(QStringLiteral("lvPowiadomienia"));
    layout->addWidget(lvPowiadomienia, 1);

    paDol = new QWidget(this);
    paDol->setObjectName(QStringLiteral("paDol"));
    paDol->setFixedHeight(42);
    platform::ui::setBackground(paDol, BarColor());
    sbOK = new platform::ui::TFlatButton(QStringLiteral("&Zamknij"),
                                         platform::ui::Icon(QStyle::SP_DialogCloseButton), paDol);
    sbOK->setObjectName(QStringLiteral("sbOK"));
    sbOK->setFixedSize(100, 30);
    sbOK->move(0, 6);
    sbDrukuj = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStyle::SP_FileDialogDetailedView), paDol);
    sbDrukuj->setObjectName(QStringLiteral("sbDrukuj"));
    sbDrukuj->setToolTip(QStringLiteral("Drukuj"));
    sbDrukuj->setFixedSize(30, 30);
    sbDrukuj->move(6, 6);
    layout->addWidget(paDol);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TKomunikatyForm::sbOKClick);
    core::Connect(sbDrukuj, &QAbstractButton::clicked, this, &TKomunikatyForm::sbDrukujClick);
    // Ticks and selections of the messages list.
    core::Connect(lvDaty, &QTreeWidget::itemChanged, this,
                  [this](QTreeWidgetItem* item) { lvDatyChange(item); });
    core::Connect(lvDaty, &QTreeWidget::currentItemChanged, this,
                  [this](QTreeWidgetItem* item) { lvDatyChange(item); });
    core::Connect(lvPowiadomienia, &QTreeWidget::itemDoubleClicked, this,
                  &TKomunikatyForm::lvPowiadomieniaDblClick);
    resize(640, 460);
    // Single shot with interval 0: it fires once when the event loop has handled its waiting
    // events, and each slice starts it again if rows remain. Painting and input thus get their
    // turn between slices.
    m_readTimer = new QTimer(this);
    m_readTimer->setSingleShot(true);
    m_readTimer->setInterval(0);
    core::Connect(m_readTimer, &QTimer::timeout, this, &TKomunikatyForm::readNotificationsSlice);
}

// Can be called again to refill the window. Returns NotRead when reading failed, which callers can
// tell apart from None, where the reading worked and nothing was found.
core::StartupMessagesLoad TKomunikatyForm::LoadEntries() {
    // The wait window's events and the emptied lists move the current rows: no selection
    // change of the load reads or writes a message.
    m_loading = true;
    auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    // Must come before the lists are emptied, or a slice still pending from an earlier load could
    // add its old rows to the new ones.
    stopReading();
    lvDaty->clear();
    lvPowiadomienia->clear();
    m_ids.clear();
    bool messages = false;
    bool notifications = false;
    bool read = true;
    try {
        // Both loads run whatever the first one finds. Joining them in one || expression would
        // skip the notifications whenever there are messages.
        messages = LoadStoredMessages();
        notifications = LoadDueNotifications();
    } catch (const std::exception& e) {
        read = false;
        core::ShowFailure(e, QStringLiteral("Nie mogę odczytać komunikatów i powiadomień z bazy!"));
    }
    if (!read) {
        // Half of the entries is not what is due: the window shows none of them.
        stopReading();
        lvDaty->clear();
        lvPowiadomienia->clear();
        m_ids.clear();
        hide();
    }
    // Cleared after the failure branch too, because emptying the lists there also moves the
    // current row.
    m_loading = false;
    wait->hide();
    if (!read)
        return core::StartupMessagesLoad::NotRead;
    return messages || notifications ? core::StartupMessagesLoad::Entries
                                     : core::StartupMessagesLoad::None;
}

// Returns whether any message is stored. Database errors are left to LoadEntries, which catches
// them for both lists.
bool TKomunikatyForm::LoadStoredMessages() {
    platform::db::Query& q = core::DMMaszyny->qKomKomunikaty;
    // Closing first makes open() run the query again instead of keeping the rows of an earlier
    // load.
    q.close();
    q.open();
    q.first();
    if (q.isEmpty())
        return false;
    const int id = q.fieldIndex(QStringLiteral("id_kom"));
    const int date = q.fieldIndex(QStringLiteral("data_kom"));
    const int kind = q.fieldIndex(QStringLiteral("typ_kom"));
    const int text = q.fieldIndex(QStringLiteral("opis_kom"));
    for (; !q.eof(); q.next()) {
        // left(10) keeps the yyyy-MM-dd part when the field's text also holds a time. The returned
        // pointer stays valid wherever sorting places the row, so the key can be set after the
        // insert.
        QTreeWidgetItem* item =
            addItem(lvDaty, {q.text(date).left(10), q.text(kind), q.text(text)});
        // Deleted and written back by its key, whatever its text holds.
        item->setData(0, kIdRole, q.text(id));
    }
    q.close();
    return true;
}

bool TKomunikatyForm::LoadDueNotifications() {
    stopReading();
    m_reader = std::make_unique<DueNotificationsReader>(platform::clock::Today());
    // Until the first due one is found (or none is): whether the window has entries; then
    // what the first slice's time reads. The rest is read from the event loop, a slice at a
    // time, the window showing meanwhile.
    platform::db::SliceTimer timer;
    timer.start();
    // Repeats whole slices until a row is listed or the reader ends, so this part may take longer
    // than 25 ms when due rows are rare.
    while (lvPowiadomienia->topLevelItemCount() == 0 && !m_reader->AtEnd())
        addNotifications(m_reader->Read(kReadSliceMs, true));
    // If the first row came after 10 ms, 15 ms are left for a second read. After 40 ms the rest is
    // -15 and the read is skipped. The test for left > 0 matters because FinishNotifications uses
    // a negative limit to read through to the end.
    const qint64 left = kReadSliceMs - timer.elapsed();
    if (left > 0 && !m_reader->AtEnd())
        addNotifications(m_reader->Read(static_cast<int>(left)));
    // A null m_reader means that nothing is left to read. The other methods test for that, so it
    // is dropped as soon as it reaches the end.
    if (m_reader->AtEnd())
        m_reader.reset();
    else
        m_readTimer->start();
    return lvPowiadomienia->topLevelItemCount() > 0;
}

// Adds the keys and the rows in the same order, so row i of lvPowiadomienia has its key at
// m_ids[i]. The rows go in with one call, which spares the view an update for each of them.
void TKomunikatyForm::addNotifications(const QList<core::TStringMap>& due) {
    QList<QTreeWidgetItem*> items;
    for (const core::TStringMap& row : due) {
        items << newItem({core::PeekMapValue(&row, QStringLiteral("DATA_ZDARZENIA")).left(10),
                          core::PeekMapValue(&row, QStringLiteral("TYP")),
                          core::PeekMapValue(&row, QStringLiteral("OPIS"))});
        m_ids << core::PeekMapValue(&row, QStringLiteral("ID"));
    }
    lvPowiadomienia->addTopLevelItems(items);
}

// One timer step: reads for up to a slice, then either drops the finished reader or starts the
// timer for the next step. An exception ends the chain, because the timer is not started again.
void TKomunikatyForm::readNotificationsSlice() {
    if (!m_reader)
        return;
    try {
        addNotifications(m_reader->Read(kReadSliceMs));
    } catch (const std::exception& e) {
        // The due ones found stay listed; the clerk is told the rest was not read.
        stopReading();
        core::ShowFailure(e, QStringLiteral("Nie mogę odczytać komunikatów i powiadomień z bazy!"));
        return;
    }
    if (m_reader->AtEnd())
        m_reader.reset();
    else
        m_readTimer->start();
}

// Reads the remaining notifications in one go, blocking until done. Returns at once when the
// reader has already finished. The timer is stopped first, so no slice is left waiting for a
// reader that is gone.
void TKomunikatyForm::FinishNotifications() {
    if (!m_reader)
        return;
    m_readTimer->stop();
    try {
        addNotifications(m_reader->Read(-1));
    } catch (const std::exception& e) {
        stopReading();
        core::ShowFailure(e, QStringLiteral("Nie mogę odczytać komunikatów i powiadomień z bazy!"));
        return;
    }
    m_reader.reset();
}

// Ends the background reading and leaves the listed rows alone, so callers that want an empty
// window clear the lists themselves. It does no harm when nothing is being read.
void TKomunikatyForm::stopReading() {
    m_readTimer->stop();
    m_reader.reset();
}

// Runs for a tick, an untick and a change of the current row. A ticked message is deleted by its
// key. An unticked one is looked up and inserted again if it is gone. For example, ticking key 7
// deletes it, and unticking finds no row, inserts one with key 12 and keeps 12 in the item, so
// that the next tick deletes the right row.
void TKomunikatyForm::lvDatyChange(QTreeWidgetItem* item) {
    if (m_loading || !item)
        return;
    // Also guards against re-entry: setData and setCheckState below emit itemChanged, which would
    // call this method again in the middle of its work.
    m_loading = true;
    try {
        const QString date = item->text(0);
        const QString id = NumberText(item->data(0, kIdRole).toString());
        if (item->checkState(0) == Qt::Checked && !date.isEmpty()) {
            const core::DatabaseFailureMark failures;
            if (!core::DMMaszyny->DoDelete(
                    QStringLiteral(" DELETE FROM komunikaty WHERE id_kom = ") +
                    (id.isEmpty() ? QStringLiteral("0") : id))) {
                // With the database's cause when the database refused the delete.
                failures.tellOr(QStringLiteral("Nie mogę usunąć zdarzenia z listy komunikatów!"));
                item->setCheckState(0, Qt::Unchecked);
            }
        } else if (item->checkState(0) != Qt::Checked) {
            const QStringList found = core::DMMaszyny->DoSelect(
                QStringLiteral(" SELECT id_kom FROM komunikaty WHERE id_kom = ") +
                (id.isEmpty() ? QStringLiteral("0") : id));
            // The last element is the row count, so "0" means the message is missing. An empty
            // list makes value(-1) return an empty text, and then nothing is inserted.
            if (found.value(found.size() - 1) == QLatin1String("0")) {
                const int key = core::InsertGetMaxId(
                    QStringLiteral(
                        " INSERT INTO komunikaty (data_kom, typ_kom, opis_kom)  VALUES ( ") +
                        core::TextLiteral(date) + QStringLiteral(", ") +
                        core::TextLiteral(item->text(1)) + QStringLiteral(", ") +
                        core::TextLiteral(item->text(2)) + QStringLiteral(" ) "),
                    QStringLiteral("komunikaty"), QStringLiteral("id_kom"));
                if (key > 0) {
                    item->setData(0, kIdRole, QString::number(key));
                } else {
                    core::ShowAlert(
                        core::AlertError,
                        QStringLiteral("Nie mogę usunąć zdarzenia z listy komunikatów!"));
                    item->setCheckState(0, Qt::Unchecked);
                }
            }
        }
    } catch (const std::exception& e) {
        core::ShowFailure(e, QStringLiteral("Nie można zmienić ustawienia!"));
    }
    // Outside the try block, so the list reacts again after a reported failure as well.
    m_loading = false;
}

// Writes today's date into data_zaznaczenia_pow for each ticked notification. A row that cannot be
// updated raises an alert and the loop goes on, while an exception ends the loop.
void TKomunikatyForm::AcknowledgeChecked() {
    const QString today = core::DateLiteral(platform::clock::Today());
    try {
        for (int i = 0; i < lvPowiadomienia->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lvPowiadomienia->topLevelItem(i);
            if (item->text(0).isEmpty() || item->checkState(0) != Qt::Checked)
                continue;
            // The row index is also the index into m_ids. value() gives an empty text when the
            // index is out of range, and the row is then reported without running an UPDATE.
            const QString id = NumberText(m_ids.value(i));
            if (id.isEmpty() ||
                !core::DMMaszyny->DoUpdate(
                    QStringLiteral(" UPDATE powiadomienia  SET data_zaznaczenia_pow = ") + today +
                    QStringLiteral("  WHERE id_pow = ") + id + QStringLiteral(" ")))
                core::ShowAlert(core::AlertError,
                                QStringLiteral("Nie mogę zmienić statusu powiadomienia!"));
        }
    } catch (const std::exception& e) {
        core::ShowFailure(e, QStringLiteral("Nie można zmienić ustawień powiadomienia!"));
    }
}

// The ticks are saved while the rows are still there. The window is hidden, not destroyed, so
// LoadEntries can fill it again, and stopping the reader keeps a hidden window from querying the
// database.
void TKomunikatyForm::sbOKClick() {
    AcknowledgeChecked();
    stopReading();
    hide();
}

void TKomunikatyForm::lvPowiadomieniaDblClick() {
    QTreeWidgetItem* item = lvPowiadomienia->currentItem();
    if (!item)
        return;
    // The row's position leads to its key, which works because rows and m_ids are only appended
    // together or cleared together.
    OpenNotification(m_ids.value(lvPowiadomienia->indexOfTopLevelItem(item)));
}

void TKomunikatyForm::OpenNotification(const QString& id) {
    // The start-up window's editor is fully editable.
    TPokazPowiadomienieForm editor(this);
    editor.Execute(id, core::TMainForm::GetAccessLevel());
}

// Numbers the rows from 0 without a gap between the lists, messages first: 2 messages and 3
// notifications take keys 0 to 1 and 2 to 4, and 5 is returned.
int TKomunikatyForm::CollectPrintRows(std::map<int, core::TStringMap>& rows) const {
    int n = 0;
    for (const QTreeWidget* list : {lvDaty, lvPowiadomienia}) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows[n++] = core::TStringMap{{QStringLiteral("DATA"), item->text(0)},
                                         {QStringLiteral("TYP"), item->text(1)},
                                         {QStringLiteral("OPIS"), item->text(2)}};
        }
    }
    return n;
}

void TKomunikatyForm::sbDrukujClick() {
    // The print lists every due notification.
    FinishNotifications();
    // Declared before the print object, so the map is destroyed after it and outlives the preview.
    std::map<int, core::TStringMap> rows;
    const int count = CollectPrintRows(rows);
    TfrPrintLV print(this);
    print.SetRows(rows, count);
    print.ShowPreview();
}

void TKomunikatyForm::ShowWindow() {
    // Centres the window in the area left free by panels. An area of 1920 by 1040 at the origin
    // has its centre at (959, 519), so a 640 by 460 window moves to (639, 289). Without a screen
    // it keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void TKomunikatyForm::keyPressEvent(QKeyEvent* event) {
    // Only keys that reach the window itself, the lists keeping theirs; either key closes it.
    if (platform::ui::formHasFocus(this) &&
        (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter)) {
        // Goes through the button, so Escape also saves the ticked notifications; there is no way
        // to close by key that discards them.
        sbOK->click();
        return;
    }
    event->ignore();
}

void TKomunikatyForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the button centred in the bar at its fixed height: a bar 632 wide and a button 100
    // wide give x = 266.
    sbOK->move((paDol->width() - sbOK->width()) / 2, sbOK->y());
}

}  // namespace calendar
