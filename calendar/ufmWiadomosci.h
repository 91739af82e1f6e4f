#pragma once

#include <QWidget>

class QTabWidget;

namespace calendar {

class TfmEmlLst;
class TfmWdmMain;

// The messages module (2300): the internal messages tab, shown first, and the e-mail tab.
// Both lists are made at once by Init and live as long as the module.
class TfmWiadomosci : public QWidget {
    Q_OBJECT
public:
    explicit TfmWiadomosci(QWidget* owner);

    void Init();

    QTabWidget* apcMain = nullptr;
    QWidget* tsWdm = nullptr;
    QWidget* tsEml = nullptr;
    TfmWdmMain* fmWdm = nullptr;
    TfmEmlLst* fmEml = nullptr;
};

}  // namespace calendar
