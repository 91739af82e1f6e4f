/*
 * Builds the two framing pieces of a dialog, a gradient header and a button bar, and appends each
 * to the end of the layout it is given. Position therefore follows call order: the dialog's own
 * widgets go in between the two calls.
 */
#include "analyses/DialogParts.h"

#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"

namespace analyses {

QLabel* AddDialogHeader(QDialog* dialog, QVBoxLayout* layout, const QString& caption,
                        const QString& labelName, QVBoxLayout** headerLayout) {
    const QColor headerColor = platform::ui::winColor(12093025);
    auto* header =
        new platform::ui::TGradientPanel(headerColor.lighter(115), headerColor.darker(125), dialog);
    header->setObjectName(QStringLiteral("paHeader"));
    auto* lines = new QVBoxLayout(header);
    lines->setContentsMargins(10, 4, 10, 4);
    auto* label = new QLabel(caption, header);
    label->setObjectName(labelName);
    QFont bold = label->font();
    bold.setBold(true);
    // Relative to the label's own font, so a 9 point font becomes 11.
    bold.setPointSize(bold.pointSize() + 2);
    label->setFont(bold);
    platform::ui::setTextColor(label, Qt::white);
    lines->addWidget(label);
    layout->addWidget(header);
    // The layout handed out already holds the caption, so widgets appended to it stand below that
    // line.
    if (headerLayout)
        *headerLayout = lines;
    return label;
}

void AddOkCancelBar(QDialog* dialog, QVBoxLayout* layout, const QString& okCaption,
                    const QIcon& okIcon, platform::ui::TFlatButton** ok,
                    platform::ui::TFlatButton** cancel) {
    // Unlike headerLayout above, ok and cancel are required: both are written and read back at
    // once. No click is connected here, so that is left to the caller.
    auto* bar = new platform::ui::TButtonBar(platform::ui::winColor(9988927), 39, dialog);
    bar->setObjectName(QStringLiteral("pnlOkAnuluj"));
    *ok = bar->addButton(QStringLiteral("sbOK"), okCaption, okIcon);
    *cancel = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                             platform::ui::Icon(QStyle::SP_DialogCancelButton));
    (*ok)->setTextColor(Qt::white);
    (*cancel)->setTextColor(Qt::white);
    layout->addWidget(bar);
}

}  // namespace analyses
