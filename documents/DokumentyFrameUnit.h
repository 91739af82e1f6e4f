#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "core/TStringMap.h"

class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
namespace platform::ui {
class TFlatButton;
}

// The documents module (500): the ready documents of "db/db.txt" (opened with their
// programs), the saved reports and the user's own documents (each a TfmMojeDokumenty that
// lives while its tab is active, so every visit reads its file anew) and the fixed list of
// fill-in documents, filled for a picked employee or request. In chooser mode (the machine
// card's "Z dostępnych dokumentów") opening a document hands its full path to Chosen.
namespace documents {

class TfmMojeDokumenty;

// The title band of a documents module frame: caption in white bold on the module colour
// (*title, named titleName) and the "Wyślij uwagi" button (*sendRemarks) at its right.
QWidget* NewTitleBand(QWidget* parent, const char* name, const char* titleName,
                      const QString& caption, QLabel** title,
                      platform::ui::TFlatButton** sendRemarks);

class TDokumentyFrame : public QWidget {
    Q_OBJECT
public:
    explicit TDokumentyFrame(QWidget* owner);

    // Makes the frame a chooser: opening a document calls chosen with its full path.
    void SetChooserMode(std::function<void(const QString& path)> chosen);

    void OpenSelectedDocument();
    void ExpandAll();
    void CollapseAll();
    void FillSelectedDocument();
    // Fills in the template title + ".html" for the record id in the fill-in window.
    void GenerateDocument(const QString& title, const QString& recordId);
    void pcDokumentyChange(int index);
    void sbWyslijUwagiClick();

    // The tree frame living on tab 1 or 2, null on the other tabs.
    TfmMojeDokumenty* TreeFrame() const { return m_treeFrame; }

    QLabel* Label4;
    platform::ui::TFlatButton* sbWyslijUwagi;
    QTabWidget* pcDokumenty;
    QWidget* tsDokumenty;
    QWidget* tsRaporty;
    QWidget* tsMojeDok;
    QWidget* tsDkmWdr;
    platform::ui::TFlatButton* sbRozwin;
    platform::ui::TFlatButton* sbZwin;
    platform::ui::TFlatButton* sbWord;
    QTreeWidget* tvDokumenty;
    platform::ui::TFlatButton* sbGnrDkm;
    QTreeWidget* tvGenDok;

    core::TStringMap FDocumentKinds;
    bool FChooserMode = false;
    bool FHasTreeFrame = false;

private:
    void LoadDocumentTree(const QString& file);
    void FillDocumentKinds();
    void UpdateTreePictures();
    void setAllExpanded(bool expanded);
    QWidget* newSheet(const QString& name, const QString& caption);

    TfmMojeDokumenty* m_treeFrame = nullptr;
    std::function<void(const QString& path)> m_chosen;
};

}  // namespace documents
