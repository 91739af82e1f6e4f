/*
 * Edits one location of a machine in the table lokalizacje: the place, and whether it is permanent
 * or holds for a period. Execute fills the form for a new location or through loadLocation, and
 * sbOKClick sends it to insertLocation or updateLocation, both of which pass validate first. The
 * permanent box rules the dates throughout: while it is ticked the pickers are disabled and the
 * literal methods give NULL for both. A permanent location is refused when the machine is found to
 * have another one.
 */
#include "machines/ufrLokalizacja.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "framework/uSlowniki.h"
#include "machines/MachineForms.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Also the answer when nothing was changed or the clerk declined to save, so a caller cannot take
// 1 as proof of a write.
constexpr int kSaved = 1;
constexpr int kCancelled = 2;
const QString kPeriodText = QStringLiteral("Data 'Od' nie może być późniejsza niż data 'Do'!");

// Used for location and machine ids alike. The text is compared as it is, so a lone space does not
// count as new.
bool isNewId(const QString& id) {
    return id.isEmpty() || id == QLatin1String("0");
}

// A date of the database as the program stores it (short date format, or ISO).
QDate readDate(const QString& text) {
    // Ten characters drop a time part: "2024-03-05 08:00:00" is cut to "2024-03-05", which the ISO
    // attempt reads if the short format does not fit. Text that fits neither gives an invalid
    // QDate, which the caller gets unchanged.
    QDate date = QDate::fromString(text.left(10), platform::db::shortDateFormat());
    if (!date.isValid())
        date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return date;
}

}  // namespace

