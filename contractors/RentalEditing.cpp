/*
 * Supplies the form rows, look-ups and pickers used when editing a rental. The Add and New
 * functions build widgets; the look-ups turn a stored id into display text; the Pick functions
 * open a chooser, then put the key into the editor's Values and the text into the box, returning
 * false when nothing was taken. ID_KNT_WYP and ID_PRA_WYP together describe one borrower, so the
 * functions that read or write them must keep to the same convention.
 */
#include "contractors/RentalEditing.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfrEdc.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/Icons.h"

namespace contractors {

namespace {

// These go to SelectField in the place of a column name, so the joined name comes back as a single
// value.
const QString kSurnameFirst = QStringLiteral("NAZWISKO_PRA  & ' ' & IMIE_PRA");
const QString kFirstNameFirst = QStringLiteral("IMIE_PRA & ' ' & NAZWISKO_PRA");

// An id that SqlId turns into an empty text ends in an empty result before any query; otherwise it
// is SqlId's form, not the raw text, that goes into the condition.
QString lookup(const QString& table, const QString& key, const QString& value,
               const QString& expression) {
    if (core::SqlId(value).isEmpty())
        return QString();
    return core::SelectField(table, key, core::SqlId(value), expression);
}

}  // namespace

// widget must not be null, because its parent is also used for the label.
void AddFormRow(QGridLayout* grid, int row, const QString& caption, QWidget* widget) {
    auto* label = new QLabel(caption, widget->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(widget, row, 1);
}

QLineEdit* AddPickRow(QGridLayout* grid, int row, const QString& caption, const char* name,
                      QWidget* button) {
    // A layout knows its parent widget only once it is installed on one, so the grid should be set
    // on the form before rows are added.
    QWidget* parent = grid->parentWidget();
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // Read-only because text typed here would have no matching key in Values.
    box->setReadOnly(true);
    box->setMinimumWidth(300);
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    // The stretch of 1 gives the spare width to the box, so the button keeps its own size.
    line->addWidget(box, 1);
    if (button)
        line->addWidget(button);
    grid->addLayout(line, row, 1);
    return box;
}

TXDateTimePicker* NewRentalDate(QWidget* parent, const char* name) {
    auto* picker = new TXDateTimePicker(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setShowCheckBox(false);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}

QPlainTextEdit* NewRemarks(QWidget* parent, const char* name) {
    auto* memo = new LimitedMemo(24000, parent);
    memo->setObjectName(QLatin1String(name));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With the height fixed and the scroll bar shown at all times, long remarks scroll instead of
    // stretching the form.
    memo->setFixedHeight(80);
    core::InstallKeyFilter(memo);
    return memo;
}

QToolButton* NewPickButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(platform::ui::Icon(QStringLiteral("document-open")));
    button->setFixedHeight(24);
    return button;
}

void AddPickMenuItem(QToolButton* button, const QString& text,
                     const std::function<void()>& action) {
    // Only the first call finds no menu; it creates one and ties the button's click to its action.
    // Later calls just append, so the order of calls picks the default: after adding A and then B,
    // a click runs A and B is reached through the arrow.
    QMenu* menu = button->menu();
    if (!menu) {
        menu = new QMenu(button);
        button->setMenu(menu);
        // This mode splits the button: the arrow opens the menu while the rest still emits
        // clicked.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // The button's own click runs the first item.
        core::Connect(button, &QToolButton::clicked, button, action);
    }
    QAction* item = menu->addAction(text);
    core::Connect(item, &QAction::triggered, button, action);
}

QString MachineCode(const QString& machineId) {
    return lookup(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), machineId,
                  QStringLiteral("KOD_MAS"));
}

QString EmployeeSurnameFirst(const QString& employeeId) {
    return lookup(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"), employeeId,
                  kSurnameFirst);
}

QString EmployeeFirstNameFirst(const QString& employeeId) {
    return lookup(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"), employeeId,
                  kFirstNameFirst);
}

QString BorrowerText(const core::TStringMap& values) {
    const QString contractor = core::PeekMapValue(&values, QStringLiteral("ID_KNT_WYP")).trimmed();
    // Contractor id "1" marks an employee as borrower, as PickEmployeeBorrower writes it. With
    // ID_KNT_WYP "1" and ID_PRA_WYP "7" the text is the name of employee 7; with ID_KNT_WYP "12"
    // it is the name of contractor 12 and ID_PRA_WYP is not looked at.
    if (contractor != QLatin1String("1"))
        return lookup(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"), contractor,
                      QStringLiteral("NAZWA_KNT"));
    return EmployeeFirstNameFirst(core::PeekMapValue(&values, QStringLiteral("ID_PRA_WYP")));
}

bool PickEmployeeInto(TxfrEdc& editor, const QString& field, QLineEdit* box) {
    core::TStringMap chosen;
    if (PickEmployee(&chosen, &editor) < 1)
        return false;
    editor.Values[field] = core::PeekMapValue(&chosen, QStringLiteral("ID_PRA"));
    box->setText(core::PeekMapValue(&chosen, QStringLiteral("NAZWISKO_PRA")) + QLatin1Char(' ') +
                 core::PeekMapValue(&chosen, QStringLiteral("IMIE_PRA")));
    return true;
}

bool PickEmployeeBorrower(TxfrEdc& editor, QLineEdit* box) {
    if (!PickEmployeeInto(editor, QStringLiteral("ID_PRA_WYP"), box))
        return false;
    // Set only after a successful pick, so a cancelled one keeps the previous borrower, contractor
    // or not. Without the "1", BorrowerText would go on showing the contractor.
    editor.Values[QStringLiteral("ID_KNT_WYP")] = QStringLiteral("1");
    return true;
}

bool PickContractorBorrower(TxfrEdc& editor, QLineEdit* box) {
    core::TStringMap chosen;
    if (PickContractor(&chosen, &editor) != 1)
        return false;
    // A result of 0 or less stops here, before ID_PRA_WYP is cleared, so the employee id is not
    // lost when no contractor was taken.
    if (Interface::ApplyChosenKey(chosen, box, &editor.Values, QStringLiteral("ID_KNT_WYP"),
                                  QStringLiteral("KONTRAHENCI"), QStringLiteral("NAZWA_KNT"),
                                  QStringLiteral("ID_KNT")) <= 0)
        return false;
    editor.Values[QStringLiteral("ID_PRA_WYP")] = QStringLiteral("0");
    return true;
}

bool PickTargetMachine(TxfrEdc& editor, bool linked, QLineEdit* box) {
    core::TStringMap chosen;
    int picked = 0;
    if (linked) {
        // The map serves both ways: it carries the item's own machine id and the narrowing flag
        // in, and the chosen ID_MAS is read from the same key afterwards.
        chosen[QStringLiteral("ID_MAS")] =
            core::PeekMapValue(&editor.Values, QStringLiteral("ID_MAS_WYP"));
        chosen[QStringLiteral("ZAWEZ")] = QStringLiteral("1");
        picked = PickLinkedMachine(&chosen, &editor);
    } else {
        picked = PickMachine(&chosen, &editor);
    }
    // This test has to come before ID_MAS is read: after a cancelled linked pick the map can still
    // hold the item's own id, which would then be stored as its target.
    if (picked < 1)
        return false;
    const QString id = core::SqlId(core::PeekMapValue(&chosen, QStringLiteral("ID_MAS")));
    if (id.isEmpty())
        return false;
    // The name not read (told) takes no machine shown blank.
    QString name;
    if (!core::ReadWhole([&] {
            name = lookup(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), id,
                          QStringLiteral("NAZWA_MAS"));
        }))
        return false;
    // Reached only when both the id and its name are known, so every false return above leaves the
    // stored target and the box unchanged.
    editor.Values[QStringLiteral("ID_MASDOT_WYP")] = id;
    box->setText(name);
    return true;
}

