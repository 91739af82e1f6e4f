#pragma once

#include <QDialog>
#include <QStringList>

#include "core/TStringMap.h"
#include "platform/report/ReportDocument.h"

class QLineEdit;
class QPlainTextEdit;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace contractors {

// The letter to a contractor: the sender (the enterprise), the addressee and its e-mail
// address from a chosen contractor, a subject and a body typed freely or put together
// from blocks of text describing a machine, a part, a contractor, a repair, an
// inspection or a warehouse. "&Wyślij" hands it to the system's mail program; "&Drukuj"
// previews it as an A4 letter and keeps its top margin for the next letter.
class TfrKntMail : public QDialog {
    Q_OBJECT
public:
    explicit TfrKntMail(QWidget* owner);

    // Shows the window modally; its result.
    int Execute();

    // Appends the description of the machine: its name, kind, codes and dates (those that
    // have a value), "Cechy maszyny:" with the filled features under their group's names,
    // and its description. Nothing for an id that is no number.
    static void MachineDataLines(QStringList& lines, const QString& machineId);
    // Appends the row text a pick list answered under "1", one line per column.
    static void AddPickedRowText(QStringList& lines, const core::TStringMap& row);
    // The letter as printed, with the top margin of edMarginesGorny (0 when it is no
    // number).
    platform::report::Document LetterDocument() const;
    // Previews the letter, then stores its top margin.
    void PrintLetter();

    // Handlers.
    void sbKntClick();
    void sbDaneMaszynyClick();
    void sbDaneCzesciClick();
    void sbDaneFirmyClick();
    void sbDaneNaprawClick();
    void sbWybierzPrzegladClick();
    void sbWybierzMagClick();
    void sbOKClick();
    void sbDrukujMaszynyClick();
    void sbAnulujClick();

    QPlainTextEdit* meFirma = nullptr;
    QPlainTextEdit* meKnt = nullptr;
    QLineEdit* edEmail = nullptr;
    QLineEdit* edTemat = nullptr;
    QPlainTextEdit* meTresc = nullptr;
    TXEdit* edMarginesGorny = nullptr;
    platform::ui::TFlatButton* sbKnt = nullptr;
    platform::ui::TFlatButton* sbDaneMaszyny = nullptr;
    platform::ui::TFlatButton* sbDaneFirmy = nullptr;
    platform::ui::TFlatButton* sbDaneNapraw = nullptr;
    platform::ui::TFlatButton* sbWybierzPrzeglad = nullptr;
    platform::ui::TFlatButton* sbWybierzMag = nullptr;
    platform::ui::TFlatButton* sbDaneCzesci = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbDrukujMaszyny = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

private:
    void FormCreate();
    // Appends lines to the end of the body, keeping what is there.
    void appendToBody(const QStringList& lines);
    // A row-text pick (contractor, repair, inspection, warehouse) appended to the body.
    void appendPickedRow(int (*picker)(core::TStringMap*, QWidget*));
    int topMargin() const;
};

}  // namespace contractors
