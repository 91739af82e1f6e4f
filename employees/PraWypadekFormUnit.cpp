/*
 * Runs a modal dialog around one list of five texts, m_answer, which the two entry points seed,
 * the button handlers change by index and show() returns once the dialog has closed. The
 * employee's id and names change only when the picker answers OK, while the note is read from the
 * memo at confirmation. The last element carries the verdict, so a caller has to look at it before
 * using the other four.
 */
#include "employees/PraWypadekFormUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/PracownicyGui.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

namespace {

// Serves twice: as this dialog's verdict and as the word sbSzukajClick expects at the end of the
// picker's answer. A different text here would make every pick look cancelled.
const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("CANCEL");

}  // namespace

TPraWypadekForm::TPraWypadekForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPraWypadekForm"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QString caption = QStringLiteral("Przypisz Pracownika do Wypadku");
    setWindowTitle(caption);
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new platform::ui::THeaderLabel(caption, HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 8, 10, 8);
    grid->addWidget(new QLabel(QStringLiteral(" Nazwisko i Imię Pracownika:"), this), 0, 0, 1, 2);
    editPracownik = new TXEdit(this);
    editPracownik->setObjectName(QStringLiteral("editPracownik"));
    // Display only: the chosen employee is the id in m_answer[0], which typing here could not
    // change.
    editPracownik->setReadOnly(true);
    grid->addWidget(editPracownik, 1, 0);
    sbSzukaj = new platform::ui::TFlatButton(
        QStringLiteral("Szukaj"), platform::ui::Icon(QStyle::SP_FileDialogContentsView), this);
    sbSzukaj->setObjectName(QStringLiteral("sbSzukaj"));
    grid->addWidget(sbSzukaj, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Uwagi:"), this), 2, 0, 1, 2);
    memoOpis = new LimitedMemo(255, this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoOpis->setFixedHeight(80);
    InstallKeyFilter(memoOpis);
    grid->addWidget(memoOpis, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid, 1);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    core::Connect(sbSzukaj, &QAbstractButton::clicked, this, &TPraWypadekForm::sbSzukajClick);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TPraWypadekForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TPraWypadekForm::sbAnulujClick);
    resize(400, 230);
}

QStringList TPraWypadekForm::Execute() {
    // All five elements must exist before the dialog opens, because the handlers assign to
    // m_answer[0] through m_answer[4]. CANCEL stands until sbOKClick replaces it.
    m_answer = QStringList{QString(), QString(), QString(), QString(), kCancel};
    editPracownik->clear();
    memoOpis->clear();
    return show();
}

QStringList TPraWypadekForm::ExecuteEdit(const QString& employeeId, const QString& surname,
                                         const QString& firstName, const QString& note) {
    // Starting from the listed values lets a confirmation without a new search return the same
    // employee, with only the note taken afresh.
    m_answer = QStringList{employeeId, surname, firstName, note, kOk};
    editPracownik->setText(surname + QLatin1Char(' ') + firstName);
    memoOpis->setPlainText(note);
    return show();
}

QStringList TPraWypadekForm::show() {
    platform::ui::centerWindow(this, core::MainForm);
    platform::ui::ShowModal(this);
    return m_answer;
}

void TPraWypadekForm::sbSzukajClick() {
    TListaPracownikowForm picker;
    const QStringList picked = picker.Execute();
    // The size is tested first, since last() needs a non-empty list and elements 0 to 2 are read
    // below. A cancelled pick leaves the earlier employee in place.
    if (picked.size() < 4 || picked.last() != kOk)
        return;
    m_answer[0] = picked[0];
    m_answer[1] = picked[1];
    m_answer[2] = picked[2];
    editPracownik->setText(picked[1] + QLatin1Char(' ') + picked[2]);
}

void TPraWypadekForm::sbOKClick() {
    m_answer[3] = memoOpis->toPlainText().trimmed();
    // Without an employee the confirmation ends exactly like Anuluj: verdict CANCEL and dialog
    // result 2.
    if (m_answer[0].isEmpty()) {
        m_answer[4] = kCancel;
        done(2);
        return;
    }
    m_answer[4] = kOk;
    done(1);
}

void TPraWypadekForm::sbAnulujClick() {
    m_answer[4] = kCancel;
    done(2);
}

}  // namespace employees
