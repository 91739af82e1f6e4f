#pragma once

#include <QDialog>
#include <QStringList>

#include "core/WindowDocument.h"

class QKeyEvent;
class QPlainTextEdit;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace employees {

// The training editor: adds a training or shows and changes one (SZKOLENIA), refuses a
// second training with the same five values and keeps its calendar event in step. Opened on
// a copy whose session its opener lent it (Execute's lent), its cancel undoes the
// copy before it closes, and it stays open when that cannot be written.
class TSzkolenieForm : public QDialog {
    Q_OBJECT
public:
    explicit TSzkolenieForm(QWidget* owner = nullptr);

    // trainingId "0" or empty adds one. 1 closed through "&Zatwierdź", 2 cancelled. lent: the
    // document of an opener that wrote before it opened the editor (a copy), undone by the
    // editor's cancel; the editor has none of its own, its writes come at "&Zatwierdź".
    int Execute(const QString& trainingId, int accessLevel, core::DocumentSession* lent = nullptr);
    // Execute; the name shown when it answered 1, else an empty text.
    QString EditAndGetName(const QString& trainingId, int accessLevel,
                           core::DocumentSession* lent = nullptr);
    // 1 saved; -7099 refused by the validation, -1099 duplicate or failed (after the message).
    int InsertTraining();
    int UpdateTraining();
    // The key of the training last saved by this editor (a new one's too), else empty.
    const QString& SavedId() const { return m_savedId; }

    void sbOKClick();
    void sbAnulujClick();
    void Zmiany();

    bool Changed() const { return m_changed; }

    platform::ui::THeaderLabel* lblHeader = nullptr;
    TXEdit* editNazwa = nullptr;
    TXDateTimePicker* dtpSzkolenia = nullptr;
    TXDateTimePicker* dtpKoniecSzkolenia = nullptr;
    TXEdit* editProwadzacy = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Any result but 1 undoes a lent document first (core::WindowDocument::close).
    void done(int result) override;

private:
    void clearFields();
    void load();
    bool validate();
    // False after the duplicate's error (a failed query counts as a duplicate).
    bool isUnique(const QString& excludeCondition);
    // The UPDATE's assignments of what the fields show.
    QStringList assignments() const;

    QString m_trainingId = QStringLiteral("0");
    QString m_savedId;
    int m_accessLevel = 0;
    bool m_changed = false;
    // The columns the clerk changed since the card showed the stored training.
    core::CardColumns* m_columns = nullptr;
    core::WindowDocument m_document;
};

}  // namespace employees
