#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class TXEdit;

namespace platform::ui {
class TButtonBar;
class TFlatButton;
class THeaderLabel;
}  // namespace platform::ui

namespace maintenance {

// "Nazwy pól dodatkowych": the names of the two extra fields of parts and of machines
// (SLOWNIK_POL). Each edit bears its field's code as its name.
class TfrDefinicje : public QDialog {
    Q_OBJECT
public:
    explicit TfrDefinicje(QWidget* owner);

    // Fills the four edits, the reads one opening (core::ReadWhole); false, the cause told
    // once, when one failed.
    bool LoadNames();
    // The stored name; for an unknown code the message and an empty text.
    QString ReadFieldName(const QString& code);
    // The first broken rule in an error box (the dialog stays open), else the four names
    // saved; whether they were.
    bool ValidateAndSave();
    bool SaveFieldName(const QString& code, const QString& name);

    void bbOkClick();
    void bbAnulujClick();

    platform::ui::THeaderLabel* paTitle;
    QLabel* Label12;
    QLabel* Label1;
    TXEdit* dod_cze1;
    TXEdit* dod_cze2;
    TXEdit* dod_mas1;
    TXEdit* dod_mas2;
    platform::ui::TButtonBar* pnlOkAnuluj;
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;
};

// The dialog over owner: 1 confirmed, 0 cancelled, -1 for any other end.
int EditFieldDefinitions(QWidget* owner);

}  // namespace maintenance
