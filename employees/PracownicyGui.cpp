/*
 * Builds the shared widgets of the employee dialogs and runs their opening and confirming.
 * NewEditDialogFrame comes first for an editor: the row helpers place their fields in the grid it
 * returns, and AddConfirmBar appends the buttons to its outer layout, below that grid.
 * RunEditDialog then fills and shows the finished dialog, and ConfirmEdit decides whether a
 * confirmation saves and closes it. Nothing is remembered here between calls; widgets go back to
 * the caller as results or through pointer arguments.
 */
#include "employees/PracownicyGui.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/DrawnTabs.h"
#include "framework/FormInput.h"
#include "framework/TxDataSet.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

QColor DialogColor() {
    return platform::ui::winColor(14005919);
}

QColor HeaderColor() {
    return platform::ui::winColor(12093025);
}

QColor BarColor() {
    return platform::ui::winColor(9988927);
}

// The answer is rebuilt from the parsed value, so it holds digits and at most a minus sign: " 007
// " gives "7". Text such as "12a", an empty text or a number beyond 64 bits gives fallback, which
// is passed on unchecked.
QString NumberOr(const QString& text, const QString& fallback) {
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(number) : fallback;
}

QTabWidget* NewPageControl(QWidget* parent) {
    return NewDrawnPageControl(parent);
}

PickListSpec PickListOf(const char* query, const char* refresher, const char* key) {
    PickListSpec spec(query, key, query, refresher);
    spec.paintCells = true;
    // These characters have a meaning of their own in a T-SQL LIKE pattern, and an apostrophe
    // would end the literal around it.
    spec.search.specialChars = QStringLiteral("[]%-_^");
    spec.search.doubleApostrophe = true;
    return spec;
}

// Unlike AddConfirmBar, this neither puts the bar in a layout nor connects the buttons; the caller
// does both. ok and cancel are written unconditionally and must not be null.
platform::ui::TButtonBar* NewPickBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                     platform::ui::TFlatButton** cancel) {
    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, parent);
    *ok = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Wybierz"),
                         platform::ui::Icon(QStyle::SP_DialogApplyButton));
    *cancel = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                             platform::ui::Icon(QStyle::SP_DialogCancelButton));
    return bar;
}

// The comparison is exact: "00" or " 0" counts as the id of an existing record.
bool IsNewId(const QString& id) {
    return id.isEmpty() || id == QLatin1String("0");
}

QString UpperLatin(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        // The range test keeps toUpper away from letters outside a to z: "łódka" becomes "łóDKA".
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    }
    return result;
}

EditDialogFrame NewEditDialogFrame(QDialog* dialog, const QString& objectName,
                                   const QString& header) {
    dialog->setObjectName(objectName);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(dialog, DialogColor());
    EditDialogFrame frame;
    frame.layout = new QVBoxLayout(dialog);
    frame.layout->setContentsMargins(0, 0, 0, 0);
    frame.header = new platform::ui::THeaderLabel(header, HeaderColor(), dialog);
    frame.header->setObjectName(QStringLiteral("lblHeader"));
    frame.layout->addWidget(frame.header);
    // Created without a parent; addLayout below hands it to the outer layout, and the stretch of 1
    // lets it take the spare height.
    frame.grid = new QGridLayout;
    frame.grid->setContentsMargins(10, 8, 10, 8);
    frame.layout->addLayout(frame.grid, 1);
    return frame;
}

