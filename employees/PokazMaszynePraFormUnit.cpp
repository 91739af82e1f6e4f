#include "employees/PokazMaszynePraFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "employees/PracownicyGui.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

namespace {

bool isNew(const QString& id) {
    return id.isEmpty() || id == QLatin1String("0");
}

QString quoted(const QString& text) {
    return QLatin1Char('\'') + core::EscapeQuotes(text) + QLatin1Char('\'');
}

}  // namespace

TPokazMaszynePraForm::TPokazMaszynePraForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPokazMaszynePraForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new platform::ui::THeaderLabel(QString(), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 8, 10, 8);
    auto* picture = new QLabel(this);
    picture->setPixmap(platform::ui::Icon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    grid->addWidget(picture, 0, 0, 5, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral(" Nazwisko i Imię Pracownika:"), this), 0, 1, 1, 3);
    lblPracownik = new QLabel(this);
    lblPracownik->setObjectName(QStringLiteral("lblPracownik"));
    QFont bold = lblPracownik->font();
    bold.setBold(true);
    lblPracownik->setFont(bold);
    grid->addWidget(lblPracownik, 1, 1, 1, 3);
    auto* laMaszyna = new QLabel(QStringLiteral("Nazwa Maszyny:"), this);
    laMaszyna->setFont(bold);
    grid->addWidget(laMaszyna, 2, 1);
    editMaszyna = new TXEdit(this);
    editMaszyna->setObjectName(QStringLiteral("editMaszyna"));
    editMaszyna->setReadOnly(true);
    editMaszyna->setMaxLength(255);
    grid->addWidget(editMaszyna, 2, 2);
    sbSzukajMaszyny = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStyle::SP_FileDialogContentsView), this);
    sbSzukajMaszyny->setObjectName(QStringLiteral("sbSzukajMaszyny"));
    sbSzukajMaszyny->setToolTip(QStringLiteral("Szukaj Maszyny"));
    sbSzukajMaszyny->setFixedSize(26, 26);
    grid->addWidget(sbSzukajMaszyny, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Zakres Obowiązków:"), this), 3, 1, Qt::AlignTop);
    memoOpis = new QPlainTextEdit(this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setFixedHeight(60);
    grid->addWidget(memoOpis, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Uwagi:"), this), 4, 1, Qt::AlignTop);
    meUwagi = new QPlainTextEdit(this);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setFixedHeight(60);
    grid->addWidget(meUwagi, 4, 2, 1, 2);
    for (QPlainTextEdit* memo : {memoOpis, meUwagi}) {
        InstallKeyFilter(memo);
        LimitLength(memo, 255);
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid, 1);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    connect(sbSzukajMaszyny, &QAbstractButton::clicked, this, &TPokazMaszynePraForm::sbSzukajClick);
    connect(sbOK, &QAbstractButton::clicked, this, &TPokazMaszynePraForm::sbOKClick);
    connect(sbAnuluj, &QAbstractButton::clicked, this, &TPokazMaszynePraForm::sbAnulujClick);
    connect(editMaszyna, &QLineEdit::textChanged, this, &TPokazMaszynePraForm::Zmiany);
    connect(memoOpis, &QPlainTextEdit::textChanged, this, &TPokazMaszynePraForm::Zmiany);
    connect(meUwagi, &QPlainTextEdit::textChanged, this, &TPokazMaszynePraForm::Zmiany);
    resize(480, 300);
}

int TPokazMaszynePraForm::Execute(const QString& assignmentId, int accessLevel,
                                  const QString& employeeId, const QString& surname,
                                  const QString& firstName) {
    m_assignmentId = assignmentId;
    m_employeeId = employeeId;
    m_accessLevel = accessLevel;
    lblPracownik->setText(surname + QStringLiteral(" ") + firstName);
    const QString caption = isNew(assignmentId) ? QStringLiteral("Przypisz Maszynę")
                                                : QStringLiteral("Szczegóły Przypisania");
    lblHeader->setText(caption);
    setWindowTitle(caption);
    if (isNew(assignmentId)) {
        editMaszyna->clear();
        memoOpis->clear();
    } else {
        load();
    }
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

void TPokazMaszynePraForm::load() {
    const QString employee = NumberOr(m_employeeId, QStringLiteral("0"));
    const QString assignment = NumberOr(m_assignmentId, QStringLiteral("0"));
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT DISTINCT p2m.czynnosci_p2m, mas.id_mas, p2m.id_mas_p2m, "
                       "mas.nazwa_mas, mas.kod_mas, p2m.uwagi_p2m ") +
        QStringLiteral(" FROM pra2mas p2m, maszyny mas, pracownicy pra ") +
        QStringLiteral(" WHERE p2m.id_pra_p2m = ") + employee + QStringLiteral(" ") +
        QStringLiteral(" AND   p2m.id_p2m = ") + assignment + QStringLiteral(" ") +
        QStringLiteral(" AND   mas.id_mas = p2m.id_mas_p2m "));
    if (row.size() != 7 || row.last() != QLatin1String("1")) {
        core::ShowAlert(
            1, QStringLiteral("Nie mogę odczytać danych o przypisanych maszynach z bazy!"));
        editMaszyna->clear();
        memoOpis->clear();
        return;
    }
    m_machine = QStringList{row[1], row[3], QString(), QStringLiteral("OK")};
    memoOpis->setPlainText(row[0]);
    meUwagi->setPlainText(row[5]);
    editMaszyna->setText(row[3]);
}

void TPokazMaszynePraForm::sbSzukajClick() {
    const QStringList picked = core::CallModuleService(
        core::ModuleServices().machines.MachinePicker, QStringList(), static_cast<QWidget*>(this));
    // A cancelled pick keeps the machine shown.
    if (picked.size() < 2 || picked.last() != QLatin1String("OK"))
        return;
    m_machine = picked;
    editMaszyna->setText(picked[1]);
    memoOpis->clear();
}

void TPokazMaszynePraForm::Zmiany() {
    if (m_assignmentId != QLatin1String("0"))
        m_changed = true;
}

bool TPokazMaszynePraForm::validate(QString& machineId) {
    machineId = m_machine.isEmpty() ? QString() : NumberOr(m_machine[0], QString());
    if (editMaszyna->text().trimmed().isEmpty() || machineId.isEmpty()) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste"));
        return false;
    }
    return true;
}

