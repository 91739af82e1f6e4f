/*
 * Runs a modal dialog that picks one machine and takes the duties for it, then hands the result
 * back as a list of five texts; the database is only read. Both entry points end in show, which
 * resets m_answer to "CANCEL" before the dialog runs. m_machine holds the machine picked or looked
 * up and decides whether OK is accepted, while m_answer is filled piece by piece by the search and
 * by OK.
 */
#include "employees/MaszynaPracownikFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/NotReadText.h"
#include "core/uLogApp.h"
#include "employees/PracownicyGui.h"
#include "platform/controls/XCheckBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace employees {

namespace {

// The emptiness test must come first, because last() may not be called on an empty list.
bool isOk(const QStringList& answer) {
    return !answer.isEmpty() && answer.last() == QLatin1String("OK");
}

// The name of the machine's group, read in two steps as the machine record keeps it; empty
// for none. A failed read throws platform::db::DbError.
QString groupName(const QString& machineId) {
    // The id is joined into the SQL text, so it goes through NumberOr first; an empty result ends
    // the lookup before a query is sent.
    const QString id = NumberOr(machineId, QString());
    if (id.isEmpty())
        return QString();
    const QStringList machine =
        core::DMMaszyny->DoSelect(QStringLiteral("select id_gru_mas from maszyny where id_mas = ") +
                                  id + QStringLiteral(" "));
    // One column comes back as two elements, the value and a closing entry: {"7", "1"} gives group
    // 7. Another size counts as no group and ends in an empty name.
    const QString group = machine.size() == 2 ? NumberOr(machine.first(), QString()) : QString();
    if (group.isEmpty())
        return QString();
    const QStringList row =
        core::DMMaszyny->DoSelect(QStringLiteral("select nazwa_gru from grupa where id_gru = ") +
                                  group + QStringLiteral(" "));
    return row.size() == 2 ? row.first() : QString();
}

}  // namespace

TMaszynaPracownikForm::TMaszynaPracownikForm(QWidget* owner) : QDialog(owner) {
    const EditDialogFrame frame = NewEditDialogFrame(this, QStringLiteral("TMaszynaPracownikForm"));
    lblHeader = frame.header;
    QGridLayout* grid = frame.grid;
    AddDialogPicture(this, grid, 4);
    // Fills editMaszyna and sbSzukajMaszyny through the pointers, so it has to run before the
    // button is connected below.
    AddMachineSearch(this, grid, 0, &editMaszyna, &sbSzukajMaszyny);
    grid->addWidget(new QLabel(QStringLiteral("Grupa:"), this), 1, 1);
    laGrupa = new QLabel(this);
    laGrupa->setObjectName(QStringLiteral("laGrupa"));
    grid->addWidget(laGrupa, 1, 2, 1, 2);
    xcbGrupa = new TXCheckBox(QStringLiteral("Przypisz wszystkie maszyny z tej samej grupy"), this);
    xcbGrupa->setObjectName(QStringLiteral("xcbGrupa"));
    grid->addWidget(xcbGrupa, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Zakres Obowiązków:"), this), 3, 1, Qt::AlignTop);
    memoOpis = NewDialogMemo(this, QStringLiteral("memoOpis"), 70);
    grid->addWidget(memoOpis, 3, 2, 1, 2);
    grid->setColumnStretch(2, 1);
    AddConfirmBar(
        this, frame.layout, &sbOK, &sbAnuluj, [this] { sbOKClick(); }, [this] { sbAnulujClick(); });

    core::Connect(sbSzukajMaszyny, &QAbstractButton::clicked, this,
                  &TMaszynaPracownikForm::sbSzukajClick);
    resize(480, 230);
}

QStringList TMaszynaPracownikForm::Execute(const QString&, const QString&, int accessLevel) {
    m_accessLevel = accessLevel;
    editMaszyna->clear();
    memoOpis->clear();
    return show(QStringLiteral("Przypisz Maszynę"));
}

QStringList TMaszynaPracownikForm::ExecuteEntry(const QString& machineCode,
                                                const QString& machineName, const QString& duties,
                                                int accessLevel) {
    m_accessLevel = accessLevel;
    // Emptied before the lookup, so that a machine from an earlier opening cannot be confirmed
    // when this one is not found; sbOKClick then refuses until a machine is picked.
    m_machine.clear();
    // The lambda holds the arguments by reference, so it has to run before show returns.
    return show(QStringLiteral("Szczegóły Przypisania"), [&] {
        const QStringList row = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_mas, nazwa_mas, opis_mas FROM maszyny WHERE nazwa_mas "
                           "LIKE ") +
            core::LikeLiteral(machineName) + QStringLiteral(" AND kod_mas LIKE ") +
            core::LikeLiteral(machineCode) + QStringLiteral(" "));
        // Three columns and a closing "1" make four elements, so {"12", "Prasa", "opis", "1"}
        // passes and becomes {"12", "Prasa", "opis", "OK"}, the same shape as the picker's answer.
        // Anything else is reported and the dialog opens blank.
        if (row.size() == 4 && row.last() == QLatin1String("1")) {
            m_machine = QStringList{row[0], row[1], row[2], QStringLiteral("OK")};
            editMaszyna->setText(machineName);
            memoOpis->setPlainText(duties);
        } else {
            core::ShowAlert(core::AlertError,
                            QStringLiteral("Nie mogę znaleźć informacji o maszynie!"));
            editMaszyna->clear();
            memoOpis->clear();
        }
    });
}

