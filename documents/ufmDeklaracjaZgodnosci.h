#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/controls/StoredSpinBox.h"

class QCheckBox;
class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class TXDateTimePicker;
class TxfmLst;
namespace platform::ui {
class TFlatButton;
}

// The declaration of conformity module (1000): for one chosen machine, the attestation of
// conformity (PZ) and the technical acceptance protocol (POT) for users of machines and the
// EC declaration (DZ) for producers, each previewed and saved as RTF filled from its
// template; the specimens and reference texts to read; the three machine checklists. It
// writes only the next protocol number and the reset of the checklist answers.
namespace documents {

class TfmDeklaracjaZgodnosci : public QWidget {
    Q_OBJECT
public:
    explicit TfmDeklaracjaZgodnosci(QWidget* owner);

    // Company name, street, city, NIP, KRS, REGON and postal code of "data/zelm.ini".
    QStringList ReadCompanyData();
    void ChooseMachine();
    void ChoosePerson();
    // Adds a point from the pick list of its type ("pz" or "pot"); at most 30.
    void AddPoint(QTreeWidget* list, bool attestation);
    void AddCommitteeMember();
    static void DeleteSelected(QTreeWidget* list);

    void pcDeklaracjaChange(int index);
    void pcUzytkownicyMaszynChange(int index);
    void pcKontrolaChange(int index);

    void FillAttestation();
    void FillEcDeclaration();
    void FillAcceptanceProtocol();
    void PreviewAttestation();
    void PreviewEcDeclaration();
    void PreviewAcceptanceProtocol();
    void sbWyslijUwagiClick();

    // The texts of a list view, in the order shown (alphabetical).
    static QStringList Items(const QTreeWidget* list);
    // Adds text to a list view, which keeps its items in Polish alphabetical order.
    static void AddListItem(QTreeWidget* list, const QString& text);
    // The checklist frame of page 0 to 2, null until made.
    TxfmLst* ChecklistFrame(int page) const { return m_checklists[page]; }

    QStringList slDaneMaszyny;
    QStringList slDanePracownika;

    QTabWidget* pcDeklaracja;
    QTabWidget* pcUzytkownicyMaszyn;
    QTabWidget* pcTekstMerytoryczny;
    QTabWidget* pcKontrola;
    QWidget* tsUzytkownicy;
    QWidget* tsPoswiadczenieZgodnosci;
    QWidget* tsOdbiorTechniczny;
    QWidget* tsProducenci;
    QWidget* tsTekst;
    QWidget* tsKontrola;
    QWidget* tsKon[3];
    platform::ui::TFlatButton* sbWyslijUwagi;

    QLineEdit* edMaszynaPZ;
    platform::ui::TFlatButton* sbSzukajMaszynyPZ;
    QLineEdit* edPracownikPZ;
    platform::ui::TFlatButton* sbSzukajPracownikaPZ;
    TXDateTimePicker* dtBiezacaDataPZ;
    QTreeWidget* lvPozycjePZ;
    platform::ui::TFlatButton* sbPunkty;
    platform::ui::TFlatButton* sbUsunPunkt;
    platform::ui::TFlatButton* sbPokazPodgladPZ;
    platform::ui::TFlatButton* sbZapiszPZ;
    QTextBrowser* rePZ;

    StoredSpinBox* cseNrProtokolu;
    TXDateTimePicker* dtDataBiezacaPOT;
    QLineEdit* edMaszynaPOT;
    platform::ui::TFlatButton* sbSzukajMaszynyPOT;
    QTreeWidget* lvZespolPOT;
    platform::ui::TFlatButton* sbSzukajPracownikaPOT;
    platform::ui::TFlatButton* sbUsunPracownikaPOT;
    QTreeWidget* lvPozycjePOT;
    platform::ui::TFlatButton* sbSzukajPozycji;
    platform::ui::TFlatButton* sbUsunPozycjePOT;
    QCheckBox* ckSprawne;
    platform::ui::TFlatButton* sbPodgladPOT;
    platform::ui::TFlatButton* sbZapiszPOT;
    QTextBrowser* rePOT;

    QLineEdit* edMaszynaDZ;
    platform::ui::TFlatButton* sbSzukajMaszynyDZ;
    QLineEdit* edOsobaDZ;
    platform::ui::TFlatButton* sbSzukajPracownikaDZ;
    TXDateTimePicker* dtDataBiezacaDZ;
    QLineEdit* edNazwaJedn;
    QLineEdit* edAdresJedn;
    QLineEdit* edNrSwiad;
    TXDateTimePicker* dtSwiadectwo;
    QLineEdit* edNrWe;
    TXDateTimePicker* dtWE;
    QPlainTextEdit* meDodatkowyTekst;
    platform::ui::TFlatButton* sbPodgladDZ;
    platform::ui::TFlatButton* sbZapiszDZ;
    QTextBrowser* reDZ;

    QTextBrowser* cwbPOZ;
    QTextBrowser* cwbDyrMa;
    QFileDialog* sa_RTF;

private:
    QWidget* buildAttestationPage();
    QWidget* buildProtocolPage();
    QWidget* buildProducersPage();
    // The acceptance protocol's number: the stored next number, also one past the box's range,
    // or what the clerk typed; showNextProtocol shows the next number as stored.
    QString protocolNumber() const;
    void showNextProtocol(qlonglong number);
    void LoadRtfFile(const QString& relative, QTextBrowser* view);
    void ShowHtmlFile(const QString& relative, QTextBrowser* view);
    QString person() const;
    QString companyAddress(const QStringList& company) const;
    // Fills the template and offers to save it; false when the template is missing.
    bool fillAndSave(const QString& templateFile, const QList<QPair<QString, QString>>& values,
                     const QString& prefix, const QString& code);
    void SaveAsRtf(const QByteArray& rtf, const QString& name);

    TxfmLst* m_checklists[3] = {nullptr, nullptr, nullptr};
};

}  // namespace documents
