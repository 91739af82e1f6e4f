#include "employees/SzkolenieFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "calendar/uKalendarzSync.h"
#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "employees/PracownicyGui.h"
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

// Capitals in the letters a to z only; the database's UCASE does the others.
QString upperLatin(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    }
    return result;
}

QString dateText(const TXDateTimePicker* picker) {
    return picker->pickerDate().toString(platform::db::shortDateFormat());
}

const QString kDuplicate =
    QStringLiteral("Dane szkolenie już istnieje w bazie!\nNie można dodać szkolenia!");

}  // namespace

TSzkolenieForm::TSzkolenieForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TSzkolenieForm"));
    setWindowTitle(QStringLiteral("Szkolenie"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader =
        new platform::ui::THeaderLabel(QStringLiteral("Dodaj Szkolenie"), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 8, 10, 8);
    auto* laNazwa = new QLabel(QStringLiteral(" Rodzaj/Nazwa:"), this);
    QFont bold = laNazwa->font();
    bold.setBold(true);
    laNazwa->setFont(bold);
    grid->addWidget(laNazwa, 0, 0);
    editNazwa = new TXEdit(this);
    editNazwa->setObjectName(QStringLiteral("editNazwa"));
    editNazwa->setMaxLength(255);
    grid->addWidget(editNazwa, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Data Rozpoczęcia Szkolenia:"), this), 1, 0);
    dtpSzkolenia = new TXDateTimePicker(this);
    dtpSzkolenia->setObjectName(QStringLiteral("dtpSzkolenia"));
    grid->addWidget(dtpSzkolenia, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral(" Data Zakończenia Szkolenia:"), this), 2, 0);
    dtpKoniecSzkolenia = new TXDateTimePicker(this);
    dtpKoniecSzkolenia->setObjectName(QStringLiteral("dtpKoniecSzkolenia"));
    grid->addWidget(dtpKoniecSzkolenia, 2, 1, Qt::AlignLeft);
    for (TXDateTimePicker* picker : {dtpSzkolenia, dtpKoniecSzkolenia}) {
        picker->setShowCheckBox(false);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* laProwadzacy = new QLabel(QStringLiteral(" Prowadzący Szkolenie:"), this);
    laProwadzacy->setFont(bold);
    grid->addWidget(laProwadzacy, 3, 0);
    editProwadzacy = new TXEdit(this);
    editProwadzacy->setObjectName(QStringLiteral("editProwadzacy"));
    editProwadzacy->setMaxLength(255);
    grid->addWidget(editProwadzacy, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Opis:"), this), 4, 0, Qt::AlignTop);
    memoOpis = new QPlainTextEdit(this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setFixedHeight(70);
    InstallKeyFilter(memoOpis);
    LimitLength(memoOpis, 255);
    grid->addWidget(memoOpis, 4, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid, 1);
    setTabOrder(editNazwa, dtpSzkolenia);
    setTabOrder(dtpSzkolenia, dtpKoniecSzkolenia);
    setTabOrder(dtpKoniecSzkolenia, editProwadzacy);
    setTabOrder(editProwadzacy, memoOpis);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    connect(sbOK, &QAbstractButton::clicked, this, &TSzkolenieForm::sbOKClick);
    connect(sbAnuluj, &QAbstractButton::clicked, this, &TSzkolenieForm::sbAnulujClick);
    for (TXEdit* edit : {editNazwa, editProwadzacy}) {
        connect(edit, &TXEdit::OnKeyPress, this, [](QChar& key) { key = core::FilterKey(key); });
        connect(edit, &QLineEdit::textChanged, this, &TSzkolenieForm::Zmiany);
    }
    connect(memoOpis, &QPlainTextEdit::textChanged, this, &TSzkolenieForm::Zmiany);
    for (TXDateTimePicker* picker : {dtpSzkolenia, dtpKoniecSzkolenia})
        connect(picker, &platform::ui::TCheckDatePicker::dateChanged, this,
                &TSzkolenieForm::Zmiany);
    resize(460, 280);
}

int TSzkolenieForm::Execute(const QString& trainingId, int accessLevel) {
    m_trainingId = trainingId;
    m_accessLevel = accessLevel;
    const QString caption = isNew(trainingId) ? QStringLiteral("Dodaj Szkolenie")
                                              : QStringLiteral("Szczegóły Szkolenia");
    lblHeader->setText(caption);
    setWindowTitle(caption);
    if (isNew(trainingId))
        clearFields();
    else
        load();
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

QString TSzkolenieForm::EditAndGetName(const QString& trainingId, int accessLevel) {
    return Execute(trainingId, accessLevel) == 1 ? editNazwa->text() : QString();
}

void TSzkolenieForm::clearFields() {
    dtpSzkolenia->setPickerDate(QDate::currentDate());
    dtpKoniecSzkolenia->setPickerDate(QDate::currentDate());
    editNazwa->clear();
    editProwadzacy->clear();
    memoOpis->clear();
}

void TSzkolenieForm::load() {
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT data_szk, prowadzacy_szk, nazwa_szk, opis_szk, data_koniec_szk "
                       " FROM szkolenia WHERE id_szk = ") +
        NumberOr(m_trainingId, QStringLiteral("0")) + QStringLiteral(" "));
    if (row.size() != 6 || row.last() != QLatin1String("1")) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Nie mogę odczytać danych o szkoleniu z bazy!"));
        clearFields();
        return;
    }
    // A stored training without a date shows today.
    const auto toDate = [](const QString& text) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        return date.isValid() ? date : QDate::currentDate();
    };
    dtpSzkolenia->setPickerDate(toDate(row[0]));
    editProwadzacy->setText(row[1]);
    editNazwa->setText(row[2]);
    memoOpis->setPlainText(row[3]);
    dtpKoniecSzkolenia->setPickerDate(toDate(row[4]));
}

void TSzkolenieForm::Zmiany() {
    if (!isNew(m_trainingId))
        m_changed = true;
}

bool TSzkolenieForm::validate() {
    if (editNazwa->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste"));
        return false;
    }
    if (editProwadzacy->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Pole 'Prowadzący Szkolenie' nie może być puste"));
        return false;
    }
    if (dtpKoniecSzkolenia->pickerDate() < dtpSzkolenia->pickerDate()) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Data zakończenia szkolenia nie może być wcześniejsza niż "
                                       "data rozpoczęcia szkolenia!"));
        return false;
    }
    return true;
}

