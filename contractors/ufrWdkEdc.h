#pragma once

#include "framework/uxfrEdc.h"

class QPlainTextEdit;
class TADORefreshData;
class TXDateTimePicker;
class TXEdit;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace contractors {

// A rental document (WYP_DOK): a title, a date and remarks over positions that name issues
// and returns (WYP_DOK_POZ). A new document is inserted when the editor opens, so that
// positions can be added at once; the editor's document session keeps the document and its
// positions on OK and undoes them on cancel.
class TfrWdkEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrWdkEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int CreateNewId() override;
    int SetControls() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    // The rental row as a position of the document: the new ID_WDP; 0 when the document
    // holds it already (or the look-up failed), after the warning; -1 when the insert failed.
    static int AddPosition(const QString& rentalId, const QString& documentId);
    // 1 deleted, -1 failed.
    static int DeletePosition(const QString& positionId);

    void sbWypClick();
    void sbUsunRezClick();

    TXDateTimePicker* dtpData = nullptr;
    TXEdit* edTytul = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
    platform::ui::TFlatButton* sbWyp = nullptr;
    platform::ui::TFlatButton* sbUsunRez = nullptr;
    platform::grid::TXDBGrid* dbWyp = nullptr;
    TxDataSet* qWyp = nullptr;
    TADORefreshData* rdWyp = nullptr;
};

}  // namespace contractors
