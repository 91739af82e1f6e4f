#include "employees/MaszynaPracownikFormUnit.h"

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
#include "platform/controls/XCheckBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

namespace {

bool isOk(const QStringList& answer) {
    return !answer.isEmpty() && answer.last() == QLatin1String("OK");
}

// The name of the machine's group, read in two steps as the machine record keeps it.
QString groupName(const QString& machineId) {
    const QString id = NumberOr(machineId, QString());
    if (id.isEmpty())
        return QString();
    core::TStringMap machine;
    if (core::SelectToMap(&machine, QStringLiteral("select * from maszyny where id_mas = ") + id +
                                        QStringLiteral(" ")) < 1)
        return QString();
    const QString group =
        NumberOr(core::PeekMapValue(&machine, QStringLiteral("ID_GRU_MAS")), QString());
    if (group.isEmpty())
        return QString();
    core::TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral("select * from grupa where id_gru = ") + group +
                                    QStringLiteral(" ")) < 1)
        return QString();
    return core::PeekMapValue(&row, QStringLiteral("NAZWA_GRU"));
}

}  // namespace

TMaszynaPracownikForm::TMaszynaPracownikForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TMaszynaPracownikForm"));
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
    grid->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
    auto* laMaszyna = new QLabel(QStringLiteral("Nazwa Maszyny:"), this);
    QFont bold = laMaszyna->font();
    bold.setBold(true);
    laMaszyna->setFont(bold);
    grid->addWidget(laMaszyna, 0, 1);
    editMaszyna = new TXEdit(this);
    editMaszyna->setObjectName(QStringLiteral("editMaszyna"));
    editMaszyna->setReadOnly(true);
    editMaszyna->setMaxLength(255);
    grid->addWidget(editMaszyna, 0, 2);
    sbSzukajMaszyny = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStyle::SP_FileDialogContentsView), this);
    sbSzukajMaszyny->setObjectName(QStringLiteral("sbSzukajMaszyny"));
    sbSzukajMaszyny->setToolTip(QStringLiteral("Szukaj Maszyny"));
    sbSzukajMaszyny->setFixedSize(26, 26);
    grid->addWidget(sbSzukajMaszyny, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Grupa:"), this), 1, 1);
    laGrupa = new QLabel(this);
    laGrupa->setObjectName(QStringLiteral("laGrupa"));
    grid->addWidget(laGrupa, 1, 2, 1, 2);
    xcbGrupa = new TXCheckBox(QStringLiteral("Przypisz wszystkie maszyny z tej samej grupy"), this);
    xcbGrupa->setObjectName(QStringLiteral("xcbGrupa"));
    grid->addWidget(xcbGrupa, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Zakres Obowiązków:"), this), 3, 1, Qt::AlignTop);
    memoOpis = new QPlainTextEdit(this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setFixedHeight(70);
    InstallKeyFilter(memoOpis);
    LimitLength(memoOpis, 255);
    grid->addWidget(memoOpis, 3, 2, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid, 1);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    connect(sbSzukajMaszyny, &QAbstractButton::clicked, this,
            &TMaszynaPracownikForm::sbSzukajClick);
    connect(sbOK, &QAbstractButton::clicked, this, &TMaszynaPracownikForm::sbOKClick);
    connect(sbAnuluj, &QAbstractButton::clicked, this, &TMaszynaPracownikForm::sbAnulujClick);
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
    m_machine.clear();
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT id_mas, nazwa_mas, opis_mas FROM maszyny WHERE nazwa_mas LIKE '") +
        core::EscapeLike(machineName) + QStringLiteral("' AND kod_mas LIKE '") +
        core::EscapeLike(machineCode) + QStringLiteral("' "));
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
    return show(QStringLiteral("Szczegóły Przypisania"));
}

QStringList TMaszynaPracownikForm::show(const QString& caption) {
    lblHeader->setText(caption);
    setWindowTitle(caption);
    m_answer = QStringList{QString(), QString(), QString(), QString(), QStringLiteral("CANCEL")};
    platform::ui::centerWindow(this, core::MainForm);
    platform::ui::ShowModal(this);
    return m_answer;
}

void TMaszynaPracownikForm::sbSzukajClick() {
    const QStringList picked = core::CallModuleService(
        core::ModuleServices().machines.MachinePicker, QStringList(), static_cast<QWidget*>(this));
    // A cancelled pick keeps the machine shown.
    if (!isOk(picked) || picked.size() < 2)
        return;
    m_machine = picked;
    const QString id = NumberOr(picked[0], QString());
    m_answer[0] = picked[0];
    m_answer[2] = picked[1];
    const QStringList code =
        id.isEmpty() ? QStringList{QStringLiteral("0")}
                     : core::DMMaszyny->DoSelect(QStringLiteral(" SELECT kod_mas FROM maszyny "
                                                                "WHERE id_mas = ") +
                                                 id + QStringLiteral(" "));
    if (code.size() == 2 && code.last() == QLatin1String("1")) {
        m_answer[1] = code.first();
    } else {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę znaleźć kodu maszyny!"));
        m_answer[1].clear();
    }
    if (!picked[1].isEmpty() && picked[1] != editMaszyna->text()) {
        editMaszyna->setText(picked[1]);
        laGrupa->setText(groupName(picked[0]));
    }
}

void TMaszynaPracownikForm::sbOKClick() {
    const QString id = m_machine.isEmpty() ? QString() : NumberOr(m_machine[0], QString());
    if (editMaszyna->text().trimmed().isEmpty() || id.isEmpty()) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste"));
        return;
    }
    const QStringList code = core::DMMaszyny->DoSelect(
        QStringLiteral("select kod_mas from maszyny where id_mas =") + id + QStringLiteral(" "));
    m_answer[1] = code.value(0);
    m_answer[2] = m_machine.value(1);
    m_answer[3] = memoOpis->toPlainText().trimmed();
    m_answer[4] = QStringLiteral("OK");
    done(1);
}

void TMaszynaPracownikForm::sbAnulujClick() {
    m_answer[4] = QStringLiteral("CANCEL");
    done(2);
}

void TMaszynaPracownikForm::keyPressEvent(QKeyEvent* event) {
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
