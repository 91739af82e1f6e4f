#pragma once

#include <functional>
#include <initializer_list>

#include "framework/uInterface.h"
#include "framework/uxfrEdc.h"
#include "platform/controls/StoredSpinBox.h"
#include "production/LineGroups.h"

class QGridLayout;
class QLayout;
class QLineEdit;
class QPlainTextEdit;

class TXEdit;

namespace production {

// The names that set a line repair's editor apart from a line inspection's.
struct LineGroupForm {
    QString suffix;           // the table's columns end in "_" + suffix
    QString memberKey;        // the member records' link to the row (the tab's list)
    QString downtimeCaption;  // the caption of the downtime row
    QString costCaption;      // the caption of the total cost row
    QString tabName;          // the members' tab: its object name and caption
    QString tabCaption;
};

// The editor of one row of a line group table (a line repair or a line inspection): the line
// (fixed), the downtime, the total cost and the description, with the line's member records
// in a tab. A subclass creates its own controls between newLineBox and newDowntimeBoxes, and
// between them and newCostAndDescription, so that the tab order follows the form; layOut
// then places the rows.
class LineGroupEditor : public TxfrEdc {
    Q_OBJECT
public:
    int SetControls() override;
    // Nothing to check beyond what a subclass adds.
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    int BeforeSave(core::TStringMap& values) override;
    void TabChanging(int tabIndex) override;
    void TabChanged(int tabIndex) override;

    QLineEdit* edLpr = nullptr;
    StoredSpinBox* seDp = nullptr;
    StoredSpinBox* seGp = nullptr;
    StoredSpinBox* seMp = nullptr;
    TXEdit* edKoszt = nullptr;
    QPlainTextEdit* meOpis = nullptr;

protected:
    LineGroupEditor(const QString& id, core::TStringMap* params, QWidget* owner,
                    LineGroupForm form);

    // The column name + "_" + the table's suffix.
    QString field(const char* name) const;

    void newLineBox();
    void newDowntimeBoxes();
    void newCostAndDescription();
    // A caption and its controls in one row, left-aligned.
    void addRow(const QString& caption, std::initializer_list<QWidget*> widgets);
    // A caption and a layout of its controls in one row.
    void addRow(const QString& caption, QLayout* controls);
    // The line's row first (lineRow: a layout holding edLpr, else edLpr alone), then the
    // subclass's rows (ownRows), the downtime, the cost with costExtras after "PLN" and the
    // description; then the members' tab, returned.
    QWidget* layOut(QLayout* lineRow, const std::function<void()>& ownRows,
                    std::initializer_list<QWidget*> costExtras);

    // The subclass's own columns, registered with the common ones.
    virtual void registerOwnControls() = 0;
    // Opens the member records' list in the tab (map: its link to this row).
    virtual void openMembers(core::TStringMap* map) = 0;

private:
    LineGroupForm m_form;
    QGridLayout* m_grid = nullptr;
    int m_row = 0;
};

// Opening an editor E of a line group: a row, a new row of the line, a new row for a request
// (-1 when the request has one already or the look-up failed, -2 when it is missing).
template <class E>
int EditLineGroup(int id) {
    return Interface::EdcSimple<E>(QString::number(id), nullptr, nullptr);
}

template <class E>
int NewLineGroupForLine(const QString& lineField, int lineId) {
    core::TStringMap map{{QStringLiteral("_@VAL#") + lineField, QString::number(lineId)}};
    return Interface::EdcSimple<E>(QStringLiteral("0"), &map, nullptr);
}

template <class E>
int NewLineGroupForRequest(int existing, int requestId, const QString& lineField,
                           const QString& requestField) {
    core::TStringMap map;
    const int ready = LineGroupRequestPresets(existing, requestId, lineField, requestField, &map);
    if (ready != 1)
        return ready;
    return Interface::EdcSimple<E>(QStringLiteral("0"), &map, nullptr);
}

}  // namespace production
