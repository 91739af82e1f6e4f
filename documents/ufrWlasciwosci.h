#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QFileDialog;
class QLabel;
class QLineEdit;
namespace platform::ui {
class TButtonBar;
class TFlatButton;
}  // namespace platform::ui

namespace documents {

// The title and, for a document, the path of a tree entry; "..." picks another file.
class TfrWlasciwosci : public QDialog {
    Q_OBJECT
public:
    explicit TfrWlasciwosci(QWidget* owner = nullptr);

    // [title, path]: the edited texts (the title trimmed) when confirmed, the given ones
    // otherwise.
    QStringList Execute(bool isDocument, const QString& title, const QString& path);

    void sbUstawSciezkeClick();
    void sbOKClick();
    void sbAnulujClick();

    QLabel* laTytul;
    QLineEdit* edTytul;
    QLabel* laSciezka;
    QLineEdit* edSciezka;
    platform::ui::TFlatButton* sbUstawSciezke;
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;
    QFileDialog* od_Dokument;

private:
    QStringList m_result{QString(), QString()};
};

// The file-open dialog of the trees: "Wskaż dokument do dodania", every file.
QFileDialog* NewDocumentFileDialog(QWidget* parent);
// The bar of "&Zatwierdź" (ok) and "&Anuluj" (cancel) of the trees' dialogs.
platform::ui::TButtonBar* NewConfirmBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                        platform::ui::TFlatButton** cancel);

}  // namespace documents
