/*
 * Builds a modal form for one row of the table grupa and writes it back as an INSERT or an UPDATE.
 * Execute picks the mode from the id it gets, fills the fields, blank or through loadGroup, and
 * then opens m_columns, so that the filled values are the base from which changes are counted.
 * sbOKClick checks the typed name against the other groups before it builds its statement. The
 * outcome reaches the caller as the dialog's result code, while a declined or refused update keeps
 * the form open.
 */
#include "machines/ufrGrupaMaszyny.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "machines/MachineForms.h"
#include "machines/MaszynyFrameServices.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace {

const char* const kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

}  // namespace

TfrGrupaMaszyny::TfrGrupaMaszyny(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrGrupaMaszyny"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    machines::paintPanel(this, 15391696);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = machines::headerLabel(QString(), this);
    layout->addWidget(lblHeader);

    auto* body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(new QLabel(QStringLiteral("Nazwa:"), this), 0, 0);
    editNazwa = new TXEdit(this);
    editNazwa->setObjectName(QStringLiteral("editNazwa"));
    editNazwa->SetLengthLimit(255);
    body->addWidget(editNazwa, 0, 1, 1, 3);
    body->addWidget(new QLabel(QStringLiteral("Opis:"), this), 1, 0, Qt::AlignTop);
    memoOpis = new QPlainTextEdit(this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoOpis->setFixedHeight(60);
    body->addWidget(memoOpis, 1, 1, 1, 3);
    for (int i = 0; i < 10; ++i) {
        auto* edit = new TXEdit(this);
        edit->setObjectName(QStringLiteral("xedCecha%1").arg(i + 1));
        edit->SetLengthLimit(50);
        xedCecha << edit;
        // Fills two blocks of five rows below the name and description: index 7 lands in row 2 + 7
        // % 5 = 4, with its label "Cecha VIII:" in column 2 and its field in column 3.
        const int row = 2 + i % 5;
        const int column = i < 5 ? 0 : 2;
        body->addWidget(new QLabel(QStringLiteral("Cecha %1:").arg(QLatin1String(kRoman[i])), this),
                        row, column);
        body->addWidget(edit, row, column + 1);
    }
    body->setColumnStretch(1, 1);
    body->setColumnStretch(3, 1);
    layout->addLayout(body);
    layout->addWidget(machines::okCancelBar(this, sbOK, sbAnuluj));

    machines::installKeyFilter(editNazwa);
    machines::installKeyFilter(memoOpis);
    for (TXEdit* edit : xedCecha)
        machines::installKeyFilter(edit);
    core::Connect(sbOK, &QPushButton::clicked, this, &TfrGrupaMaszyny::sbOKClick);
    core::Connect(sbAnuluj, &QPushButton::clicked, this, &TfrGrupaMaszyny::sbAnulujClick);
    m_columns = new core::CardColumns(this);
    m_columns->bind(QStringLiteral("nazwa_gru"), editNazwa);
    m_columns->bind(QStringLiteral("opis_gru"), memoOpis);
    // Column numbers start at 1 and the list at 0, so cecha1_gru belongs to xedCecha[0]; the same
    // shift by one returns in loadGroup and in sbOKClick.
    for (int i = 0; i < 10; ++i)
        m_columns->bind(QStringLiteral("cecha%1_gru").arg(i + 1), xedCecha[i]);
    resize(560, 320);
}

int TfrGrupaMaszyny::Execute(const QString& id) {
    m_id = id.trimmed();
    // A blank or all-space id means a new group; sbOKClick later chooses between INSERT and UPDATE
    // by this flag.
    m_editMode = !m_id.isEmpty();
    m_columns->closed();
    if (!m_editMode) {
        lblHeader->setText(QStringLiteral("Dodaj Grupę"));
        editNazwa->clear();
        memoOpis->clear();
        for (TXEdit* edit : xedCecha)
            edit->clear();
    } else {
        lblHeader->setText(QStringLiteral("Edytuj Grupę"));
        // A read that did not succeed returns 0 without showing the form. The picker reacts to
        // SaveFailed alone, so it adds no message of its own.
        if (!core::ReadWhole([this] { loadGroup(); }))
            return QDialog::Rejected;
    }
    // Must follow the filling above: opened before it, the values put in by the program would
    // count as the clerk's changes.
    m_columns->opened(!m_editMode);
    setWindowTitle(lblHeader->text());
    platform::ui::centerWindow(this);
    return platform::ui::ShowModal(this);
}

void TfrGrupaMaszyny::loadGroup() {
    const QString id = core::SqlId(m_id);
    // The row the save compares with, read before the form's own read.
    m_columns->remember(QStringLiteral("grupa"), QStringLiteral("id_gru"), m_id);
    core::TStringMap row;
    const int found =
        id.isEmpty()
            ? 0
            : core::SelectToMap(&row, QStringLiteral(" SELECT id_gru, nazwa_gru, opis_gru, "
                                                     "cecha1_gru, cecha2_gru, cecha3_gru, "
                                                     "cecha4_gru, cecha5_gru, cecha6_gru, "
                                                     "cecha7_gru, cecha8_gru, cecha9_gru, "
                                                     "cecha10_gru  FROM grupa WHERE id_gru = ") +
                                          id + QStringLiteral(" "));
    // Not read (told) is no missing group.
    if (found < 0)
        return;
    // Also reached with an id that SqlId turned into nothing, where found is 0 without a query.
    // The fields are then left as they were.
    if (found != 1) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę odnaleźć grupy w bazie!"));
        return;
    }
    editNazwa->setText(core::PeekMapValue(&row, QStringLiteral("NAZWA_GRU")));
    memoOpis->setPlainText(core::PeekMapValue(&row, QStringLiteral("OPIS_GRU")));
    for (int i = 0; i < 10; ++i) {
        const QString name = core::PeekMapValue(&row, QStringLiteral("CECHA%1_GRU").arg(i + 1));
        xedCecha[i]->setText(name.trimmed().isEmpty() ? machines::DefaultFeatureName(i + 1) : name);
    }
}

