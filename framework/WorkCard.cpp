/*
 * Builds the input boxes, buttons and grid rows of a work card and does the arithmetic on its
 * costs. Number boxes are built on the plain text box and time boxes on the number box, so a
 * change to the plain one reaches the others. A performer's row is wired when it is laid out: the
 * person box governs the rest of the row. The amounts live only as text in the boxes, so each
 * calculation parses them, adds or subtracts, and writes formatted text back.
 */
#include "framework/WorkCard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppDomain.h"
#include "core/uLogAppText.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"

// A maxLength of 0 or less sets no limit here.
TXEdit* NewTextEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->SetLengthLimit(maxLength);
    return edit;
}

TXEdit* NewNumberEdit(QWidget* parent, const QString& name, int maxLength, int digits) {
    TXEdit* edit = NewTextEdit(parent, name, maxLength);
    edit->SetNumbersOnly(true);
    edit->SetDigits(digits);
    edit->SetFillIfEmpty(true);
    edit->SetFillWith(QStringLiteral("0"));
    edit->setText(QStringLiteral("0"));
    return edit;
}

TXEdit* NewTimeEdit(QWidget* parent, const QString& name, int maxLength) {
    // Whole days, hours and minutes: the count of minutes reads no fraction.
    TXEdit* edit = NewNumberEdit(parent, name, maxLength, -1);
    edit->setFixedWidth(40);
    return edit;
}

// The button has no caption, so the hint is the only text that tells the user what it does.
platform::ui::TFlatButton* NewIconButton(QWidget* parent, const QString& name, const QString& hint,
                                         const QIcon& icon) {
    auto* button = new platform::ui::TFlatButton(QString(), icon, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFixedSize(24, 22);
    return button;
}

platform::ui::TFlatButton* NewCaptionButton(QWidget* parent, const QString& name,
                                            const QString& caption, const QString& hint,
                                            const QSize& minimum) {
    auto* button = new platform::ui::TFlatButton(caption, QIcon(), parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setMinimumSize(minimum);
    return button;
}

QPlainTextEdit* NewLongTextEdit(const QString& name, bool filtered) {
    // Created without a parent: the caller must put it into a layout or give it an owner.
    auto* edit = new LimitedMemo(24000, nullptr);
    edit->setObjectName(name);
    if (filtered)
        core::InstallKeyFilter(edit);
    return edit;
}

bool HasRight(const QString& code) {
    return core::MainForm && core::MainForm->HasModuleRight(code);
}

// The parser's result decides, not what it left in value, so a text it rejects counts as 0 and a
// sum goes on without it.
double AmountOf(const QString& text) {
    double value = 0;
    return platform::db::parseNumber(text.trimmed(), value, true) ? value : 0.0;
}

QCheckBox* NewLabourBox(QWidget* parent, const QString& n) {
    auto* box = new QCheckBox(QStringLiteral("dolicz do kosztów robocizny"), parent);
    box->setObjectName(QStringLiteral("ckCzPO") + n);
    return box;
}

void LayOutPerformerRow(QGridLayout* grid, int row, const QString& label,
                        const PerformerRow& performer) {
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, 0);
    int column = 1;
    // The order of this list is the order of the columns, 1 to 7. The casts give the elements one
    // type, which a braced list in a range loop needs.
    for (QWidget* widget :
         {static_cast<QWidget*>(performer.person), performer.pick,
          static_cast<QWidget*>(performer.days), static_cast<QWidget*>(performer.hours),
          static_cast<QWidget*>(performer.minutes), static_cast<QWidget*>(performer.labour),
          static_cast<QWidget*>(performer.rate)})
        grid->addWidget(widget, row, column++);
    // The row is captured by value because the handler outlives this call; a captured reference
    // would dangle. The person box is also the context object, so the connection ends with it.
    core::Connect(performer.person, &QLineEdit::textChanged, performer.person, [performer] {
        core::EnablePerformerTime(performer.person, performer.days, performer.hours,
                                  performer.minutes, performer.labour, performer.rate);
    });
}

// With labour 100 and cost 40, ticking gives 140 and clearing then gives 100 again. Clearing a
// cost of 40 from a labour of 30 gives 0, not -10, so a tick after that does not bring the 30 back
// but gives 40.
double ToggledLabourCost(double labour, double cost, bool ticked) {
    if (ticked) {
        if (labour == 0)
            return cost;
        return labour > 0 ? labour + cost : labour;
    }
    if (labour == 0 || cost > labour)
        return 0;
    return labour - cost;
}

// Runs after the box has changed, so isChecked() is already the new state. The cost is worked out
// from this one performer's texts before the time boxes are shut or opened.
void PerformerTicked(const PerformerRow& performer, TXEdit* labour) {
    // The performer's rate not read (told): the tick is taken back, the labour cost unchanged.
    const core::DatabaseFailureMark failures;
    const double cost = core::PerformersCost(
        {performer.days->text()}, {performer.hours->text()}, {performer.minutes->text()},
        {performer.person->text()}, {performer.rate->text()}, 1);
    if (failures.failed()) {
        // Signals are blocked while the tick is turned back, or a handler of the box's toggling
        // would run this again and change the labour cost for a tick that did not count.
        const QSignalBlocker blocker(performer.labour);
        performer.labour->setChecked(!performer.labour->isChecked());
        return;
    }
    core::DisableWhenChecked(performer.days, performer.hours, performer.minutes, performer.labour,
                             performer.rate);
    core::ZeroIfEmpty(labour);
    labour->setText(core::FormatAmount(
        ToggledLabourCost(AmountOf(labour->text()), cost, performer.labour->isChecked())));
}

// Moves row on by one, so calls in sequence stack their rows without the caller counting.
void AddAmountRow(QGridLayout* grid, int& row, const QString& caption, QWidget* box,
                  QWidget* extra) {
    QWidget* page = grid->parentWidget();
    grid->addWidget(new QLabel(caption, page), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("PLN"), page), row, 2);
    if (extra)
        grid->addWidget(extra, row, 3);
    ++row;
}

TXComboBox* AddForeignAmountRow(QGridLayout* grid, int& row, QWidget* amount) {
    QWidget* page = grid->parentWidget();
    auto* currency = new TXComboBox(page);
    currency->setObjectName(QStringLiteral("xcbWaluta"));
    // Must come before lineEdit() is used below: a combo box that is not editable has none.
    currency->setEditable(true);
    currency->addItems({QStringLiteral("EUR"), QStringLiteral("USD")});
    if (currency->lineEdit())
        currency->lineEdit()->setMaxLength(20);
    grid->addWidget(new QLabel(QStringLiteral("W Obcej Walucie:"), page), row, 0);
    grid->addWidget(amount, row, 1);
    // The currency box spans columns 2 and 3, where the other cost rows have "PLN" and their extra
    // widget; row moves on here too.
    grid->addWidget(currency, row++, 2, 1, 2);
    return currency;
}

// The total is worked out afresh from the parts, never adjusted, so it cannot drift: "12,50",
// "7.50" and an empty box give 20.
void SumCosts(QLineEdit* total, const QList<QLineEdit*>& parts) {
    double sum = 0;
    for (QLineEdit* part : parts)
        sum += AmountOf(part->text());
    total->setText(core::FormatAmount(sum));
}
