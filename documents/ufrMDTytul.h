#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
namespace platform::ui {
class TFlatButton;
}

namespace documents {

// Asks the title of a new tree entry: a folder's name, or a document's title pre-filled with
// the chosen file's name (the path shown below it). The title is stored trimmed.
class TfrMDTytul : public QDialog {
    Q_OBJECT
public:
    explicit TfrMDTytul(QWidget* owner = nullptr);

    // The trimmed title; empty when cancelled or left empty.
    QString Execute(bool isFolder, const QString& path);

    void sbOKClick();
    void sbAnulujClick();

    QLabel* laTytul;
    QLineEdit* edTytul;
    QLabel* laSciezka;
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;

private:
    QString m_title;
};

}  // namespace documents
