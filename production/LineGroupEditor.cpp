/*
 * Builds and drives the form that edits one row of a line group table, while a subclass supplies
 * its own controls, columns and member list. The boxes must be created before layOut, which places
 * them in a grid, adds the members' tab and connects the line box to its column. After that the
 * overridden callbacks carry the data: columns are registered, the stored minutes are spread over
 * three boxes after loading and joined again before saving, and turning to the first detail tab
 * opens the member list.
 */
#include "production/LineGroupEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "core/uLogAppCtl.h"
#include "framework/EditorControls.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XEdit.h"

namespace production {

LineGroupEditor::LineGroupEditor(const QString& id, core::TStringMap* params, QWidget* owner,
                                 LineGroupForm form)
    : TxfrEdc(id, params, owner), m_form(std::move(form)) {}

// With the suffix NGR, field("OPIS") gives OPIS_NGR, so one set of base names serves each table.
QString LineGroupEditor::field(const char* name) const {
    return QLatin1String(name) + QLatin1Char('_') + m_form.suffix;
}

void LineGroupEditor::newLineBox() {
    edLpr = NewLookupEdit(paClient, "edLpr");
}

// Hours stop at 23 and minutes at 59, so a longer downtime has to be carried into the next box.
void LineGroupEditor::newDowntimeBoxes() {
    seDp = NewSpinEdit(paClient, "seDp", 999);
    seGp = NewSpinEdit(paClient, "seGp", 23);
    seMp = NewSpinEdit(paClient, "seMp", 59);
}

void LineGroupEditor::newCostAndDescription() {
    edKoszt = new TXEdit(paClient);
    edKoszt->setObjectName(QStringLiteral("edKoszt"));
    edKoszt->SetNumbersOnly(true);
    edKoszt->SetDigits(2);
    edKoszt->SetLengthLimit(12);
    meOpis = new LimitedMemo(24000, paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    core::InstallKeyFilter(meOpis);
}

void LineGroupEditor::addRow(const QString& caption, std::initializer_list<QWidget*> widgets) {
    auto* box = new QHBoxLayout;
    for (QWidget* widget : widgets)
        box->addWidget(widget);
    box->addStretch(1);
    addRow(caption, box);
}

void LineGroupEditor::addRow(const QString& caption, QLayout* controls) {
    m_grid->addWidget(new QLabel(caption, paClient), m_row, 0);
    // The row number moves on here, after the caption has used it, so that caption and controls
    // share a row.
    m_grid->addLayout(controls, m_row++, 1);
}

QWidget* LineGroupEditor::layOut(QLayout* lineRow, const std::function<void()>& ownRows,
                                 std::initializer_list<QWidget*> costExtras) {
    // A widget holds one layout, so this runs once for an editor. The grid must exist before
    // ownRows is called, because addRow writes to it.
    m_grid = new QGridLayout(paClient);
    m_row = 0;
    m_grid->addWidget(new QLabel(QStringLiteral("Linia produkcyjna:"), paClient), m_row, 0);
    if (lineRow)
        m_grid->addLayout(lineRow, m_row++, 1);
    else
        m_grid->addWidget(edLpr, m_row++, 1);
    ownRows();
    auto* note = new QLabel(QStringLiteral("(dób, godzin, minut)"), paClient);
    addRow(m_form.downtimeCaption, {seDp, seGp, seMp, note});
    auto* cost = new QHBoxLayout;
    cost->addWidget(edKoszt);
    cost->addWidget(new QLabel(QStringLiteral("PLN"), paClient));
    for (QWidget* widget : costExtras)
        cost->addWidget(widget);
    cost->addStretch(1);
    addRow(m_form.costCaption, cost);
    m_grid->addWidget(new QLabel(QStringLiteral("Opis:"), paClient), m_row, 0, Qt::AlignTop);
    m_grid->addWidget(meOpis, m_row++, 1);
    m_grid->setColumnStretch(1, 1);

    auto* tab = new QWidget;
    tab->setObjectName(m_form.tabName);
    pcDetails->addTab(tab, m_form.tabCaption);
    pcDetails->show();
    paDetIn->show();
    resize(760, 640);
    RegisterControlConnection(edLpr, field("ID_MID"), QStringLiteral("MASZYNY"),
                              QStringLiteral("KOD_MAS"), QStringLiteral("ID_MAS"), true);
    return tab;
}

int LineGroupEditor::SetControls() {
    // Two columns have no control here: layOut connects the line box to ID_MID, and AfterLoad and
    // BeforeSave carry CZAS_PRZESTOJU to and from the spin boxes.
    RegisterControl(field("ID_MID"), QString(), core::TD_ID, nullptr);
    registerOwnControls();
    RegisterControl(field("OPIS"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(field("CZAS_PRZESTOJU"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("KOSZT_CALKOWITY"), QStringLiteral("0,00"), core::TD_ILOSC,
                    edKoszt);
    return 1;
}

bool LineGroupEditor::Validate() {
    return true;
}

int LineGroupEditor::AfterLoad(core::TStringMap& values) {
    // A new row has no stored downtime, so its boxes keep what they hold.
    if (!IsNew)
        MinutesToSpinEdits(seDp, seGp, seMp, core::PeekMapValue(&values, field("CZAS_PRZESTOJU")));
    return 1;
}

int LineGroupEditor::BeforeSave(core::TStringMap& values) {
    // The spin boxes are not registered for this column, so without this line a changed downtime
    // would not reach the saved values.
    values[field("CZAS_PRZESTOJU")] = SpinEditsToMinutes(seDp, seGp, seMp);
    return 1;
}

void LineGroupEditor::TabChanging(int tabIndex) {
    CloseDetailQuery(tabIndex);
}

void LineGroupEditor::TabChanged(int tabIndex) {
    if (tabIndex != 0)
        return;
    // The map lives until this method returns, so openMembers must not keep the pointer.
    core::TStringMap map{{QStringLiteral("_@FK_FIELD"), m_form.memberKey},
                         {QStringLiteral("_@FK_VALUE"), Id}};
    openMembers(&map);
}

}  // namespace production
