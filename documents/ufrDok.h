#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "documents/uDocumentProducer.h"

class QFileDialog;
class QLabel;
class QPrinter;
class QScrollArea;
class QTextBrowser;
namespace platform::ui {
class TFlatButton;
}

namespace documents {

// One input field of the fill-in window with its caption: a line edit (type 1), a multi-line
// edit (type 3), a date with a tick box (type 2) or, for any other type, a date picker whose
// value is never used. A caption wider than the field wraps and pushes what follows down.
class TxElement {
public:
    TxElement(const QString& caption, int type, QWidget* panel, int left, int top, int width,
              int height, const QString& defaultValue);
    ~TxElement();
    TxElement(const TxElement&) = delete;
    TxElement& operator=(const TxElement&) = delete;

    int GetTop() const;
    int GetHeight() const;
    int GetType() const { return m_type; }
    QWidget* Control() const { return m_control; }
    QLabel* Caption() const { return m_caption; }

private:
    QWidget* m_control = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_spacerAbove = nullptr;
    QLabel* m_spacerBelow = nullptr;
    int m_type = 0;
};

// The fill-in document window: the template filled for the record, shown beside its input
// fields; "Odśwież widok" fills the typed values in, and the result can be previewed,
// printed and saved as HTML. The shown document is a work file of its own in the templates'
// folder (so relative links of a template work), removed when the window goes.
class TfrDok : public QDialog {
    Q_OBJECT
public:
    explicit TfrDok(QWidget* owner = nullptr);
    ~TfrDok() override;

    // Produces the template (a file of "data/gendocstpl/") for the record id and shows the
    // window modally: false when the template is missing or could not be produced.
    bool Execute(const QString& templateName, const QString& recordId);

    void CreateInputFields(int left, int top, int width, int height);
    // The typed value for an "ITEMSECTION" tag of a refresh pass, HTML-escaped.
    QString FieldValueForTag(const QString& tagName);

    void btn1Click();
    void btnPodgladWydrukuClick();
    void btnUstawieniaWydrukuClick();
    void btnDrukujClick();
    void btn_ZapiszClick();
    void btnZamknijClick();

    // The last produced document and the file the view shows.
    const QString& Document() const { return FDocument; }
    QString WorkFile() const { return m_workFile; }
    const std::vector<std::unique_ptr<TxElement>>& Fields() const { return FFields; }

    QTextBrowser* twbWebBrowser;
    QScrollArea* ScrollBox1;
    QWidget* pnlEdycjaPol;
    platform::ui::TFlatButton* btnPodgladWydruku;
    platform::ui::TFlatButton* btnUstawieniaWydruku;
    platform::ui::TFlatButton* btnDrukuj;
    platform::ui::TFlatButton* btn_Zapisz;
    platform::ui::TFlatButton* btnZamknij;
    platform::ui::TFlatButton* btn1;
    QFileDialog* sa_SaveHTML;

    TDocumentProducer FProducer;
    QString FTemplateName;
    QString FTemplatePath;
    int FNextField = 0;

private:
    void produce();
    bool writeAndShow();
    void removeWorkFile();

    QString FDocument;
    std::vector<std::unique_ptr<TxElement>> FFields;
    QString m_workFile;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace documents