TfrLokalizacja::TfrLokalizacja(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrLokalizacja"));
    setWindowTitle(QStringLiteral("Lokalizacja"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    machines::paintPanel(this, 15391696);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = machines::headerLabel(QString(), this);
    layout->addWidget(lblHeader);
    auto* body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(new QLabel(QStringLiteral(" Nazwa Maszyny:"), this), 0, 0, 1, 4);
    lblNazwaMaszyny = new QLabel(this);
    lblNazwaMaszyny->setObjectName(QStringLiteral("lblNazwaMaszyny"));
    QFont bold = lblNazwaMaszyny->font();
    bold.setBold(true);
    lblNazwaMaszyny->setFont(bold);
    body->addWidget(lblNazwaMaszyny, 1, 0, 1, 4);
    body->addWidget(new QLabel(QStringLiteral("Miejsce:"), this), 2, 0);
    edMiejsce = new TXEdit(this);
    edMiejsce->setObjectName(QStringLiteral("edMiejsce"));
    // Read-only because the name has to match m_placeId; sbLokalizacjaClick changes the two
    // together.
    edMiejsce->setReadOnly(true);
    edMiejsce->SetLengthLimit(255);
    body->addWidget(edMiejsce, 2, 1, 1, 2);
    sbLokalizacja =
        machines::toolButton(this, QStringLiteral("sbLokalizacja"),
                             QStringLiteral("Wybierz Lokalizację"), QStyle::SP_DirOpenIcon);
    body->addWidget(sbLokalizacja, 2, 3);
    body->addWidget(new QLabel(QStringLiteral("Lokalizacja:"), this), 3, 0);
    ckLokalizacja = new QCheckBox(QStringLiteral("stała"), this);
    ckLokalizacja->setObjectName(QStringLiteral("ckLokalizacja"));
    body->addWidget(ckLokalizacja, 3, 1, 1, 3);
    lblOd = new QLabel(QStringLiteral("Od:"), this);
    body->addWidget(lblOd, 4, 0);
    dtOd = new TXDateTimePicker(this);
    dtOd->setObjectName(QStringLiteral("dtOd"));
    dtOd->setShowCheckBox(false);
    dtOd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    body->addWidget(dtOd, 4, 1);
    lblDo = new QLabel(QStringLiteral("Do:"), this);
    body->addWidget(lblDo, 5, 0);
    dtDo = new TXDateTimePicker(this);
    dtDo->setObjectName(QStringLiteral("dtDo"));
    dtDo->setShowCheckBox(true);
    dtDo->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    body->addWidget(dtDo, 5, 1);
    layout->addLayout(body);
    layout->addWidget(machines::okCancelBar(this, sbOK, sbAnuluj));

    edMiejsce->installEventFilter(this);
    machines::installKeyFilter(edMiejsce);
    // The place's id comes with its name from the places dictionary; the dates are written
    // as none while the location is the permanent one.
    m_columns = new core::CardColumns(this);
    m_columns->bind({QStringLiteral("miejsce_lok"), QStringLiteral("id_mie_lok")}, edMiejsce);
    m_columns->bind(
        {QStringLiteral("stala_lok"), QStringLiteral("data_od_lok"), QStringLiteral("data_do_lok")},
        ckLokalizacja);
    // The dates are bound to the check box and again to their own pickers, since a change of
    // either alters what fromLiteral and toLiteral write.
    m_columns->bind(QStringLiteral("data_od_lok"), dtOd);
    m_columns->bind(QStringLiteral("data_do_lok"), dtDo);
    // The period of a location that is not the permanent one is checked again on the row as
    // the save stores it.
    m_columns->check().addRule([](const core::TStringMap& row) {
        // An empty text means the rule has no objection. A permanent row skips the period check,
        // and its flag is recognised without regard to case or outer spaces.
        const bool permanent = core::PeekMapValue(&row, QStringLiteral("STALA_LOK"))
                                   .trimmed()
                                   .compare(QStringLiteral("Tak"), Qt::CaseInsensitive) == 0;
        return permanent ? QString()
                         : core::PeriodRule(QStringLiteral("data_od_lok"),
                                            QStringLiteral("data_do_lok"), kPeriodText)(row);
    });
    // The clicked signal follows the clerk's click but not setChecked, so Execute and loadLocation
    // call setDatesEnabled themselves after they set the box.
    core::Connect(ckLokalizacja, &QCheckBox::clicked, this, &TfrLokalizacja::ckLokalizacjaClick);
    core::Connect(sbLokalizacja, &QAbstractButton::clicked, this,
                  &TfrLokalizacja::sbLokalizacjaClick);
    core::Connect(sbOK, &QPushButton::clicked, this, &TfrLokalizacja::sbOKClick);
    core::Connect(sbAnuluj, &QPushButton::clicked, this, &TfrLokalizacja::sbAnulujClick);
    resize(360, 230);
}

int TfrLokalizacja::Execute(const QString& locationId, int accessLevel, const QString& machineId,
                            const QString& machineLabel) {
    m_locationId = locationId;
    m_accessLevel = accessLevel;
    m_machineId = machineId;
    lblNazwaMaszyny->setText(machineLabel);
    // Without a machine the form is not shown, as a new row would have no id_mas_lok to belong to.
    if (isNewId(machineId))
        return kCancelled;
    m_columns->closed();
    if (isNewId(locationId)) {
        lblHeader->setText(QStringLiteral("Dodaj Lokalizację"));
        // A new location starts as permanent, so the dates are disabled; today is what the clerk
        // finds in them after unticking the box.
        ckLokalizacja->setChecked(true);
        dtOd->setPickerDate(platform::clock::Today());
        dtDo->setPickerDate(platform::clock::Today());
        setDatesEnabled(false);
    } else {
        lblHeader->setText(QStringLiteral("Szczegóły Lokalizacji"));
        if (!core::ReadWhole([this] { loadLocation(); }))
            return kCancelled;
    }
    m_columns->opened(isNewId(locationId));
    setWindowTitle(lblHeader->text());
    platform::ui::centerWindow(this);
    return platform::ui::ShowModal(this);
}

void TfrLokalizacja::loadLocation() {
    // Called ahead of the form's own SELECT, so the row kept for comparison at the save is not
    // newer than the one on the screen.
    m_columns->remember(QStringLiteral("lokalizacje"), QStringLiteral("id_lok"), m_locationId);
    core::TStringMap row;
    const int found = core::SelectToMap(
        &row, QStringLiteral(" SELECT miejsce_lok, stala_lok, data_od_lok, data_do_lok, "
                             "id_mas_lok, id_mie_lok FROM lokalizacje WHERE id_lok = ") +
                  core::SqlId(m_locationId) + QStringLiteral(" "));
    // Without exactly one row the form is set to no place, an unticked box and today in both
    // pickers, with the dates enabled.
    if (found != 1) {
        dtOd->setPickerDate(platform::clock::Today());
        dtDo->setPickerDate(platform::clock::Today());
        edMiejsce->clear();
        ckLokalizacja->setChecked(false);
        setDatesEnabled(true);
        return;
    }
    m_placeId = core::PeekMapValue(&row, QStringLiteral("ID_MIE_LOK"));
    edMiejsce->setText(core::PeekMapValue(&row, QStringLiteral("MIEJSCE_LOK")));
    // For a permanent location the stored dates are not shown: today is a filler in the disabled
    // pickers, and the end is unticked, so that unticking the box starts from an open period.
    if (core::PeekMapValue(&row, QStringLiteral("STALA_LOK")).toUpper() == QLatin1String("TAK")) {
        ckLokalizacja->setChecked(true);
        dtOd->setPickerDate(platform::clock::Today());
        dtDo->setPickerDate(platform::clock::Today());
        dtDo->setChecked(false);
        setDatesEnabled(false);
        return;
    }
    ckLokalizacja->setChecked(false);
    setDatesEnabled(true);
    dtOd->setPickerDate(readDate(core::PeekMapValue(&row, QStringLiteral("DATA_OD_LOK"))));
    const QString to = core::PeekMapValue(&row, QStringLiteral("DATA_DO_LOK"));
    // No end date means a period still open. The picker then holds today but unticked, and
    // toLiteral turns that back into NULL.
    if (to.isEmpty()) {
        dtDo->setPickerDate(platform::clock::Today());
        dtDo->setChecked(false);
    } else {
        dtDo->setPickerDate(readDate(to));
        dtDo->setChecked(true);
    }
}

void TfrLokalizacja::setDatesEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(dtOd), static_cast<QWidget*>(dtDo),
                       static_cast<QWidget*>(lblOd), static_cast<QWidget*>(lblDo)})
        w->setEnabled(enabled);
}

