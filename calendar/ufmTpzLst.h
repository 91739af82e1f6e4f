#pragma once

#include <QString>

#include "framework/uxfmLst.h"

namespace calendar {

// The calendar event types with their colours, shown only as a pick list (the calendar's
// type filter, the event editor). Adding, editing and deleting need the calendar's change
// right "K"; a system type or a type that events use is never deleted.
class TfmTpzLst : public TxfmLst {
    Q_OBJECT
public:
    TfmTpzLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    void sbUsunClick();
};

// Deletes the type: a system type is refused with an error, a type still used by events
// with the shared refusal; 1 when deleted, -1 otherwise.
int DeleteTaskType(const QString& id);

}  // namespace calendar
