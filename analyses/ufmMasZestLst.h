#pragma once

#include <QList>

#include "core/ReportElement.h"
#include "framework/uxfmLst.h"

class QTreeWidget;
class QTreeWidgetItem;
class TXDateTimePicker;
namespace platform::ui {
class TFlatButton;
}

namespace analyses {

// The machines for the period summary or the period balance: the user marks machines,
// chooses the period and, for the summary, ticks the report's pages, bands and summary
// lines in "Opcje zestawienia" (parents and children independent). "BILANS" = "1" makes it
// the balance list, without the options. Adds, edits and deletes nothing.
class TfmMasZestLst : public TxfmLst {
    Q_OBJECT
public:
    TfmMasZestLst(core::TStringMap* params, QWidget* owner);

    void sbRapZestClick();
    void tvCheckBoxClick(QTreeWidgetItem* node, int column);
    void BuildElementTree();
    static TFrView NewElement(const QString& objectName, const QString& kind, bool checked,
                              bool append, const QString& text);
    // The elements in tree order, as the summary receives them.
    const QList<TFrView>& Elements() const { return m_elements; }

    TXDateTimePicker* dtZakresOd = nullptr;
    TXDateTimePicker* dtZakresDo = nullptr;
    platform::ui::TFlatButton* sbRapZest = nullptr;
    QWidget* Panel1 = nullptr;
    QTreeWidget* tv = nullptr;

private:
    QList<TFrView> m_elements;
};

}  // namespace analyses