void TfrLokalizacja::ckLokalizacjaClick() {
    setDatesEnabled(!ckLokalizacja->isChecked());
}

void TfrLokalizacja::sbLokalizacjaClick() {
    core::TStringMap map;
    if (PickLocation(&map, this) != 1)
        return;
    edMiejsce->setText(core::PeekMapValue(&map, QStringLiteral("NAZWA_MIE")));
    m_placeId = core::PeekMapValue(&map, QStringLiteral("ID_MIE"));
}

// The checks that need no database come first. The clerk has been told the reason by the time
// false is returned, so the callers just stop.
bool TfrLokalizacja::validate() {
    if (edMiejsce->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Miejsce' nie może być puste!"));
        return false;
    }
    // Equal dates pass, as does an unticked end: 1 March to 1 March is accepted, 2 March to 1
    // March is refused.
    if (!ckLokalizacja->isChecked() && dtDo->isChecked() &&
        dtOd->pickerDate() > dtDo->pickerDate()) {
        core::ShowAlert(core::AlertWarning, kPeriodText);
        return false;
    }
    if (ckLokalizacja->isChecked()) {
        QString sql =
            QStringLiteral(" SELECT COUNT(stala_lok) FROM lokalizacje WHERE id_mas_lok = ") +
            core::SqlId(m_machineId) + QStringLiteral(" AND stala_lok = 'Tak' ");
        // The edited row is left out of the count. For location 7 of machine 3 the query counts
        // rows with id_mas_lok = 3, stala_lok = 'Tak' and id_lok <> 7; 0 lets the save go on, 1
        // refuses it.
        if (!isNewId(m_locationId))
            sql +=
                QStringLiteral(" AND id_lok <> ") + core::SqlId(m_locationId) + QStringLiteral(" ");
        QStringList answer;
        // A count not read (told) refuses the save: a second fixed location is never written
        // on what was not read.
        if (core::SelectToVector(answer, sql) != 0)
            return false;
        if (answer.size() == 1 && answer.first().toInt() > 0) {
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral("Dana maszyna posiada już stałą lokalizację!\nMaszyna "
                                           "nie może posiadać dwóch stałych lokalizacji!"));
            return false;
        }
    }
    return true;
}

// Gives the literal with its quotes. The spelling 'Tak' must stay the one that validate counts and
// loadLocation recognises.
QString TfrLokalizacja::permanentLiteral() const {
    return ckLokalizacja->isChecked() ? QStringLiteral("'Tak'") : QStringLiteral("'Nie'");
}

