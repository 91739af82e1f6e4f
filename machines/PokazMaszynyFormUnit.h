#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "core/DetailRows.h"
#include "machines/MaszynaRecord.h"
#include "platform/controls/StoredSpinBox.h"
#include "platform/ui/SaveOnce.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}
namespace machines {
class TOwnDrawnTabs;
}
namespace platform::ui {
class TFlatButton;
}

// The machine card: adds, shows and changes a machine, equipment item or tool, or makes a
// new one as a copy of another (Clone). It edits a machines::MachineRecord and saves it
// with machines::InsertMachine or UpdateMachine, which check, ask and write; a refused
// save keeps the card open. An existing machine is written only after a change (any value
// set in its fields since it opened, by the clerk or a handler; a mere click into its fields
// counts too) and the user's "Tak"; of its columns only those changed.
class TPokazMaszyneForm : public QDialog {
    Q_OBJECT
public:
    explicit TPokazMaszyneForm(QWidget* owner = nullptr);

    // Shows the card for machine id ("0" or empty: a new one): 1 saved, 2 cancelled (or
    // the machine is gone). The access level is kept and changes nothing.
    int Execute(const QString& id, int accessLevel);
    // Shows a new machine filled from machine sourceId: 1 when the copy was saved.
    int Clone(const QString& sourceId);
    // The id of the machine the card inserted; empty until then.
    QString NewMachineId() const { return m_newId; }
    bool Changed() const;

    // Handlers.
    void sbOKClick();
    void sbAnulujClick();
    void sbDrukujClick();
    void sbSzukajTypClick();
    void sbSzukajZadaniaClick();
    void sbSzukajNowaGrupaClick();
    void sbSzukajWytworceClick();
    void sbInfoClick();
    void SpeedButton1Click();
    void sbInfoNowaGrupaClick();
    void sbInfoWytworcaClick();
    void ckRokProdukcjiClick();
    void ckDopuszczonoClick();
    void dtpPomChange();
    void AddCertificate();
    void EditCertificate();
    void sbUsunCertyfikatClick();
    void cxButton1Click();
    void cxButton2Click();
    void pcDaneMaszynyChange();
    // Marks the card changed.
    void Zmiana();

    // Controls.
    QLabel* lblHeader;
    TXEdit* editKod;
    TXEdit* editNazwa;
    TXEdit* editTyp;
    platform::ui::TFlatButton* sbSzukajTyp;
    platform::ui::TFlatButton* sbInfo;
    TXEdit* editZadanie;
    platform::ui::TFlatButton* sbSzukajZadania;
    platform::ui::TFlatButton* SpeedButton1;
    TXEdit* editGrupa;
    platform::ui::TFlatButton* sbSzukajNowaGrupa;
    platform::ui::TFlatButton* sbInfoNowaGrupa;
    QButtonGroup* rgRodzaj;
    QLabel* dod_mas1;
    QLabel* dod_mas2;
    TXEdit* eddod_mas1;
    TXEdit* eddod_mas2;
    TXEdit* edKodKreskowy;
    machines::TOwnDrawnTabs* pcDaneMaszyny;
    TXEdit* editWytworca;
    platform::ui::TFlatButton* sbSzukajWytworce;
    platform::ui::TFlatButton* sbInfoWytworca;
    TXEdit* editOdbierajacy;
    TXDateTimePicker* dtpPrzeglad;
    TXDateTimePicker* dtpOdbior;
    TXDateTimePicker* dtpZakup;
    TXEdit* editNrInwentarzowy;
    TXEdit* editNrFabryczny;
    StoredSpinBox* cseRokProdukcji;
    QCheckBox* ckRokProdukcji;
    TXDateTimePicker* dtpPom;
    TXEdit* edNumerProt;
    QList<QLabel*> laCecha;   // laCecha1 .. laCecha10
    QList<TXEdit*> xedCecha;  // xedCecha1 .. xedCecha10
    QTreeWidget* lvCertyfikaty;
    platform::ui::TFlatButton* sbDodajCertyfikat;
    platform::ui::TFlatButton* sbEdytujCertyfikat;
    platform::ui::TFlatButton* sbUsunCertyfikat;
    QCheckBox* ckDopuszczono;
    QLabel* laDopuszczono;
    TXDateTimePicker* dtDopuszczono;
    TXEdit* edDeklaracjaZgodnosci;
    TXEdit* edNrEwUDT;
    QPlainTextEdit* memoOpis;
    QPushButton* cxButton1;
    QPushButton* cxButton2;
    QLabel* Image2;
    QLabel* lblNazwiskoZmian;
    QLabel* lblDataZmian;
    TXEdit* edCenaWyp;
    TXDateTimePicker* dtpWyc;
    QPushButton* sbOK;
    QPushButton* sbAnuluj;
    platform::ui::TFlatButton* sbDrukuj;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    // Binds each column the save writes to the fields that give it its value.
    void bindColumns();
    void clearCard();
    // Inserts or updates the machine and closes the card; false when nothing was saved.
    bool save();
    // Fills the controls from a loaded machine; false when it is gone or was not read.
    bool loadMachine(const QString& id);
    machines::MachineRecord record() const;
    void setFeatureNames(const QStringList& names);
    void setYear(bool unknown, int year);
    // Runs an information statement and shows prefix + name + ":\n" + description.
    void showInfo(const QString& name, const QString& sql, const QString& prefix);
    void addCertificateLine(const QString& name, const QString& number, const QString& id);

    QString m_id = QStringLiteral("0");
    int m_accessLevel = 0;
    bool m_changed = false;
    bool m_loading = false;
    // Whether what the card read while it was made (the default manufacturer, the captions
    // of the extra fields) was read whole: the card does not open otherwise.
    bool m_madeRead = false;
    QString m_manufacturerId;
    int m_storedKind = 0;
    // The machine as loaded, compared at the save with what is stored then.
    // The certificates as read, written by difference at the save.
    core::DetailRows m_certificates;
    // The columns the card's fields changed since it opened the machine: what a save writes.
    core::CardColumns* m_columns;
    // "Zatwierdź" saves once.
    platform::ui::SaveOnce m_confirm;
    QString m_newId;
    QString m_pendingPhoto;
};