// The picture occupies column 0, which is why the field helpers start at column 1.
void AddDialogPicture(QDialog* dialog, QGridLayout* grid, int rows) {
    auto* picture = new QLabel(dialog);
    picture->setPixmap(platform::ui::Icon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    grid->addWidget(picture, 0, 0, rows, 1, Qt::AlignTop);
}

QLabel* NewBoldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The name label starts empty, so the caller has to set its text once the employee is known.
QLabel* AddEmployeeCaption(QDialog* dialog, QGridLayout* grid, int columns) {
    grid->addWidget(new QLabel(QStringLiteral(" Nazwisko i Imię Pracownika:"), dialog), 0, 1, 1,
                    columns);
    QLabel* employee = NewBoldLabel(QString(), dialog);
    employee->setObjectName(QStringLiteral("lblPracownik"));
    grid->addWidget(employee, 1, 1, 1, columns);
    return employee;
}

// Uses two rows: with row 2 the name is in row 2, the description in row 3, and the next free row
// is 4.
void AddNameAndDescription(QDialog* dialog, QGridLayout* grid, int row, TXEdit** name,
                           QPlainTextEdit** description) {
    grid->addWidget(NewBoldLabel(QStringLiteral("Nazwa:"), dialog), row, 1);
    *name = new TXEdit(dialog);
    (*name)->setObjectName(QStringLiteral("editNazwa"));
    (*name)->SetLengthLimit(255);
    grid->addWidget(*name, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), dialog), row + 1, 1, Qt::AlignTop);
    *description = NewDialogMemo(dialog, QStringLiteral("memoOpis"), 60);
    (*description)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(*description, row + 1, 2);
    // The key arrives by reference, so the filter's answer replaces what was typed. The memo needs
    // no such line, as NewDialogMemo installs its own filter.
    core::Connect(*name, &TXEdit::OnKeyPress, dialog,
                  [](QChar& key) { key = core::FilterKey(key); });
}

// The field is read-only, so its text can only be set by code; the caller connects the search
// button's click. The button sits in column 3, one further than the other fields reach.
void AddMachineSearch(QDialog* dialog, QGridLayout* grid, int row, TXEdit** machine,
                      platform::ui::TFlatButton** search) {
    grid->addWidget(NewBoldLabel(QStringLiteral("Nazwa Maszyny:"), dialog), row, 1);
    *machine = new TXEdit(dialog);
    (*machine)->setObjectName(QStringLiteral("editMaszyna"));
    (*machine)->setReadOnly(true);
    (*machine)->SetLengthLimit(255);
    grid->addWidget(*machine, row, 2);
    *search = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStyle::SP_FileDialogContentsView), dialog);
    (*search)->setObjectName(QStringLiteral("sbSzukajMaszyny"));
    (*search)->setToolTip(QStringLiteral("Szukaj Maszyny"));
    (*search)->setFixedSize(26, 26);
    grid->addWidget(*search, row, 3);
}

QPlainTextEdit* NewDialogMemo(QWidget* parent, const QString& objectName, int height) {
    auto* memo = new LimitedMemo(255, parent);
    memo->setObjectName(objectName);
    memo->setFixedHeight(height);
    InstallKeyFilter(memo);
    return memo;
}

// Both buttons are stored before the clicks are connected. A click only runs its callback, so
// closing the dialog is up to ok and cancel, and whatever they capture must live as long as the
// buttons can be clicked.
void AddConfirmBar(QDialog* dialog, QVBoxLayout* layout, platform::ui::TFlatButton** okButton,
                   platform::ui::TFlatButton** cancelButton, const std::function<void()>& ok,
                   const std::function<void()>& cancel) {
    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, dialog);
    *okButton = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                               platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    *cancelButton = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                                   platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);
    core::Connect(*okButton, &QAbstractButton::clicked, dialog, ok);
    core::Connect(*cancelButton, &QAbstractButton::clicked, dialog, cancel);
}

int RunEditDialog(QDialog* dialog, platform::ui::THeaderLabel* header, const QString& caption,
                  const std::function<void()>& fill) {
    header->setText(caption);
    dialog->setWindowTitle(caption);
    // Rejected is 0, so a caller testing for 1 treats a failed read like a cancelled dialog.
    if (!core::ReadWhole(fill))
        return QDialog::Rejected;
    platform::ui::centerWindow(dialog, core::MainForm);
    return platform::ui::ShowModal(dialog);
}

// A result of 1 does not prove a write: it also comes back when nothing changed or saving was
// declined.
void ConfirmEdit(QDialog* dialog, bool isNew, bool changed, const std::function<int()>& insert,
                 const std::function<int()>& update) {
    if (isNew) {
        // For a new record changed is ignored and no question is asked. Any answer other than 1
        // leaves the dialog open with the input intact, and the same holds for update below.
        if (insert() == 1)
            dialog->done(1);
        return;
    }
    // The question appears only when changed is true, since the test stops at the first false
    // part.
    if (changed &&
        core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) ==
            core::AlertYes) {
        if (update() == 1)
            dialog->done(1);
        return;
    }
    dialog->done(1);
}

}  // namespace employees
