#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class TXEdit;

namespace platform::ui {
class TFlatButton;
}

namespace maintenance {

// "Dane firmy": the eleven values of section [Firma] of "data/zelm.ini", read when the
// dialog is shown and written, all of them in their order, by "&Zatwierdź". A write the
// file refuses is reported and the dialog stays open; "&Anuluj" writes nothing.
class TfrFirma : public QDialog {
    Q_OBJECT
public:
    explicit TfrFirma(QWidget* owner);

    // Fills the edits from [Firma].
    void LoadCompanyData();
    // Writes every edit, empty ones too, in the order of CompanyDataKeys; false at the
    // first write the file refuses (the keys after it keep their old values).
    bool SaveCompanyData();

    void sbOKClick();
    void sbAnulujClick();

    TXEdit* edNazwa;
    TXEdit* edUlica;
    TXEdit* edKod;
    TXEdit* edMiasto;
    TXEdit* edNip;
    TXEdit* edKrs;
    TXEdit* edRegon;
    TXEdit* edKapitalZakladowy;
    TXEdit* edSadRejonowy;
    TXEdit* edEmail;
    TXEdit* edStronaInternetowa;
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The edits in the order of CompanyDataKeys.
    QVector<TXEdit*> m_edits;
    bool m_loaded = false;
};

// "Dane firmy" from the menu: the dialog, modal over owner.
void ShowCompanyData(QWidget* owner);

}  // namespace maintenance
