/*
 * Shows a cost list read from one view, narrowed by a person and a period, with a summary of
 * repairs and inspections below it. The CostListKind given to the constructor supplies the view,
 * columns, sums and person picker, so one frame serves several lists. On a read, FillAddConditions
 * takes over the filters, personCondition settles whether the person counts, and AfterRefresh sums
 * the rows of that same statement. Three members carry the person: m_personId is the one chosen,
 * m_listedPerson the one the list was read for, and m_personCounts whether he narrows it. Printing
 * uses the totals kept from the last summary.
 */
#include "analyses/CostListFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "framework/ModuleFrame.h"
#include "framework/TxRefreshData.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace analyses {

namespace {

// The line feed comes before the carriage return, so removing the returns for the label leaves
// whole lines.
const QString kEol = QStringLiteral("\n\r");

// A text that cannot be parsed is written as zero; the value is set back first, so nothing of the
// refused parse is formatted.
QString amountText(const QString& number) {
    double value = 0;
    if (!platform::db::parseNumber(number, value, true))
        value = 0;
    return platform::db::formatDecimal(value, 2, 2);
}

// A text that is not a whole number counts as 0 minutes, since toLongLong gives 0 for it.
QString minutesText(const QString& number) {
    return core::MinutesToText(static_cast<qint32>(number.toLongLong()));
}

}  // namespace

// Asks for the report options and prints the grid with them. Does nothing without a main form.
void PrintCostGrid(platform::grid::TGridBase* grid, const QString& reportTitle,
                   const QString& summary) {
    if (!core::MainForm)
        return;
    // The summary travels through the main form and not as an argument, so it is set before the
    // options are asked for.
    core::MainForm->CostsPrintText = summary;
    bool companyData = false;
    bool allRows = true;
    bool remarks = false;
    bool signature = false;
    bool addToReports = false;
    QStringList lines;
    const QString title = core::MainForm->AskReportOptions(companyData, allRows, remarks, signature,
                                                           7, addToReports, &lines, nullptr);
    // This title is the sign that the options dialog was cancelled.
    if (title == QLatin1String("Anulowano___"))
        return;
    const QString company = companyData ? core::MainForm->GetCompanyHeader() : QStringLiteral(" ");
    core::MainForm->PrintGridReport(grid, reportTitle, title, company, allRows, remarks, signature,
                                    7, addToReports, &lines, nullptr);
}

