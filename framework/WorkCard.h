#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QGridLayout;
class QIcon;
class QLineEdit;
class QPlainTextEdit;
class QSize;
class QWidget;
class TXComboBox;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

// What a work card (the repair card and the inspection editor) shares: its boxes, its
// performers (a person, the time worked, whether it counts for labour, a rate) and its costs
// (parts, labour, an outside invoice, media, and their total).

// A text box with its name and, when above 0, its length.
TXEdit* NewTextEdit(QWidget* parent, const QString& name, int maxLength = 0);
// A box of numbers with digits decimals, "0" when left empty.
TXEdit* NewNumberEdit(QWidget* parent, const QString& name, int maxLength, int digits);
// A narrow box of whole numbers: days, hours or minutes.
TXEdit* NewTimeEdit(QWidget* parent, const QString& name, int maxLength);
// A box of long text named name: at most 24000 characters, as the text columns hold; with
// filtered, the keys the program keeps out of what is typed (core::FilterKey) are refused. A
// paste keeps every character that fits.
QPlainTextEdit* NewLongTextEdit(const QString& name, bool filtered);
// A small button with only an icon, and a button with a caption of at least minimum size.
platform::ui::TFlatButton* NewIconButton(QWidget* parent, const QString& name, const QString& hint,
                                         const QIcon& icon);
platform::ui::TFlatButton* NewCaptionButton(QWidget* parent, const QString& name,
                                            const QString& caption, const QString& hint,
                                            const QSize& minimum);
// Whether the user holds the module right code.
bool HasRight(const QString& code);
// An amount as typed, with a comma or a point; 0 when unreadable.
double AmountOf(const QString& text);

// One performer's row.
struct PerformerRow {
    TXEdit* person;
    QWidget* pick;
    TXEdit* days;
    TXEdit* hours;
    TXEdit* minutes;
    QCheckBox* labour;
    TXEdit* rate;
};
// The performer's tick box "dolicz do kosztów robocizny", named ckCzPO + n.
QCheckBox* NewLabourBox(QWidget* parent, const QString& n);
// The row after its label in columns 0 to 7 of the grid's row; its time, box and rate follow
// whether the person is filled.
void LayOutPerformerRow(QGridLayout* grid, int row, const QString& label,
                        const PerformerRow& performer);
// After the performer's box was ticked or cleared: its time is shut or opened, and its cost
// added to or taken off the labour cost.
void PerformerTicked(const PerformerRow& performer, TXEdit* labour);
// The labour cost after a performer worth cost was ticked or cleared: ticking adds the cost
// (a negative labour cost stays as it is), clearing takes it off, never below 0.
double ToggledLabourCost(double labour, double cost, bool ticked);

// A cost row of the grid: its caption, the box, "PLN" and extra (when given) in columns 0-3.
void AddAmountRow(QGridLayout* grid, int& row, const QString& caption, QWidget* box,
                  QWidget* extra);
// The row of the amount in a foreign currency: its caption, the box and beside it the
// currency (typed, or EUR or USD), returned.
TXComboBox* AddForeignAmountRow(QGridLayout* grid, int& row, QWidget* amount);
// The total of the cost parts into total.
void SumCosts(QLineEdit* total, const QList<QLineEdit*>& parts);
