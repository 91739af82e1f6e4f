#include "employees/PraUprawnienieFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "employees/PracownicyGui.h"
#include "platform/controls/XCheckBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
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

QString likePattern(const QString& text) {
    return QLatin1Char('\'') + core::EscapeLike(text) + QLatin1Char('\'');
}

}  // namespace

TPraUprawnienieForm::TPraUprawnienieForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPraUprawnienieForm"));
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
    grid->addWidget(picture, 0, 0, 6, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral(" Nazwisko i Imię Pracownika:"), this), 0, 1, 1, 2);
    lblPracownik = new QLabel(this);
    lblPracownik->setObjectName(QStringLiteral("lblPracownik"));
    QFont bold = lblPracownik->font();
    bold.setBold(true);
    lblPracownik->setFont(bold);
    grid->addWidget(lblPracownik, 1, 1, 1, 2);
    auto* laNazwa = new QLabel(QStringLiteral("Nazwa:"), this);
    laNazwa->setFont(bold);
    grid->addWidget(laNazwa, 2, 1);
    editNazwa = new TXEdit(this);
    editNazwa->setObjectName(QStringLiteral("editNazwa"));
    editNazwa->setMaxLength(255);
    grid->addWidget(editNazwa, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), this), 3, 1, Qt::AlignTop);
    memoOpis = new QPlainTextEdit(this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setFixedHeight(60);
    memoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    InstallKeyFilter(memoOpis);
    LimitLength(memoOpis, 255);
    grid->addWidget(memoOpis, 3, 2);
    xcbUprawnienie = new TXCheckBox(QStringLiteral("Uprawnienie bezterminowe"), this);
    xcbUprawnienie->setObjectName(QStringLiteral("xcbUprawnienie"));
    grid->addWidget(xcbUprawnienie, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("Data Wygaśnięcia:"), this), 5, 1);
    dtpWygasniecie = new TXDateTimePicker(this);
    dtpWygasniecie->setObjectName(QStringLiteral("dtpWygasniecie"));
    dtpWygasniecie->setShowCheckBox(false);
    dtpWygasniecie->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(dtpWygasniecie, 5, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid, 1);
    setTabOrder(editNazwa, memoOpis);
    setTabOrder(memoOpis, xcbUprawnienie);
    setTabOrder(xcbUprawnienie, dtpWygasniecie);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    connect(sbOK, &QAbstractButton::clicked, this, &TPraUprawnienieForm::sbOKClick);
    connect(sbAnuluj, &QAbstractButton::clicked, this, &TPraUprawnienieForm::sbAnulujClick);
    connect(editNazwa, &TXEdit::OnKeyPress, this, [](QChar& key) { key = core::FilterKey(key); });
    connect(editNazwa, &QLineEdit::textChanged, this, &TPraUprawnienieForm::Zmiany);
    connect(memoOpis, &QPlainTextEdit::textChanged, this, &TPraUprawnienieForm::Zmiany);
    connect(xcbUprawnienie, &QCheckBox::toggled, this, &TPraUprawnienieForm::xcbUprawnienieClick);
    resize(460, 300);
}

int TPraUprawnienieForm::Execute(const QString& permissionId, int accessLevel,
                                 const QString& employeeId, const QString& surname,
                                 const QString& firstName) {
    m_permissionId = permissionId;
    m_accessLevel = accessLevel;
    m_employeeId = employeeId;
    lblPracownik->setText(surname + QStringLiteral(" ") + firstName);
    const QString caption = isNew(permissionId) ? QStringLiteral("Dodaj Uprawnienie")
                                                : QStringLiteral("Szczegóły Uprawnienia");
    lblHeader->setText(caption);
    setWindowTitle(caption);
    if (isNew(permissionId))
        ClearFields();
    else
        LoadPermission();
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

void TPraUprawnienieForm::ClearFields() {
    editNazwa->clear();
    memoOpis->clear();
    dtpWygasniecie->setPickerDate(QDate::currentDate());
    xcbUprawnienie->setChecked(false);
    dtpWygasniecie->setEnabled(true);
}

void TPraUprawnienieForm::LoadPermission() {
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT nazwa_upr, opis_upr, data_wygasniecia_upr, bezterminowe_upr "
                       " FROM uprawnienia WHERE id_upr = ") +
        NumberOr(m_permissionId, QStringLiteral("0")) + QStringLiteral(" "));
    if (row.size() != 5 || row.last() != QLatin1String("1")) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Nie mogę odczytać danych o uprawnieniu z bazy!"));
        ClearFields();
        return;
    }
    memoOpis->setPlainText(row[1]);
    editNazwa->setText(row[0]);
    dtpWygasniecie->setPickerDate(QDate::fromString(row[2].left(10), Qt::ISODate));
    xcbUprawnienie->setChecked(row[3].trimmed().toUpper() == QLatin1String("TAK"));
    xcbUprawnienieClick();
}