// Builds the controls around the list that the base class provides. The kind is moved into the
// member, so the body reads m_kind and not the parameter.
CostListFrame::CostListFrame(core::TStringMap* params, QWidget* owner, CostListKind kind)
    : TxfmLst(params, owner), m_kind(std::move(kind)) {
    SetView(QLatin1String(m_kind.view), QStringLiteral("ID"));
    // Whether the person counts may read the database (the system employee): read before
    // every read of the list, and not read, the list is not read either.
    rdMain->SetRestriction(QStringLiteral("Koszty: lista osoby"),
                           [this] { return personCondition(); });
    // A row is a person's share of one repair or inspection, and nothing in the view tells
    // two shares of the same person apart: the list is read in one piece.
    rdMain->SetPagedRead(false);
    for (const auto& [field, title] : m_kind.columns)
        AddColumn(QLatin1String(field), QString::fromUtf8(title), 120);
    SetDisplayFormat(QStringLiteral("DATA"), QStringLiteral("YYYY-MM-dd"));
    for (const QString& field : m_kind.amountFields)
        SetDisplayFormat(field, QStringLiteral("0.00"));
    SetSortField(QStringLiteral("DATA"), false);

    paTitle->hide();
    // The rows come from a view and are shown only, so the buttons that change rows are hidden
    // with the others not used here.
    for (QWidget* button :
         {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
          static_cast<QWidget*>(sbUsun), static_cast<QWidget*>(sbKlonuj),
          static_cast<QWidget*>(sbDrukujMaszyny), static_cast<QWidget*>(sbKolumny)})
        button->hide();
    sbDrukujMaszynaRep->setToolTip(QStringLiteral("Drukuj szczegóły"));
    sbDrukujMaszynaRep->show();
    sbExcel->setEnabled(true);
    BindClick(sbDrukujMaszynaRep, [this] { sbDrukujMaszynaRepClick(); });
    BindClick(sbExcel, [this] { sbExcelClick(); });
    AddListSendRemarksButton(this, "dialog-question");

    const CaptionedFilter filter = NewCaptionedFilter(this, "pnlFiltrowanie2", "paFiltr2", 74);
    pnlFiltrowanie2 = filter.panel;
    paFiltr2 = filter.body;
    QHBoxLayout* row = filter.row;
    row->addWidget(new QLabel(QString::fromUtf8(m_kind.personCaption), paFiltr2));
    edPerson = new TXEdit(paFiltr2);
    edPerson->setObjectName(QLatin1String(m_kind.editName));
    // Disabled, so the name cannot be typed: it changes through setPerson, which keeps it in step
    // with the id.
    edPerson->setEnabled(false);
    edPerson->setMinimumWidth(200);
    row->addWidget(edPerson);
    sbWyd =
        NewToolButton(paFiltr2, "sbWyd", QString::fromUtf8(m_kind.pickerHint), "document-open", 24);
    row->addWidget(sbWyd);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Za okres od "), paFiltr2));
    // The period starts as the whole current month, for example 1 to 29 February in a leap year.
    // The date is read once, so both ends belong to the same month.
    const QDate today = platform::clock::Today();
    const PeriodFilter period = AddPeriodFilter(
        paFiltr2, row, "dtpWypOd", "dtpWypDo", QDate(today.year(), today.month(), 1),
        QDate(today.year(), today.month(), today.daysInMonth()));
    dtpWypOd = period.from;
    dtpWypDo = period.to;
    SpeedButton2 = period.filter;
    FrameLayout()->insertWidget(FrameLayout()->indexOf(paFilters) + 1, pnlFiltrowanie2);

    paSum = new QWidget(this);
    paSum->setObjectName(QStringLiteral("paSum"));
    auto* sumLayout = new QVBoxLayout(paSum);
    sumLayout->setContentsMargins(6, 2, 6, 2);
    laSum = new QLabel(paSum);
    laSum->setObjectName(QStringLiteral("laSum"));
    laSum->setTextFormat(Qt::PlainText);
    sumLayout->addWidget(laSum);
    paSum->hide();
    FrameLayout()->addWidget(paSum);

    core::Connect(pnlFiltrowanie2, &TXPanel::OnChangeState, this,
                  [this] { pnlFiltrowanie2ChangeState(); });
    BindClick(sbWyd, [this] { sbWydClick(); });
    BindClick(SpeedButton2, [this] { SpeedButton2Click(); });
    // The summary follows its list: it goes with a list not read or cut short (AfterRefresh
    // writes it again for a list read whole).
    core::Connect(qMain, &TxDataSet::ReadNotWhole, this, &CostListFrame::blankSummary);
}

// Clears the totals too, so that a later print cannot carry figures of an earlier list.
void CostListFrame::blankSummary() {
    m_totals.clear();
    m_summary.clear();
    laSum->clear();
}

// Tells whether the person counted at the last read of the list, not whether one is chosen now.
bool CostListFrame::personChosen() const {
    return m_personCounts;
}

// Sets the id and the shown name together and does not read the list again; that is left to the
// caller. The id "0" stands for no person.
void CostListFrame::setPerson(const QString& id, const QString& text) {
    m_personId = id;
    edPerson->setText(text);
}