void TfrGrupaMaszyny::sbOKClick() {
    const QString name = editNazwa->text().trimmed();
    if (name.isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole: 'Nazwa' nie może być puste!"));
        return;
    }
    // QString::toUpper follows Unicode, Polish letters included. The name is compared as a
    // LIKE pattern that matches itself only.
    const QString upper = name.toUpper();
    // The same upper-case text goes into this check and into the row, so " Prasa " is looked for
    // and stored as "PRASA".
    QString check = QStringLiteral(
                        " SELECT nazwa_gru AS WYNIK FROM grupa  WHERE nazwa_gru LIKE "
                        "UCASE(") +
                    core::LikeLiteral(upper) + QStringLiteral(") ");
    const QString id = core::SqlId(m_id);
    // The group being edited is left out, or saving it under its own name would find itself. An
    // empty id becomes 0 to keep the statement complete; the UPDATE below is not run for it.
    if (m_editMode)
        check += QStringLiteral(" AND id_gru <> ") + (id.isEmpty() ? QStringLiteral("0") : id) +
                 QStringLiteral(" ");
    // Stands for no answer: an empty result or a caught DbError leaves -1, and since nothing but
    // the text "0" lets the save go on, both refuse it.
    QString count = QStringLiteral("-1");
    const core::DatabaseFailureMark failures;
    try {
        const QStringList rows = core::DMMaszyny->DoSelect(check);
        if (!rows.isEmpty())
            count = rows.last();
    } catch (const platform::db::DbError&) {
    }
    if (count != QStringLiteral("0")) {
        // Not read (the cause told) is not "exists".
        if (!failures.tellIfFailed())
            core::ShowAlert(core::AlertWarning, QStringLiteral("Dana grupa już istnieje w bazie"));
        // The refusal closes the form, so trying another name means opening it again. After an
        // edit the picker adds its own alert to the one shown here.
        done(SaveFailed);
        return;
    }
    // Name and description are stored trimmed, but a feature with some visible text keeps its
    // spaces; a blank third field becomes DefaultFeatureName(3).
    QStringList features;
    for (int i = 0; i < 10; ++i) {
        const QString text = xedCecha[i]->text();
        features << (text.trimmed().isEmpty() ? machines::DefaultFeatureName(i + 1) : text);
    }
    const QString description = memoOpis->toPlainText().trimmed();
    bool ok = false;
    if (m_editMode) {
        // A field the clerk left alone keeps what is stored (a feature stored blank, shown by
        // its default name).
        QStringList assignments{
            QStringLiteral("nazwa_gru = UCASE(") + core::TextLiteral(upper) + QLatin1Char(')'),
            QStringLiteral("opis_gru = ") + core::TextLiteral(description)};
        for (int i = 0; i < 10; ++i)
            assignments << QStringLiteral("cecha%1_gru = ").arg(i + 1) +
                               core::TextLiteral(features[i]);
        const QString sql = QStringLiteral(" UPDATE grupa SET ") +
                            m_columns->changes()
                                .assignmentsOf(assignments, QStringLiteral("id_gru"))
                                .join(QStringLiteral(", ")) +
                            QStringLiteral(" WHERE id_gru = ") + id + QStringLiteral(" ");
        // The empty id is tested first, so that no UPDATE goes out with nothing after "id_gru =".
        ok = !id.isEmpty() && core::RunCardSave(&m_columns->changes(), QString(),
                                                [&] { return core::DMMaszyny->DoUpdate(sql); });
        // "Nie" to another workstation's change of the same field, or the group deleted
        // meanwhile (told): nothing was written, and the form stays open with what was typed.
        if (!ok && (m_columns->check().declined() || m_columns->check().refused()))
            return;
    } else {
        // The values follow the order of the column list: name, description, then the ten
        // features, which the loop appends from cecha1_gru on. A column added to the list needs
        // its value at the same position.
        QString sql = QStringLiteral(
                          " INSERT INTO grupa ( nazwa_gru, opis_gru, cecha1_gru, cecha2_gru, "
                          "cecha3_gru, cecha4_gru, cecha5_gru, cecha6_gru, cecha7_gru, "
                          "cecha8_gru, cecha9_gru, cecha10_gru )  VALUES (  UCASE(") +
                      core::TextLiteral(upper) + QStringLiteral("), ") +
                      core::TextLiteral(description);
        for (const QString& feature : features)
            sql += QStringLiteral(", ") + core::TextLiteral(feature);
        sql += QStringLiteral(" ) ");
        ok = core::DMMaszyny->DoInsert(sql);
    }
    done(ok ? QDialog::Accepted : SaveFailed);
}

// Answers 2, which differs from the 0 of QDialog::Rejected that Execute gives when the group could
// not be read.
void TfrGrupaMaszyny::sbAnulujClick() {
    done(2);
}