QStringList TMaszynaPracownikForm::show(const QString& caption, const std::function<void()>& fill) {
    // The handlers write into m_answer by index 0 to 4, so all five elements must exist before the
    // dialog runs.
    m_answer = QStringList{QString(), QString(), QString(), QString(), QStringLiteral("CANCEL")};
    RunEditDialog(this, lblHeader, caption, [&] {
        // Execute passes no fill, and calling an empty std::function would throw.
        if (fill)
            fill();
    });
    return m_answer;
}

void TMaszynaPracownikForm::sbSzukajClick() {
    const QStringList picked = core::CallModuleService(
        core::ModuleServices().machines.MachinePicker, QStringList(), static_cast<QWidget*>(this));
    // A cancelled pick keeps the machine shown.
    if (!isOk(picked) || picked.size() < 2)
        return;
    // From here on picked has at least two elements, so reading index 0 and 1 is in range.
    m_machine = picked;
    const QString id = NumberOr(picked[0], QString());
    m_answer[0] = picked[0];
    m_answer[2] = picked[1];
    // Has to be worked out before the box gets its new text. When the same name is picked again,
    // or the name is empty, the group is not read and both the box and laGrupa stay as they are.
    const bool changed = !picked[1].isEmpty() && picked[1] != editMaszyna->text();
    // The code and the group of the machine picked: a read that failed (the cause told once)
    // is neither a code not found nor a blank group.
    QStringList code{QStringLiteral("0")};
    QString group;
    // Both reads share one ReadWhole, so a failure in either discards the code and the group
    // together. When the id is not a number no code is read, and the preset "0" leads to the "code
    // not found" message below.
    const bool read = core::ReadWhole([&] {
        if (!id.isEmpty())
            code = core::DMMaszyny->DoSelect(
                QStringLiteral(" SELECT kod_mas FROM maszyny WHERE id_mas = ") + id +
                QStringLiteral(" "));
        if (changed)
            group = groupName(picked[0]);
    });
    // Three outcomes: a failed read blanks the code without a second message, {"M-01", "1"} stores
    // M-01, and any other result is reported as a code not found.
    if (!read) {
        m_answer[1].clear();
        group = core::NotReadText;
    } else if (code.size() == 2 && code.last() == QLatin1String("1")) {
        m_answer[1] = code.first();
    } else {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę znaleźć kodu maszyny!"));
        m_answer[1].clear();
    }
    if (changed) {
        editMaszyna->setText(picked[1]);
        laGrupa->setText(group);
    }
}

void TMaszynaPracownikForm::sbOKClick() {
    // The id comes from m_machine and not from the box, so a name shown without a machine behind
    // it is refused below.
    const QString id = m_machine.isEmpty() ? QString() : NumberOr(m_machine[0], QString());
    if (editMaszyna->text().trimmed().isEmpty() || id.isEmpty()) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste"));
        return;
    }
    // The code is read here again because ExecuteEntry does not put one into the answer, and OK
    // may be pressed without a new search.
    const QStringList code = core::DMMaszyny->DoSelect(
        QStringLiteral("select kod_mas from maszyny where id_mas =") + id + QStringLiteral(" "));
    m_answer[1] = code.value(0);
    // value(1) gives an empty text instead of failing when the list is shorter.
    m_answer[2] = m_machine.value(1);
    m_answer[3] = memoOpis->toPlainText().trimmed();
    m_answer[4] = QStringLiteral("OK");
    done(1);
}

// Only the last element is reset. An id, code or name from an earlier pick stays in the list, so a
// caller has to test the last element before using the others.
void TMaszynaPracownikForm::sbAnulujClick() {
    m_answer[4] = QStringLiteral("CANCEL");
    done(2);
}

// QDialog's own key handling is not called; a key that HandleOkCancelKeys does not take is
// ignored, which lets Qt offer it to the parent.
void TMaszynaPracownikForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

}  // namespace employees
