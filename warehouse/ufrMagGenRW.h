#pragma once

#include <QDialog>

#include "core/WindowDocument.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TADORefreshData;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// "Wydanie części": turns the waiting reservations of one repair ("N") or inspection ("P")
// in one warehouse into an internal issue document (RW). The document is created when the
// dialog opens; ">" issues the current reservation onto it in full, "<" takes an item back
// to its reservation. "&Zatwierdź" stores the header (number, date, issuer, receiver,
// remarks) and may write the issued parts' cost into the record; "&Anuluj" (Esc, closing
// the window) undoes all of it before the dialog closes, which stays open when the undo
// cannot be written. The whole dialog is one document session: every write commits at once,
// no transaction waits for the user.
class TfrMagGenRW : public QDialog {
    Q_OBJECT
public:
    explicit TfrMagGenRW(QWidget* owner = nullptr);
    ~TfrMagGenRW() override;

    // Creates the RW in the warehouse and shows the dialog: 1 confirmed, 2 cancelled, -1
    // when the document or its number could not be made (CreateRwDocument said why) or what
    // the dialog shows could not be read (the cause told once): the dialog is not shown,
    // nothing kept.
    int Run(const QString& recordId, const QString& kind, const QString& warehouseId);

    // Reservations of the record on the left, the document's items on the right: read as the
    // generator opens, the first that fails ending the opening.
    void RefreshGrids();

    void sbOKClick();
    void sbAnulujClick();
    void sbPrawoClick();
    void sbLewoClick();
    void qCzesciAfterScroll();
    void dtpDataChange();
    void sbSzukajWystawilClick();
    void sbSzukajOdebralClick();

    QString DocumentId() const { return m_documentId; }

    QGroupBox* gbInfo = nullptr;
    QLabel* laCaption[4] = {};
    QLabel* laValue[4] = {};
    QLabel* laNumer = nullptr;
    platform::grid::TXDBGrid* dbCzesci = nullptr;
    platform::grid::TXDBGrid* dbRw = nullptr;
    platform::ui::TFlatButton* sbPrawo = nullptr;
    platform::ui::TFlatButton* sbLewo = nullptr;
    TXComboBox* cbSeria = nullptr;
    TXEdit* xedNumer = nullptr;
    TXDateTimePicker* dtpData = nullptr;
    TXEdit* edWystawil = nullptr;
    platform::ui::TFlatButton* sbSzukajWystawil = nullptr;
    TXEdit* edOdebral = nullptr;
    platform::ui::TFlatButton* sbSzukajOdebral = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
    TxDataSet* qCzesci = nullptr;
    TxDataSet* qRw = nullptr;
    TADORefreshData* rdCzesci = nullptr;
    TADORefreshData* rdRw = nullptr;

protected:
    // Any result but 1 undoes the document first (core::WindowDocument::close).
    void done(int result) override;

private:
    void showRecord();
    void showHeader();
    // Both lists read again after a reservation moved (ReadListsAgain).
    void readGridsAgain();

    core::WindowDocument m_document;
    QString m_recordId;
    QString m_kind;
    QString m_warehouseId;
    QString m_documentId;
    QString m_sequence;
    // The series of the current part were read into cbSeria.
    bool m_seriesRead = true;
};

// The reservation list (all records for 0, else the repair's own) and, for the chosen
// record, the RW generator: 1 when the list closed without a choice, 2 when the
// reservation's warehouse is inactive (after telling so), else the generator's result.
int IssueReservedParts(int repairId, QWidget* owner = nullptr);
// The RW generator over the record's reservations of the kind in the warehouse.
int GenerateRwFromReservations(const QString& recordId, const QString& kind,
                               const QString& warehouseId, QWidget* owner = nullptr);
// The employee picker; a choice writes the surname and the first name, joined by one
// blank, into edit; a cancel leaves it as it was.
void PickEmployeeIntoEdit(QLineEdit* edit, QWidget* owner);

}  // namespace warehouse