bool TSzkolenieForm::isUnique(const QString& excludeCondition) {
    QStringList found;
    try {
        found = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_szk FROM szkolenia WHERE data_szk LIKE CDATE('") +
            dateText(dtpSzkolenia) + QStringLiteral("') AND prowadzacy_szk LIKE UCASE(") +
            likePattern(upperLatin(editProwadzacy->text().trimmed())) +
            QStringLiteral(") AND nazwa_szk LIKE UCASE(") +
            likePattern(upperLatin(editNazwa->text().trimmed())) +
            QStringLiteral(") AND opis_szk LIKE ") +
            likePattern(memoOpis->toPlainText().trimmed()) +
            QStringLiteral(" AND data_koniec_szk LIKE CDATE('") + dateText(dtpKoniecSzkolenia) +
            QStringLiteral("') ") + excludeCondition);
    } catch (const std::exception&) {
        found.clear();
    }
    if (!found.isEmpty() && found.last() == QLatin1String("0"))
        return true;
    core::ShowAlert(core::AlertError, kDuplicate);
    return false;
}

int TSzkolenieForm::InsertTraining() {
    if (!validate())
        return -7099;
    if (!isUnique(QString()))
        return -1099;
    const QString sql =
        QStringLiteral(
            " INSERT INTO szkolenia ( data_szk, prowadzacy_szk, nazwa_szk, opis_szk, "
            "data_koniec_szk )  VALUES ( ") +
        quoted(dateText(dtpSzkolenia)) + QStringLiteral(", UCASE(") +
        quoted(upperLatin(editProwadzacy->text().trimmed())) + QStringLiteral("), UCASE(") +
        quoted(upperLatin(editNazwa->text().trimmed())) + QStringLiteral("), ") +
        quoted(memoOpis->toPlainText().trimmed()) + QStringLiteral(", ") +
        quoted(dateText(dtpKoniecSzkolenia)) + QStringLiteral(" ) ");
    if (!core::DMMaszyny->DoInsert(sql)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można dodać szkolenia do bazy danych!"));
        return -1099;
    }
    // The row this connection just inserted, not the highest id of any workstation.
    const int id = core::LastIdentity(QStringLiteral("SZKOLENIA"));
    if (id > 0)
        calendar::SyncTrainingEvent(QString::number(id));
    return 1;
}

int TSzkolenieForm::UpdateTraining() {
    if (!validate())
        return -7099;
    const QString id = NumberOr(m_trainingId, QStringLiteral("0"));
    if (!isUnique(QStringLiteral(" AND id_szk <> ") + id + QStringLiteral(" ")))
        return -1099;
    const QString sql =
        QStringLiteral(" UPDATE szkolenia SET data_szk = ") + quoted(dateText(dtpSzkolenia)) +
        QStringLiteral(", prowadzacy_szk = UCASE(") +
        quoted(upperLatin(editProwadzacy->text().trimmed())) +
        QStringLiteral("), nazwa_szk = UCASE(") + quoted(upperLatin(editNazwa->text().trimmed())) +
        QStringLiteral("), opis_szk = ") + quoted(memoOpis->toPlainText().trimmed()) +
        QStringLiteral(", data_koniec_szk = ") + quoted(dateText(dtpKoniecSzkolenia)) +
        QStringLiteral(" WHERE id_szk = ") + id + QStringLiteral(" ");
    if (!core::DMMaszyny->DoUpdate(sql)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można aktualizować danych szkolenia!"));
        return -1099;
    }
    calendar::SyncTrainingEvent(id);
    return 1;
}

void TSzkolenieForm::sbOKClick() {
    if (isNew(m_trainingId)) {
        if (InsertTraining() == 1)
            done(1);
        return;
    }
    if (m_changed &&
        core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) ==
            core::AlertYes) {
        if (UpdateTraining() == 1)
            done(1);
        return;
    }
    done(1);
}

void TSzkolenieForm::sbAnulujClick() {
    done(2);
}

void TSzkolenieForm::keyPressEvent(QKeyEvent* event) {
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
