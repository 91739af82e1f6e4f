#pragma once

#include <QIcon>
#include <QString>

class QDialog;
class QLabel;
class QVBoxLayout;
class QWidget;
namespace platform::ui {
class TFlatButton;
}

// The parts the register's dialogs share: the blue gradient header with its bold white
// caption, and the button bar with the acting button and "&Anuluj" last.
namespace analyses {

// The header "paHeader" added to layout; its caption label (named labelName) comes back,
// and the header's own layout for further lines.
QLabel* AddDialogHeader(QDialog* dialog, QVBoxLayout* layout, const QString& caption,
                        const QString& labelName, QVBoxLayout** headerLayout = nullptr);

// The bar "pnlOkAnuluj" added to layout with the acting button "sbOK" and "sbAnuluj".
void AddOkCancelBar(QDialog* dialog, QVBoxLayout* layout, const QString& okCaption,
                    const QIcon& okIcon, platform::ui::TFlatButton** ok,
                    platform::ui::TFlatButton** cancel);

}  // namespace analyses
