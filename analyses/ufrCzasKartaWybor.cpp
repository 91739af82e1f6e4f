/*
 * Gathers an employee and a list of machines and passes both to the print preview of an hours
 * card. The choice lives in Employee and MachineIds; the list widget only mirrors MachineIds, so
 * code that changes the ids has to call FillMachineList afterwards. Both pickers mark a completed
 * choice with "OK" as the last text of their answer, and that mark is tested before an answer is
 * used. Printing goes through CanPrint, then reads the employee's code and the machine columns
 * afresh, and the dialog closes only once the preview call has returned.
 */
#include "analyses/ufrCzasKartaWybor.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "analyses/DialogParts.h"
#include "analyses/ufrCzasDrukKarta.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/NotReadText.h"
#include "core/uLogApp.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Query.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"

namespace analyses {

TfrCzasKartaWybor::TfrCzasKartaWybor(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrCzasKartaWybor"));
    setWindowTitle(QStringLiteral("Karta roboczogodzin"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblHeader = AddDialogHeader(this, layout, QStringLiteral("Wydruk karty roboczogodzin"),
                                QStringLiteral("lblHeader"));

    auto* client = new QWidget(this);
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(10, 8, 10, 8);
    const auto button = [client](QAnyStringView name, const QString& hint, const char* icon) {
        auto* b = new platform::ui::TFlatButton(client);
        b->setObjectName(name.toString());
        b->setToolTip(hint);
        b->setIcon(platform::ui::Icon(icon));
        b->setFixedSize(26, 26);
        return b;
    };
    xedPracownik = new TXEdit(client);
    xedPracownik->setObjectName(QStringLiteral("xedPracownik"));
    // Disabled because the name shown must come from the picker: a text typed here would not reach
    // Employee, from which the card is printed.
    xedPracownik->setEnabled(false);
    sbWybierzPrac = button("sbWybierzPrac", QStringLiteral("Szukaj"), "edit-find");
    grid->addWidget(new QLabel(QStringLiteral("Pracownik:"), client), 0, 0);
    grid->addWidget(xedPracownik, 0, 1);
    grid->addWidget(sbWybierzPrac, 0, 2);
    lvMaszyny = new QTreeWidget(client);
    lvMaszyny->setObjectName(QStringLiteral("lvMaszyny"));
    lvMaszyny->setRootIsDecorated(false);
    lvMaszyny->setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Kod")});
    lvMaszyny->setColumnWidth(0, 170);
    lvMaszyny->setColumnWidth(1, 150);
    lvMaszyny->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMaszyny->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMaszyny->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    grid->addWidget(lvMaszyny, 1, 0, 1, 2);
    auto* side = new QVBoxLayout;
    sbDodajMas = button("sbDodajMas", QStringLiteral("Dodaj Działanie"), "list-add");
    sbUsunMas = button("sbUsunMas", QStringLiteral("Usuń Działanie"), "list-remove");
    side->addWidget(sbDodajMas);
    side->addWidget(sbUsunMas);
    side->addStretch(1);
    grid->addLayout(side, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(client, 1);

    // The bar hands its two buttons back through the pointers, so the connections to sbOK and
    // sbAnuluj have to come after this call.
    AddOkCancelBar(this, layout, QStringLiteral("&Drukuj"), platform::ui::Icon("document-print"),
                   &sbOK, &sbAnuluj);
    resize(440, 360);

    core::Connect(sbWybierzPrac, &QAbstractButton::clicked, this,
                  &TfrCzasKartaWybor::sbWybierzPracClick);
    core::Connect(sbDodajMas, &QAbstractButton::clicked, this, &TfrCzasKartaWybor::sbDodajMasClick);
    core::Connect(sbUsunMas, &QAbstractButton::clicked, this, &TfrCzasKartaWybor::sbUsunMasClick);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrCzasKartaWybor::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TfrCzasKartaWybor::FillMachineList() {
    lvMaszyny->clear();
    // Without ids the condition would read "in ()", which is not valid SQL, so an empty choice
    // ends with the cleared list.
    if (MachineIds.isEmpty())
        return;
    // The query has no "order by", so its rows may come in another order than the machines were
    // picked. Keyed by id, they can be shown in the order of MachineIds: for ids 7 and 3 the list
    // starts with 7, whichever row came first.
    QHash<QString, QStringList> byId;
    // A list not read (the cause told once) shows each chosen machine as not read, so that it
    // can still be taken off, never a list without it or with blank names.
    const bool read = core::ReadWhole([&] {
        platform::db::Query q(&core::DMMaszyny->ADOConnection);
        // The ids go into the statement as plain text, so MachineIds must hold only values
        // returned by core::SqlId, as sbDodajMasClick ensures for what it adds.
        q.setSql(
            QStringLiteral("select id_mas, nazwa_mas, kod_mas from maszyny where id_mas in (") +
            MachineIds.join(QLatin1Char(',')) + QStringLiteral(") "));
        q.open();
        for (; !q.eof(); q.next())
            byId.insert(q.text(0), {q.text(1), q.text(2)});
    });
    for (const QString& id : MachineIds) {
        // Only after a complete read does a missing id mean that the table has no such machine.
        // After a failed read byId may hold just some of the rows, so it is not consulted at all.
        if (read && !byId.contains(id))
            continue;
        auto* item = new QTreeWidgetItem(
            lvMaszyny, read ? byId.value(id) : QStringList{core::NotReadText, core::NotReadText});
        // The id is stored with the row because the visible texts may be not-read marks;
        // sbUsunMasClick needs it to know which machine to take off.
        item->setData(0, Qt::UserRole, id);
    }
}

bool TfrCzasKartaWybor::CanPrint() {
    if (MachineIds.isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Nie wybrano żadnej maszyny!"));
        return false;
    }
    // Before a pick Employee holds one empty text, so its last entry is not "OK" and the check
    // fails as it should. The emptiness test comes first because last() must not be called on an
    // empty list.
    if (Employee.isEmpty() || Employee.last() != QLatin1String("OK")) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Proszę wybrać pracownika!"));
        return false;
    }
    return true;
}

void TfrCzasKartaWybor::sbWybierzPracClick() {
    const QStringList answer =
        core::CallModuleService(core::ModuleServices().employees.EmployeePicker,
                                QStringList{QString()}, static_cast<QWidget*>(this));
    // An empty answer is turned into the single empty text that stands for no pick, which keeps
    // the call of last() below valid.
    Employee = answer.isEmpty() ? QStringList{QString()} : answer;
    if (Employee.last() == QLatin1String("OK"))
        xedPracownik->setText(Employee.value(1));
}

void TfrCzasKartaWybor::sbDodajMasClick() {
    // Tested before the picker opens: with nine machines chosen the user is warned at once, with
    // eight one more can still be picked.
    if (MachineIds.size() >= 9) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Nie można dodać więcej maszyn!"));
        return;
    }
    const QStringList answer = core::CallModuleService(
        core::ModuleServices().machines.MachinePicker, QStringList{}, static_cast<QWidget*>(this));
    if (answer.isEmpty() || answer.last() != QLatin1String("OK"))
        return;
    // The id is the first text of the answer. If core::SqlId gives an empty text for it, the pick
    // is dropped without a message.
    const QString id = core::SqlId(answer.first());
    if (id.isEmpty())
        return;
    // Each id may stand in the list once: sbUsunMasClick removes by value, so a second copy would
    // disappear together with the first.
    if (MachineIds.contains(id)) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Wybrana maszyna jest już na liście!"));
        return;
    }
    MachineIds << id;
    FillMachineList();
}

void TfrCzasKartaWybor::sbUsunMasClick() {
    QTreeWidgetItem* item = lvMaszyny->currentItem();
    // A row can be current without being selected, for instance after Ctrl and a click took the
    // selection away. Asking for both means that only a visibly marked machine is removed.
    if (!item || !item->isSelected())
        return;
    MachineIds.removeAll(item->data(0, Qt::UserRole).toString());
    FillMachineList();
}

void TfrCzasKartaWybor::sbOKClick() {
    if (!CanPrint())
        return;
    const QString employeeId = core::SqlId(Employee.value(0));
    QString code;
    // The card is filled inside the same read as the employee's code, so the preview is reached
    // only when both are complete.
    TfrCzasDrukKarta card;
    // The employee's code and the machines' headings are read again for the card; not read
    // (the cause told once), nothing is printed of them and the window stays open.
    if (!core::ReadWhole([&] {
            if (!employeeId.isEmpty()) {
                const QStringList row = core::DMMaszyny->DoSelect(
                    QStringLiteral("SELECT kod_pra FROM PRACOWNICY WHERE id_pra = ") + employeeId);
                // The answer counts only when it has exactly two entries, the first being the
                // code; any other length leaves the code empty.
                code = row.size() == 2 ? row.first() : QString();
            }
            card.BuildColumns(MachineIds);
        }))
        return;
    card.SetEmployeeText(QStringLiteral("Pracownik: ") + Employee.value(1) + QLatin1Char(' ') +
                         Employee.value(2) + QStringLiteral("\nKod: ") + code);
    // What the user does in the preview is not looked at: Accepted means that the preview was
    // shown, not that something was printed.
    core::ShowPrintPreview(card.Prepare(), this);
    done(QDialog::Accepted);
}

}  // namespace analyses