// Both members are reset before the early return, so a folded filter panel leaves no person and no
// period. The kind's fixed condition still applies then.
void CostListFrame::FillAddConditions(int, QStringList& addConditions) {
    // The person chosen for the list; whether he counts is settled at each read of it
    // (personCondition), so that the summary and the print follow the list as read.
    m_personCounts = false;
    m_listedPerson.clear();
    if (m_kind.fixedCondition && *m_kind.fixedCondition)
        addConditions << QLatin1String(m_kind.fixedCondition);
    if (pnlFiltrowanie2->Folded())
        return;
    // Repairs carry their time of day: the days are compared without it, so that the last
    // day of the period counts whole.
    if (dtpWypOd->isChecked())
        addConditions << QStringLiteral(" DateValue( data ) >= CDATE(") +
                             core::DateLiteral(dtpWypOd->pickerDate()) + QStringLiteral(") ");
    if (dtpWypDo->isChecked())
        addConditions << QStringLiteral(" DateValue( data ) <= CDATE(") +
                             core::DateLiteral(dtpWypDo->pickerDate()) + QStringLiteral(") ");
    m_listedPerson = m_personId;
}

// An empty result means that the list is not narrowed by person. The flag is cleared first, so it
// stays false if counts() throws.
QStringList CostListFrame::personCondition() {
    m_personCounts = false;
    if (m_listedPerson.isEmpty())
        return {};
    // May throw: the list is then not read, never narrowed or widened by a guess.
    m_personCounts = m_kind.counts(m_listedPerson);
    // An id that SqlId turns into nothing adds no condition although the flag may be true, which
    // is why AfterRefresh tests SqlId again.
    const QString id = core::SqlId(m_listedPerson);
    if (!m_personCounts || id.isEmpty())
        return {};
    return {QLatin1Char(' ') + QLatin1String(m_kind.personField) + QStringLiteral(" = ") + id +
            QLatin1Char(' ')};
}

void CostListFrame::AfterRefresh() {
    if (!personChosen() || core::SqlId(m_personId).isEmpty()) {
        m_summary.clear();
        paSum->hide();
        return;
    }
    paSum->show();
    blankSummary();
    // The summary follows its list: none for a list not read or cut short.
    if (!qMain->Active() || qMain->ReadCut())
        return;
    // The summary wraps the list's own statement as a subquery, so it covers the same rows with
    // the same conditions.
    const QString statement = qMain->Sql();
    QString text;
    // Two passes: rows with typ 'N' are the repairs, rows with typ 'P' the inspections.
    for (int kind = 0; kind < 2; ++kind) {
        const bool repairs = kind == 0;
        const QString countKey = repairs ? QStringLiteral("ILE_NAP") : QStringLiteral("ILE_PRZ");
        QString sql = QStringLiteral(" select count(*) AS ") + countKey;
        for (const CostListSum& sum : m_kind.sums) {
            const QString field = QLatin1String(sum.field);
            // A sum over no rows is NULL in SQL; it is turned into 0, so a person without repairs
            // gets a figure and not a blank.
            sql += QStringLiteral(", iif( sum( ") + field + QStringLiteral(" ) is NULL, 0, sum( ") +
                   field + QStringLiteral(" )) as ") +
                   QLatin1String(repairs ? sum.repairsKey : sum.inspectionsKey);
        }
        sql += QStringLiteral(" from (") + statement + QStringLiteral(" ) where typ = '") +
               (repairs ? QStringLiteral("N") : QStringLiteral("P")) + QStringLiteral("' ");
        core::TStringMap row;
        // A summary read that fails leaves none rather than half of one.
        if (core::SelectToMap(&row, sql) == 0 || row.empty()) {
            blankSummary();
            return;
        }
        if (!repairs)
            text += kEol;
        const QString count = core::PeekMapValue(&row, countKey);
        m_totals[countKey] = count;
        text +=
            (repairs ? QStringLiteral("Liczba napraw: ") : QStringLiteral("Liczba przeglądów:")) +
            count + kEol;
        for (const CostListSum& sum : m_kind.sums) {
            const QString key = QLatin1String(repairs ? sum.repairsKey : sum.inspectionsKey);
            const QString value = core::PeekMapValue(&row, key);
            QString shown;
            if (sum.minutes) {
                // Minutes are kept twice: the raw number under the full key and the readable text
                // under the key without its last four characters. A ten-character key thus has its
                // text under the first six. printText cuts the key the same way, so both places
                // must change together.
                m_totals[key] = value;
                shown = minutesText(value);
                m_totals[key.left(key.size() - 4)] = shown;
            } else {
                shown = amountText(value);
                m_totals[key] = shown;
            }
            text += QString::fromUtf8(repairs ? sum.repairsCaption : sum.inspectionsCaption) +
                    shown + kEol;
        }
    }
    m_summary = text;
    // A label would show the carriage returns as blanks.
    laSum->setText(QString(text).remove(QLatin1Char('\r')));
}

