#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QFileDialog;
class QPlainTextEdit;
class QPushButton;
class TXEdit;
namespace core {
class CardColumns;
}

// Attaches a file to a machine (a DOKUMENTY row) or edits an attachment: the title, the
// path and a description. The file either stays where it is or is copied first into the
// program's machine-documents folder "docmas/". Paths are stored with "/".
class TfrDodajDokMas : public QDialog {
    Q_OBJECT
public:
    explicit TfrDodajDokMas(QWidget* owner = nullptr);

    // Puts the stored title, description and path of the document into the boxes.
    void LoadDocument(const QString& documentId);

    void sbWybierzZDyskuClick();
    void sbWybierzDokClick();
    void sbOKClick();
    void sbAnulujClick();

    // Set by the opener before showing it.
    QString MachineId = QStringLiteral("0");
    QString DocumentId = QStringLiteral("0");
    bool EditMode = false;

    QPlainTextEdit* meTytul;
    TXEdit* edSciezka;
    QPushButton* sbWybierzZDysku;
    QPushButton* sbWybierzDok;
    QPlainTextEdit* meOpis;
    QCheckBox* ckSkopiuj;
    QFileDialog* dlgOpenDok;
    QPushButton* sbOK;
    QPushButton* sbAnuluj;

private:
    // Copies the chosen file into the documents folder when asked to; false when the dialog
    // is to stay open.
    bool copyIntoDocuments();
    // True when saved; a failure is told.
    bool save();
    // The UPDATE's assignments of the texts shown.
    QStringList shown() const;

    // The columns the clerk or a handler changed since the stored document was shown.
    core::CardColumns* m_columns;
};

// The program's document trees shown as a chooser: the documents module's frame, whose
// opening of a document answers its full path instead of opening it.
class TfrDokMasWybierz : public QDialog {
    Q_OBJECT
public:
    explicit TfrDokMasWybierz(QWidget* owner = nullptr);

    // Stores the path and closes the chooser with OK.
    void ConfirmChoice(const QString& path);
    // The chosen full path; empty when closed without a choice.
    QString ChosenPath() const { return m_chosenPath; }

    QWidget* Frame = nullptr;  // the documents frame, null when the module is missing

private:
    QString m_chosenPath;
};

// The folder of the machines' documents ("docmas/" of the program folder), created when
// missing; ends with "/".
QString MachineDocumentsFolder();