bool PickRentalLocation(TxfrEdc& editor, QLineEdit* box) {
    core::TStringMap chosen;
    if (PickLocation(&chosen, &editor) != 1)
        return false;
    // ApplyChosenKey reports by number; only a result above 0 counts as a location taken.
    // PickRentalState follows the same pattern for ID_SMS_WYP.
    return Interface::ApplyChosenKey(chosen, box, &editor.Values, QStringLiteral("ID_MIE_WYP"),
                                     QStringLiteral("MIEJSCA"), QStringLiteral("NAZWA_MIE"),
                                     QStringLiteral("ID_MIE")) > 0;
}

bool PickRentalState(TxfrEdc& editor, QLineEdit* box) {
    core::TStringMap chosen;
    if (PickMachineState(&chosen, &editor) != 1)
        return false;
    return Interface::ApplyChosenKey(chosen, box, &editor.Values, QStringLiteral("ID_SMS_WYP"),
                                     QStringLiteral("STANY_MASZYN"), QStringLiteral("NAZWA_SMS"),
                                     QStringLiteral("ID_SMS")) > 0;
}

double NumberOrZero(const QString& text) {
    double value = 0;
    // value is used only when parseNumber succeeds, so nothing half-read gets out. A caller cannot
    // tell a real 0 from text that is no number.
    return platform::db::parseNumber(text, value, true) ? value : 0;
}

bool ReadRentalRow(const QString& id, core::TStringMap& row) {
    const QString key = core::SqlId(id);
    // An id SqlId gives nothing for returns false without a query and leaves row untouched.
    if (key.isEmpty())
        return false;
    return core::SelectToMap(&row, QStringLiteral("select * from wypozyczenia where id_wyp = ") +
                                       key + QLatin1Char(' ')) == 1;
}

}  // namespace contractors