int CostListFrame::AfterInit() {
    sbExcel->setEnabled(true);
    return TxfmLst::AfterInit();
}

// Builds the text again from the totals instead of using m_summary, because the print begins with
// the person and has its own captions for inspections.
QString CostListFrame::printText() const {
    if (!personChosen())
        return QString();
    QString text = QString::fromUtf8(m_kind.printPrefix) + edPerson->text() + kEol;
    for (int kind = 0; kind < 2; ++kind) {
        const bool repairs = kind == 0;
        const QString countKey = repairs ? QStringLiteral("ILE_NAP") : QStringLiteral("ILE_PRZ");
        text +=
            (repairs ? QStringLiteral("Liczba napraw: ") : QStringLiteral("Liczba przeglądów: ")) +
            core::PeekMapValue(&m_totals, countKey) + kEol;
        for (const CostListSum& sum : m_kind.sums) {
            QString key = QLatin1String(repairs ? sum.repairsKey : sum.inspectionsKey);
            if (sum.minutes)
                key.chop(4);
            text += QString::fromUtf8(repairs ? sum.repairsCaption : sum.inspectionsPrintCaption) +
                    core::PeekMapValue(&m_totals, key) + kEol;
        }
    }
    return text;
}

// Resets the filters without reading the list again.
void CostListFrame::ResetFilters() {
    setPerson(QStringLiteral("0"), QString());
    dtpWypOd->setChecked(false);
    dtpWypDo->setChecked(false);
}

// Folding the panel drops the person and reads the list again; unfolding reads nothing. The person
// is cleared before the read, so that the read no longer finds him.
void CostListFrame::pnlFiltrowanie2ChangeState() {
    FitFoldedContent(pnlFiltrowanie2, paFiltr2);
    if (pnlFiltrowanie2->Folded()) {
        setPerson(QStringLiteral("0"), QString());
        RefreshList(0);
    }
}

// The current person goes in under "_@LOCATE#". A cancelled pick or an answer without an id leaves
// both the person and the list as they were.
void CostListFrame::sbWydClick() {
    core::TStringMap map{{QStringLiteral("_@LOCATE#"), m_personId}};
    if (m_kind.pick(&map, this) <= 0)
        return;
    const QString id = core::PeekMapValue(&map, QLatin1String(m_kind.idKey));
    if (id.isEmpty())
        return;
    setPerson(id, m_kind.personText(map));
    RefreshList(0);
}

void CostListFrame::SpeedButton2Click() {
    RefreshList(0);
}

void CostListFrame::sbDrukujMaszynaRepClick() {
    // The print carries the person's summary: not of a list not read or cut short, also when
    // whether the person counts was not read with it.
    if ((personChosen() || core::IsPositiveId(m_listedPerson)) &&
        core::TellListNotWhole(dbMain, QStringLiteral("Nie można pokazać wydruku")))
        return;
    PrintCostGrid(dbMain, QStringLiteral("Wydruk: Koszty Pracownika"), printText());
}

void CostListFrame::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(dbMain, QStringLiteral("PracownicyKoszty"));
}

}  // namespace analyses
