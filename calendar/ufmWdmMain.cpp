/*
 * Lists the messages the logged-in user sent or received and counts the unread ones. The user id
 * and the two check boxes become SQL conditions in FillAddConditions, and a click on a box reloads
 * the list. The delegate asks IsUnreadReceived about each row it paints, and that reads the loaded
 * data, not the database. CountUnreadMessages needs no list: it queries the table directly by the
 * same rule, recipient is the user and not yet read.
 */
#include "calendar/ufmWdmMain.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyledItemDelegate>
#include <utility>

#include "calendar/ufrWdmEdc.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/TxAccessUtils.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "framework/ModuleFrame.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace calendar {

namespace {

// Paints the unread received messages in bold over the grid's own painting (its zebra
// colours stay).
class UnreadBoldDelegate : public QStyledItemDelegate {
public:
    // The inner delegate is borrowed, not owned, and must live as long as this one.
    UnreadBoldDelegate(const TfmWdmMain* list, QAbstractItemDelegate* inner, QObject* parent)
        : QStyledItemDelegate(parent), m_list(list), m_inner(inner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The option arrives const, so the font is changed on a copy.
        QStyleOptionViewItem bold(option);
        // A row's place in the view can differ from its place in the data, so the source row is
        // what IsUnreadReceived gets.
        const QVariant row = index.data(platform::grid::GridModel::SourceRowRole);
        if (row.isValid() && m_list->IsUnreadReceived(row.toInt())) {
            bold.font.setBold(true);
            // The metrics do not follow the font by themselves; left alone, the text would be
            // measured as if it were not bold.
            bold.fontMetrics = QFontMetrics(bold.font);
        }
        m_inner->paint(painter, bold, index);
    }
    // Measured with the option as given, so bold does not change the size of a row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return m_inner->sizeHint(option, index);
    }

private:
    const TfmWdmMain* m_list;
    QAbstractItemDelegate* m_inner;
};

}  // namespace

TfmWdmMain::TfmWdmMain(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmWdmMain"));
    TableName = QStringLiteral("qWiadomosci");
    KeyField = QStringLiteral("ID");
    RightsLetter = QStringLiteral("7");
    SetView(QStringLiteral("qWiadomosci"), QStringLiteral("ID"));
    UseNewGrid();
    SetMultiSelect(true);
    const std::pair<const char*, const char*> columns[] = {{"DATA", "Data"},
                                                           {"TYTUL", "Tytuł"},
                                                           {"TRESC", "Treść"},
                                                           {"STATUS", "Status"},
                                                           {"UZY_NAD", "Nadawca"},
                                                           {"UZY_ODB", "Odbiorca"},
                                                           {"ID", "ID"},
                                                           {"PRZECZYTANO", "PRZECZYTANO"},
                                                           {"FK_UZT_ODB", "FK_UZT_ODB"}};
    // Places from 6 on are hidden. Counted from 0 these are ID, PRZECZYTANO and FK_UZT_ODB, which
    // serve the code rather than the reader; a new visible column has to go before them.
    for (const auto& [field, title] : columns) {
        const int place = AddColumn(QLatin1String(field), QString::fromUtf8(title), 140);
        if (place >= 6)
            tvMain->SetColumnVisible(place, false);
    }
    SetSortField(QStringLiteral("DATA"), false);
    // The grid's own delegate is fetched before the new one replaces it. Qt does not delete the
    // replaced delegate, so it can go on painting inside the new one.
    tvMain->setItemDelegate(new UnreadBoldDelegate(this, tvMain->itemDelegate(), tvMain));

    paTitle->hide();
    edFiltr->hide();
    cbFiltr->hide();
    sbPokazWszystko->hide();
    sbKolumny->hide();
    ShowListPrint(this, QStringLiteral("Wiadomosci"));

    laFilter->hide();
    ckNowe = new QCheckBox(QStringLiteral("Tylko nowe"), paFilters);
    ckNowe->setObjectName(QStringLiteral("ckNowe"));
    ckOdebrane = new QCheckBox(QStringLiteral("Tylko odebrane"), paFilters);
    ckOdebrane->setObjectName(QStringLiteral("ckOdebrane"));
    for (QCheckBox* box : {ckNowe, ckOdebrane}) {
        // Inserting at count - 1 puts each box before the last item of the layout, so the two stay
        // in this order.
        paFiltersLayout->insertWidget(paFiltersLayout->count() - 1, box);
        // The clicked signal is not sent by setChecked, so setting a box from code does not reload
        // the list.
        core::Connect(box, &QAbstractButton::clicked, this, [this] { ckNoweClick(); });
    }
    paFilters->show();
}

