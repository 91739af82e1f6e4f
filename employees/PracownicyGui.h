#pragma once

#include <QColor>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <tuple>

#include "core/MainFormServices.h"
#include "core/uLogAppCtl.h"
#include "framework/PickDialog.h"

class QDialog;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QString;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TADORefreshData;
class TXComboBox;
class TXEdit;
class TxDataSet;

namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TButtonBar;
class TFlatButton;
class THeaderLabel;
}  // namespace platform::ui

namespace platform::report {
class Document;
}

// What the employee screens share: their colours, the key filter of their memos, the
// page control with the tabs drawn by the program, the form-only key test of the older
// dialogs and the preview of their prints.
namespace employees {

// Background of the dialogs, of their header strip and of their bottom bar.
QColor DialogColor();
QColor HeaderColor();
QColor BarColor();

// The memo key filter and length limit and the print preview are the core's.
using core::InstallKeyFilter;
using core::ShowPrintPreview;

// A number for SQL: the text's integer when it is one, else fallback.
QString NumberOr(const QString& text, const QString& fallback);

// A tab control whose tabs are drawn as the program draws them (DrawPageTab).
QTabWidget* NewPageControl(QWidget* parent);

// The pick lists' pieces. The list (framework/PickDialog.h): the grid "dbgLista" painted by
// the program, sorted by its first column, over the saved query of the query's name.
PickListSpec PickListOf(const char* query, const char* refresher, const char* key);
// The bottom bar with "&Wybierz" (sbOK) and "&Anuluj" (sbAnuluj).
platform::ui::TButtonBar* NewPickBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                     platform::ui::TFlatButton** cancel);

// The SQL pieces of the editing dialogs (their literals: core::TextLiteral, core::LikeLiteral).
// A record id that adds a row: empty or "0".
bool IsNewId(const QString& id);
// Capitals in the letters a to z only; Polish letters stay as typed.
QString UpperLatin(const QString& text);

// The editing dialogs' frame: the object name, a title bar without buttons, the dialog
// colour, the header strip "lblHeader" showing header and under it the grid of the fields
// (margins 10 and 8), which takes the height left.
struct EditDialogFrame {
    QVBoxLayout* layout = nullptr;
    platform::ui::THeaderLabel* header = nullptr;
    QGridLayout* grid = nullptr;
};
EditDialogFrame NewEditDialogFrame(QDialog* dialog, const QString& objectName,
                                   const QString& header = QString());
// The 48-pixel computer picture in the grid's first column over rows rows.
void AddDialogPicture(QDialog* dialog, QGridLayout* grid, int rows);
// A label in bold.
QLabel* NewBoldLabel(const QString& text, QWidget* parent);
// " Nazwisko i Imię Pracownika:" over the employee's name in bold (lblPracownik) in rows 0
// and 1 from column 1, columns wide.
QLabel* AddEmployeeCaption(QDialog* dialog, QGridLayout* grid, int columns);
// "Nazwa:" in bold with "editNazwa" (255 characters, keys filtered) and "Opis:" with
// "memoOpis" (60 pixels, scroll bar always shown) in rows row and row + 1 from column 1.
void AddNameAndDescription(QDialog* dialog, QGridLayout* grid, int row, TXEdit** name,
                           QPlainTextEdit** description);
// "Nazwa Maszyny:" in bold, the read-only "editMaszyna" and its search button
// "sbSzukajMaszyny" in row row from column 1.
void AddMachineSearch(QDialog* dialog, QGridLayout* grid, int row, TXEdit** machine,
                      platform::ui::TFlatButton** search);
// A memo of at most 255 characters with the memo key filter, height pixels high.
QPlainTextEdit* NewDialogMemo(QWidget* parent, const QString& objectName, int height);
// The bottom bar with "&Zatwierdź" (sbOK, 100 by 30) and "&Anuluj" (sbAnuluj), clicked
// into ok and cancel.
void AddConfirmBar(QDialog* dialog, QVBoxLayout* layout, platform::ui::TFlatButton** okButton,
                   platform::ui::TFlatButton** cancelButton, const std::function<void()>& ok,
                   const std::function<void()>& cancel);
// Shows caption in the header and the title bar, fills the fields, centres the dialog on
// the main window and runs it; its result. The fill's reads are the opening's
// (core::ReadWhole): when one fails, its cause told once, the dialog is not shown
// (QDialog::Rejected).
int RunEditDialog(QDialog* dialog, platform::ui::THeaderLabel* header, const QString& caption,
                  const std::function<void()>& fill);
// "&Zatwierdź" of an editor: a new record is inserted, a shown one with changes is updated
// after "Czy chcesz zapisać zmiany?"; the dialog closes with 1 once saved (insert or update
// answered 1), at once when nothing changed or the question was declined.
void ConfirmEdit(QDialog* dialog, bool isNew, bool changed, const std::function<int()>& insert,
                 const std::function<int()>& update);

}  // namespace employees