QString TfrLokalizacja::fromLiteral() const {
    return ckLokalizacja->isChecked() ? QStringLiteral("NULL")
                                      : core::DateLiteral(dtOd->pickerDate());
}

// NULL has two causes here, a permanent location or an unticked end. With the box off, a start of
// 2024-03-01 and no end, the row gets that date and NULL.
QString TfrLokalizacja::toLiteral() const {
    if (ckLokalizacja->isChecked() || !dtDo->isChecked())
        return QStringLiteral("NULL");
    return core::DateLiteral(dtDo->pickerDate());
}

bool TfrLokalizacja::insertLocation() {
    if (!validate())
        return false;
    // The machine id is written here but left out of assignments, so an update keeps the location
    // with its machine.
    const QString sql =
        QStringLiteral(
            " INSERT INTO lokalizacje ( miejsce_lok, stala_lok, data_od_lok, "
            "data_do_lok, id_mas_lok, id_mie_lok ) ") +
        QStringLiteral(" VALUES ( ") + core::TextLiteral(edMiejsce->text().trimmed()) +
        QStringLiteral(", ") + permanentLiteral() + QStringLiteral(", ") + fromLiteral() +
        QStringLiteral(", ") + toLiteral() + QStringLiteral(", ") + core::SqlId(m_machineId) +
        QStringLiteral(", ") + core::SqlId(m_placeId) + QStringLiteral(" ) ");
    if (!core::DMMaszyny->DoInsert(sql)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę dodać wpisu do bazy danych!"));
        return false;
    }
    // Asked for right after the insert, while the last identity is that of the new row. With it
    // kept, isNewId no longer holds for this form.
    m_locationId = QString::number(core::LastIdentity(QStringLiteral("LOKALIZACJE")));
    return true;
}

QStringList TfrLokalizacja::assignments() const {
    return {QStringLiteral("miejsce_lok = ") + core::TextLiteral(edMiejsce->text().trimmed()),
            QStringLiteral("stala_lok = ") + permanentLiteral(),
            QStringLiteral("data_od_lok = ") + fromLiteral(),
            QStringLiteral("data_do_lok = ") + toLiteral(),
            QStringLiteral("id_mie_lok = ") + core::SqlId(m_placeId)};
}

bool TfrLokalizacja::updateLocation() {
    if (!validate())
        return false;
    // A column none of whose fields was changed since the opening keeps what is stored (a
    // date with its time, a flag in other letters, a place with spaces around).
    const QStringList assignments =
        m_columns->changes().assignmentsOf(this->assignments(), QStringLiteral("id_lok"));
    const QString sql =
        QStringLiteral(" UPDATE lokalizacje SET ") + assignments.join(QStringLiteral(", ")) +
        QStringLiteral(" WHERE id_lok = ") + core::SqlId(m_locationId) + QStringLiteral(" ");
    return core::RunCardSave(&m_columns->changes(), QStringLiteral("Nie mogę aktualizować danych!"),
                             [&] { return core::DMMaszyny->DoUpdate(sql); });
}

void TfrLokalizacja::sbOKClick() {
    if (isNewId(m_locationId)) {
        if (insertLocation())
            done(kSaved);
        return;
    }
    // With nothing changed no check and no statement runs, and the form closes as saved.
    if (!m_columns->anyChanged()) {
        done(kSaved);
        return;
    }
    // An answer other than Yes drops the edits and still closes with kSaved. After Yes, a failed
    // update leaves the form open with its entries.
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) !=
        core::AlertYes) {
        done(kSaved);
        return;
    }
    if (updateLocation())
        done(kSaved);
}

void TfrLokalizacja::sbAnulujClick() {
    done(kCancelled);
}

void TfrLokalizacja::keyPressEvent(QKeyEvent* event) {
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}

bool TfrLokalizacja::eventFilter(QObject* watched, QEvent* event) {
    // Lets the place field answer the same keys as the form: the filter sees the press before the
    // field does, and true keeps it from going further. The type test must stay ahead of the cast,
    // which is right for key events alone.
    if (watched == edMiejsce && event->type() == QEvent::KeyPress &&
        core::HandleOkCancelKeys(
            static_cast<QKeyEvent*>(event), [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