int TPokazMaszynePraForm::InsertAssignment() {
    QString machine;
    if (!validate(machine))
        return -7099;
    const QString sql =
        QStringLiteral(
            " INSERT INTO pra2mas ( id_pra_p2m, id_mas_p2m, czynnosci_p2m, uwagi_p2m )  ") +
        QStringLiteral(" VALUES ( ") + QStringLiteral(" ") +
        NumberOr(m_employeeId, QStringLiteral("0")) + QStringLiteral(", ") + QStringLiteral(" ") +
        machine + QStringLiteral(", ") + QStringLiteral(" ") +
        quoted(memoOpis->toPlainText().trimmed()) + QStringLiteral(", ") + QStringLiteral(" ") +
        quoted(meUwagi->toPlainText().trimmed()) + QStringLiteral(" ") + QStringLiteral(" ) ");
    if (core::DMMaszyny->DoInsert(sql))
        return 1;
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać danych do bazy!"));
    return -1099;
}

int TPokazMaszynePraForm::UpdateAssignment() {
    QString machine;
    if (!validate(machine))
        return -7099;
    const QString sql = QStringLiteral(" UPDATE pra2mas  ") + QStringLiteral(" SET  ") +
                        QStringLiteral(" id_pra_p2m = ") +
                        NumberOr(m_employeeId, QStringLiteral("0")) + QStringLiteral(", ") +
                        QStringLiteral(" id_mas_p2m = ") + machine + QStringLiteral(", ") +
                        QStringLiteral(" czynnosci_p2m = ") +
                        quoted(memoOpis->toPlainText().trimmed()) + QStringLiteral(", ") +
                        QStringLiteral(" uwagi_p2m = ") + quoted(meUwagi->toPlainText().trimmed()) +
                        QStringLiteral(" ") + QStringLiteral(" WHERE id_p2m = ") +
                        NumberOr(m_assignmentId, QStringLiteral("0")) + QStringLiteral(" ");
    if (core::DMMaszyny->DoUpdate(sql))
        return 1;
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać danych do bazy!"));
    return -1099;
}

void TPokazMaszynePraForm::sbOKClick() {
    if (isNew(m_assignmentId)) {
        if (InsertAssignment() == 1)
            done(1);
        return;
    }
    if (m_changed) {
        if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) ==
            core::AlertYes) {
            if (UpdateAssignment() == 1)
                done(1);
            return;
        }
    }
    done(1);
}

void TPokazMaszynePraForm::sbAnulujClick() {
    done(2);
}

void TPokazMaszynePraForm::keyPressEvent(QKeyEvent* event) {
    if (!FormHasFocus(this)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        sbAnulujClick();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        sbOKClick();
    else
        event->ignore();
}

}  // namespace employees