void TfmWdmMain::FillAddConditions(int, QStringList& addConditions) {
    const QString user = core::UserSession().UserId;
    const core::TStringMap both{{QStringLiteral("FK_UZT_NAD"), user},
                                {QStringLiteral("FK_UZT_ODB"), user}};
    // The brackets hold the OR together once further conditions are joined to it.
    addConditions << QStringLiteral(" ( ") + core::MapToCondition(both, QStringLiteral("OR")) +
                         QStringLiteral(" ) ");
    // Alone, this also keeps messages the user sent and the recipient has not read. Only both
    // boxes together leave just the rows shown in bold.
    if (ckNowe->isChecked())
        addConditions << QStringLiteral("  PRZECZYTANO = false  ");
    if (ckOdebrane->isChecked())
        addConditions << QStringLiteral("  FK_UZT_ODB = ") + user + QStringLiteral("  ");
    // The main window may not exist, hence the test. The button is updated here because this
    // function runs as the list puts its query together.
    if (core::MainForm)
        core::MainForm->UpdateMessagesButton();
}

int TfmWdmMain::AddItem() {
    core::TStringMap params;
    return Interface::EdcSimple<TfrWdmEdc>(QStringLiteral("0"), &params, this);
}

int TfmWdmMain::EditItem(int id) {
    core::TStringMap params;
    return Interface::EdcSimple<TfrWdmEdc>(QString::number(id), &params, this);
}

// The list reads qWiadomosci, but the record is deleted from WIADOMOSCI under the same ID.
int TfmWdmMain::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("WIADOMOSCI"), QStringLiteral("ID"),
                              QString::number(id), true);
}

bool TfmWdmMain::IsUnreadReceived(int row) const {
    // A row outside the loaded data counts as not unread, so it is painted normally.
    if (row < 0 || row >= qMain->RecordCount())
        return false;
    // Empty text, "0" and "false" mean unread; any other value, such as "-1" or "true", means
    // read.
    const QString read = qMain->Text(row, QStringLiteral("PRZECZYTANO")).trimmed().toLower();
    const bool isRead =
        !(read.isEmpty() || read == QLatin1String("0") || read == QLatin1String("false"));
    // The recipient is compared as text, so both sides are trimmed first. A message the user sent
    // to somebody else is never marked, even when unread.
    return !isRead && qMain->Text(row, QStringLiteral("FK_UZT_ODB")).trimmed() ==
                          core::UserSession().UserId.trimmed();
}

// Serves both boxes. While the list is not visible, nothing is reloaded.
void TfmWdmMain::ckNoweClick() {
    if (isVisible())
        RefreshList(0);
}

int CountUnreadMessages() {
    // Nobody logged in has no messages.
    if (core::UserSession().UserId.trimmed().toInt() <= 0)
        return 0;
    // With no usable id or no data module there is nothing to query, and the answer is 0, not the
    // -1 of a failed query.
    const QString user = core::SqlId(core::UserSession().UserId);
    if (user.isEmpty() || !core::DMMaszyny)
        return 0;
    // Quiet: the count decorates a button; whatever reads the messages themselves tells why
    // they could not be read (the module's list, as it opens, the busy sentence alone).
    try {
        // A count always returns one row with one column, so taking the front of each is enough
        // even when no message matches.
        return core::DMMaszyny->ADOConnection
            .select(QStringLiteral(" select count(*) from wiadomosci where fk_uzt_odb = ") + user +
                    QStringLiteral(" and przeczytano = false "))
            .rows.front()
            .front()
            .toInt();
    } catch (const platform::db::DbError& e) {
        // Only database errors are caught here; any other exception goes on to the caller.
        core::LogDbError(e);
        return -1;
    }
}

}  // namespace calendar