void TPraUprawnienieForm::xcbUprawnienieClick() {
    const bool open = !xcbUprawnienie->isChecked();
    if (open && !dtpWygasniecie->isEnabled())
        dtpWygasniecie->setPickerDate(QDate::currentDate());
    dtpWygasniecie->setEnabled(open);
}

void TPraUprawnienieForm::Zmiany() {
    if (!isNew(m_permissionId))
        m_changed = true;
}

bool TPraUprawnienieForm::prepare(const QString& excludeCondition, QString& flag) {
    // An indefinite permission is compared with the no-expiry date it is stored with.
    const QDate expiry = xcbUprawnienie->isChecked()
                             ? QDate::fromString(core::NoExpiryDate, Qt::ISODate)
                             : dtpWygasniecie->pickerDate();
    QStringList found;
    try {
        found = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_upr FROM uprawnienia WHERE id_pra_upr = ") +
            NumberOr(m_employeeId, QStringLiteral("0")) +
            QStringLiteral(" AND nazwa_upr LIKE UCASE(") +
            likePattern((editNazwa->text().trimmed())) + QStringLiteral(") AND opis_upr LIKE ") +
            likePattern((memoOpis->toPlainText().trimmed())) +
            QStringLiteral(" AND data_wygasniecia_upr LIKE CDATE('") +
            expiry.toString(platform::db::shortDateFormat()) + QStringLiteral("')") +
            excludeCondition);
    } catch (const std::exception&) {
        found.clear();
    }
    if (found.isEmpty() || found.last() != QLatin1String("0")) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Podane uprawnienie istnieje już w bazie!"));
        return false;
    }
    flag = QStringLiteral("Nie");
    if (xcbUprawnienie->isChecked()) {
        dtpWygasniecie->setPickerDate(QDate::fromString(core::NoExpiryDate, Qt::ISODate));
        flag = QStringLiteral("Tak");
    }
    return true;
}

int TPraUprawnienieForm::InsertPermission() {
    if (editNazwa->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste!"));
        return -7099;
    }
    QString flag;
    if (!prepare(QString(), flag))
        return -1099;
    const QString sql =
        QStringLiteral(
            " INSERT INTO uprawnienia ( nazwa_upr, opis_upr, data_wygasniecia_upr, "
            "bezterminowe_upr , id_pra_upr )   VALUES ( UCASE(") +
        quoted(editNazwa->text().trimmed()) + QStringLiteral("), ") +
        quoted(memoOpis->toPlainText().trimmed()) + QStringLiteral(", ") +
        quoted(dtpWygasniecie->pickerDate().toString(platform::db::shortDateFormat())) +
        QStringLiteral(", ") + quoted(flag) + QStringLiteral(", ") +
        NumberOr(m_employeeId, QStringLiteral("0")) + QStringLiteral(" ) ");
    if (core::DMMaszyny->DoInsert(sql))
        return 1;
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać danych do bazy!"));
    return -1099;
}

int TPraUprawnienieForm::UpdatePermission() {
    const QString id = NumberOr(m_permissionId, QStringLiteral("0"));
    if (editNazwa->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste!"));
        return -7099;
    }
    QString flag;
    if (!prepare(QStringLiteral(" AND id_upr <> ") + id, flag))
        return -1099;
    const QString sql =
        QStringLiteral(" UPDATE uprawnienia SET id_pra_upr = ") +
        NumberOr(m_employeeId, QStringLiteral("0")) + QStringLiteral(", nazwa_upr = UCASE(") +
        quoted(editNazwa->text().trimmed()) + QStringLiteral("), opis_upr = ") +
        quoted(memoOpis->toPlainText().trimmed()) + QStringLiteral(", data_wygasniecia_upr = ") +
        quoted(dtpWygasniecie->pickerDate().toString(platform::db::shortDateFormat())) +
        QStringLiteral(", bezterminowe_upr = ") + quoted(flag) +
        QStringLiteral(" WHERE id_upr = ") + id + QStringLiteral(" ");
    if (core::DMMaszyny->DoUpdate(sql))
        return 1;
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać danych do bazy!"));
    return -1099;
}

void TPraUprawnienieForm::sbOKClick() {
    if (isNew(m_permissionId)) {
        if (InsertPermission() == 1)
            done(1);
        return;
    }
    if (m_changed &&
        core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) ==
            core::AlertYes) {
        if (UpdatePermission() == 1)
            done(1);
        return;
    }
    done(1);
}

void TPraUprawnienieForm::sbAnulujClick() {
    done(2);
}

void TPraUprawnienieForm::keyPressEvent(QKeyEvent* event) {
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
