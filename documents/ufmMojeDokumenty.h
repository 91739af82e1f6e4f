#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <vector>

#include "documents/uDocTree.h"

class QAction;
class QFileDialog;
class QMenu;
namespace platform::ui {
class TFlatButton;
}

// One long-format document tree ("db/raporty.txt" on the reports tab, "db/docs.txt" on My
// documents) as an editable tree of folders and document links. The view always shows the
// file: every change rewrites it whole (keeping lines other writers appended meanwhile) and
// reads it back, sorted with folders first and titles in Polish order. A file that failed to
// load is never rewritten, so nothing in it is lost. On the reports tab deleting an entry
// also deletes its report files inside the program's "reports/" folder.
namespace documents {

class TfmMojeDokumenty;

// The tree view: a drop is handed to the frame, which moves the node in the file.
class TDocTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TDocTreeView(TfmMojeDokumenty* frame, QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TfmMojeDokumenty* m_frame;
};

class TfmMojeDokumenty : public QWidget {
    Q_OBJECT
public:
    // Where a dragged node was dropped on the target's row: on its icon or title, right of
    // them, or on its indentation.
    enum class DropSpot { OnItem, Nowhere, Indent };

    // Loads program folder + treeFile and reports a failed load.
    TfmMojeDokumenty(QWidget* owner, const QString& treeFile);

    // 0 loaded (a missing file is an empty tree), -3 unreadable, -4 a node that does not
    // decode, -1 any other failure; the view is empty after a failure.
    int LoadTree(const QString& fullName);

    void OpenSelected();
    void AddItem(bool asChild, bool isFolder);
    void AddSubDocument();
    void DeleteSelected();
    void DeleteAll();
    void EditProperties();
    void UpdateButtons();
    // Moves dragged as the drop spot on target says; false when refused or nothing moved.
    bool DropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropSpot spot);

    // The image number and stored path of a view item.
    static int ImageOf(const QTreeWidgetItem* item);
    static QString PathOf(const QTreeWidgetItem* item);

    QString FTreeFile;
    QString FProgramFolder;
    bool FChooserMode = false;
    // In chooser mode: called with the opened document's path.
    std::function<void(const QString& path)> Chosen;

    TDocTreeView* tvMojeDokumenty;
    QWidget* tlbMojePliki;
    platform::ui::TFlatButton* btnOtworz;
    platform::ui::TFlatButton* btnDodajDokument;
    platform::ui::TFlatButton* btnDodajFolder;
    platform::ui::TFlatButton* btnDodajSubDokument;
    platform::ui::TFlatButton* btnDodajSubFolder;
    platform::ui::TFlatButton* btnUsun;
    platform::ui::TFlatButton* btnUsunWszystko;
    platform::ui::TFlatButton* btnWlasciwosci;
    QWidget* btn3;
    QMenu* pmMojePliki;
    QAction* OtworzDokument1;
    QAction* DodajDokument1;
    QAction* DodajFolder1;
    QAction* DodajSubdokument;
    QAction* DodajSubfolder;
    QAction* Usun1;
    QAction* UsunWszystko1;
    QAction* Wlasciwosci1;
    QFileDialog* od_Dokument;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isReportsTab() const;
    QString fullName() const;
    // The list holding the node of the item and its index there.
    LongDocTree* siblingsOf(const QTreeWidgetItem* item, int* index);
    TreeNode<TxTreeDoc>* nodeOf(const QTreeWidgetItem* item);
    void fillView();
    // Writes the tree; when it cannot, says failure (by default that the file cannot be
    // saved) with the reason. False when it was not written.
    bool writeTree(const QString& failure = QString());
    // Reads the tree back and selects the node whose titles from the root are select.
    bool reload(const QStringList& select);
    // Both; false when the file could not be written or read back.
    bool saveAndReload(const QStringList& select = {}, const QString& failure = QString());
    void selectByTitles(const QStringList& titles);
    QStringList titlesOf(const QTreeWidgetItem* item) const;
    void reportLoad(int result) const;

    LongDocTree m_tree;  // as shown, sorted
    QStringList m_loadedLines;
    bool m_loadFailed = false;
};

// Puts a tree frame over file on sheet, filling it: on the reports sheet ("tsRaporty")
// only opening, folders, deleting and properties; sub-folders on neither.
TfmMojeDokumenty* CreateTreeFrame(QWidget* sheet, const QString& file, bool chooserMode,
                                  std::function<void(const QString& path)> chosen = {});

}  // namespace documents
