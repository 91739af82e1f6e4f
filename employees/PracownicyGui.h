#pragma once

#include <QColor>
#include <QStyle>
#include <initializer_list>
#include <tuple>

#include "core/MainFormServices.h"
#include "core/uLogAppCtl.h"

class QDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QString;
class QTabWidget;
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

// The memo key filter and length limit, the form-focus test and the print preview are the
// core's.
using core::FormHasFocus;
using core::InstallKeyFilter;
using core::LimitLength;
using core::ShowPrintPreview;

// A number for SQL: the text's integer when it is one, else fallback.
QString NumberOr(const QString& text, const QString& fallback);

// A tab control whose tabs are drawn as the program draws them (DrawPageTab).
QTabWidget* NewPageControl(QWidget* parent);

// The pick lists' pieces. The grid "dbgLista": one row at a time, the columns (field, title,
// width), sorted by the first column's field.
platform::grid::TXDBGrid* NewPickGrid(
    QWidget* parent, std::initializer_list<std::tuple<const char*, const char*, int>> columns);
// The bottom bar with "&Wybierz" (sbOK) and "&Anuluj" (sbAnuluj).
platform::ui::TButtonBar* NewPickBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                     platform::ui::TFlatButton** cancel);
// The refresher of a pick list over view, searched through combo and edit.
void SetUpPickRefresh(TADORefreshData* rd, const QString& view, const QString& key,
                      TxDataSet* query, platform::grid::TXDBGrid* grid, TXComboBox* combo,
                      TXEdit* edit);

}  // namespace employees
