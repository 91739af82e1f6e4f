#pragma once

#include <QStringList>
#include <QWidget>
#include <map>

#include "calendar/uPowiadomienia.h"
#include "core/MainFormUnit.h"
#include "core/TStringMap.h"

class QKeyEvent;
class QTimer;
class QLabel;
class QResizeEvent;
class QTreeWidget;
class QTreeWidgetItem;
namespace platform::ui {
class TFlatButton;
}

namespace calendar {

// "Komunikaty i Powiadomienia": the stored messages (KOMUNIKATY) and the notifications due
// today, shown after the login and from "Na dziś". A ticked message is deleted at once and
// written back when the tick is cleared; ticked notifications are acknowledged for the day
// only when the window is closed with "&Zamknij".
class TKomunikatyForm : public QWidget {
    Q_OBJECT
public:
    explicit TKomunikatyForm(QWidget* owner = nullptr);

    // Reloads both lists: Entries when either got rows, None when both are empty, NotRead
    // when a read failed (told; both lists emptied and the window hidden).
    core::StartupMessagesLoad LoadEntries();
    // Shows the window without waiting, centred on the screen and on top.
    void ShowWindow();
    bool LoadStoredMessages();
    bool LoadDueNotifications();
    void AcknowledgeChecked();
    void OpenNotification(const QString& id);
    int CollectPrintRows(std::map<int, core::TStringMap>& rows) const;

    void sbOKClick();
    void lvDatyChange(QTreeWidgetItem* item);
    void lvPowiadomieniaDblClick();
    void sbDrukujClick();

    // Whether due notifications are still being read (from the event loop, a slice at a
    // time, after the first ones were shown).
    bool ReadingNotifications() const { return m_reader != nullptr; }
    // Reads the rest of the due notifications now.
    void FinishNotifications();

    // The ID_POW of each notification row, at the row's index.
    const QStringList& NotificationIds() const { return m_ids; }

    QLabel* laKomunikaty = nullptr;
    QTreeWidget* lvDaty = nullptr;
    QLabel* laPowiadomienia = nullptr;
    QTreeWidget* lvPowiadomienia = nullptr;
    QWidget* paDol = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbDrukuj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Adds due notifications to the list.
    void addNotifications(const QList<core::TStringMap>& due);
    void readNotificationsSlice();
    void stopReading();

    QStringList m_ids;
    bool m_loading = false;
    std::unique_ptr<DueNotificationsReader> m_reader;
    QTimer* m_readTimer = nullptr;
};

// The window of the run; set by the registration (app/main.cpp) or by tests.
extern TKomunikatyForm* KomunikatyForm;

}  // namespace calendar
