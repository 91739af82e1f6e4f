#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace platform::ui {
class TFlatButton;
}

namespace maintenance {

// The help of the Excel import: how the template is filled and imported.
class TfrImportPomoc : public QDialog {
    Q_OBJECT
public:
    explicit TfrImportPomoc(QWidget* owner);

    // The help's lines, as the memo holds them.
    static QStringList HelpLines();

    QLabel* laHeader;
    QPlainTextEdit* mePomoc;
    platform::ui::TFlatButton* sbAnuluj;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace maintenance
