/*
 * Shows a tree of documents and folders kept in a text file, and lets the user open, add, rename,
 * move and delete its entries by toolbar, context menu or drag and drop. The tree exists twice:
 * m_tree holds the data and the view mirrors it position by position, which is how a clicked item
 * is traced back to its node. An edit changes m_tree, writes the whole file and then reads it
 * back, so the view again shows what is on disk. A failed load sets m_loadFailed, which blocks
 * edits until a later load succeeds. CreateTreeFrame fits the frame to its host sheet and to
 * chooser mode.
 */
#include "documents/ufmMojeDokumenty.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/OpenDocument.h"
#include "core/uConst.h"
#include "documents/ufrMDTytul.h"
#include "documents/ufrWlasciwosci.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace documents {

namespace {

// Each view item carries a copy of its node's picture number and path under these two roles.
// ImageOf and PathOf read the copies, so after a change in m_tree they stay old until the view is
// filled again.
constexpr int ImageRole = Qt::UserRole;
constexpr int PathRole = Qt::UserRole + 1;

// The state pictures by image number: 0 blank page, 1 open folder, 2 closed folder, 3 and
// 4 folders with a sheet, 5 blank page, 6 page with text. Each is made once and shared by
// every item: made per item, a tree of thousands of entries read an SVG file for each.
const QIcon& pictureOf(int image) {
    // As function statics the icons are made on the first call, not during start-up before the
    // application object exists.
    static const QIcon folder = platform::ui::Icon(QStringLiteral("folder-open"));
    static const QIcon withSheet = platform::ui::Icon(QStringLiteral("document-multiple"));
    static const QIcon text = platform::ui::Icon(QStringLiteral("document-edit"));
    static const QIcon blank = platform::ui::Icon(QStringLiteral("document-open"));
    switch (image) {
        case 1:
        case 2:
            return folder;
        case 3:
        case 4:
            return withSheet;
        case 6:
            return text;
        default:
            return blank;
    }
}

// The items of nodes, built whole before any of them joins the view, which then takes
// them in one step instead of announcing each one.
QList<QTreeWidgetItem*> itemsOf(const LongDocTree& nodes) {
    // Children are built by recursion in the same order as the nodes. siblingsOf depends on that:
    // the index of an item among its siblings is also the index of its node in the list.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(nodes.size()));
    for (const auto& node : nodes) {
        auto* item = new QTreeWidgetItem(QStringList{node.Text});
        item->setData(0, ImageRole, node.Data.GetImage());
        item->setData(0, PathRole, node.Data.GetPath());
        item->setIcon(0, pictureOf(node.Data.GetImage()));
        item->addChildren(itemsOf(node.Children));
        items << item;
    }
    return items;
}

// Gathers the paths of a node and everything below it, children first and the node itself last.
// Entries without a path add an empty string, which the caller has to skip.
void collectPaths(const TreeNode<TxTreeDoc>& node, QStringList& paths) {
    for (const auto& child : node.Children)
        collectPaths(child, paths);
    paths << node.Data.GetPath();
}

platform::ui::TFlatButton* toolButton(QWidget* bar, QHBoxLayout* layout, const char* name,
                                      const QString& hint, const char* icon) {
    auto* button = new platform::ui::TFlatButton(QString(), platform::ui::Icon(icon), bar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(28, 28);
    layout->addWidget(button);
    return button;
}

QWidget* separator(QWidget* bar, QHBoxLayout* layout, const char* name) {
    auto* line = new QFrame(bar);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    return line;
}

}  // namespace

TDocTreeView::TDocTreeView(TfmMojeDokumenty* frame, QWidget* parent)
    : QTreeWidget(parent), m_frame(frame) {
    // The view takes drags that it started itself, and copying is the default action because Qt
    // removes the dragged rows on its own after a move.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void TDocTreeView::dragEnterEvent(QDragEnterEvent* event) {
    // Only a drag that began in this view is taken; files or text dragged in from elsewhere are
    // refused, since dropEvent works on the current item and not on the dropped data.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDocTreeView::dragMoveEvent(QDragMoveEvent* event) {
    // Repeats the test of dragEnterEvent, because Qt asks again for each move and the base class
    // would apply its own rules about where a drop may land.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDocTreeView::dropEvent(QDropEvent* event) {
    // The view itself moves nothing: the frame moves the node in the file and reloads the
    // view once the drag has ended.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drag starts from the current row, so the current item stands for the dragged one. A drop
    // on the empty area below the rows finds no target and changes nothing.
    QTreeWidgetItem* dragged = currentItem();
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* target = itemAt(point);
    if (!dragged || !target)
        return;
    const QRect row = visualItemRect(target);
    // The drop spot depends on the horizontal position against the row's icon and text. With a row
    // starting at 19, an icon 16 wide and a text 100 wide, the text ends at 19 + 16 + 8 + 100 =
    // 143: a drop at 10 is Indent, at 60 OnItem and at 150 Nowhere.
    const int textEnd =
        row.left() + iconSize().width() + 8 + fontMetrics().horizontalAdvance(target->text(0));
    TfmMojeDokumenty::DropSpot spot = TfmMojeDokumenty::DropSpot::OnItem;
    if (point.x() < row.left())
        spot = TfmMojeDokumenty::DropSpot::Indent;
    else if (point.x() > textEnd)
        spot = TfmMojeDokumenty::DropSpot::Nowhere;
    // A successful drop refills the view, which deletes both items, so neither pointer may be used
    // after this call.
    m_frame->DropNode(dragged, target, spot);
}

TfmMojeDokumenty::TfmMojeDokumenty(QWidget* owner, const QString& treeFile)
    : QWidget(owner), FTreeFile(treeFile), FProgramFolder(core::ProgramFolder()) {
    setObjectName(QStringLiteral("TfmMojeDokumenty"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tlbMojePliki = new QWidget(this);
    tlbMojePliki->setObjectName(QStringLiteral("tlbMojePliki"));
    auto* bar = new QHBoxLayout(tlbMojePliki);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    btnOtworz = toolButton(tlbMojePliki, bar, "btnOtworz", QStringLiteral("Otwórz Dokument"),
                           "document-open");
    separator(tlbMojePliki, bar, "btn1");
    btnDodajDokument = toolButton(tlbMojePliki, bar, "btnDodajDokument",
                                  QStringLiteral("Dodaj Dokument"), "list-add");
    btnDodajFolder = toolButton(tlbMojePliki, bar, "btnDodajFolder", QStringLiteral("Dodaj Folder"),
                                "folder-open");
    separator(tlbMojePliki, bar, "btn2");
    btnDodajSubDokument = toolButton(tlbMojePliki, bar, "btnDodajSubDokument",
                                     QStringLiteral("Dodaj subdokument"), "document-export");
    btnDodajSubFolder = toolButton(tlbMojePliki, bar, "btnDodajSubFolder",
                                   QStringLiteral("Dodaj subfolder"), "folder-open");
    // Kept in a member, unlike the other separators, because CreateTreeFrame hides it on the
    // reports sheet.
    btn3 = separator(tlbMojePliki, bar, "btn3");
    btnUsun = toolButton(tlbMojePliki, bar, "btnUsun", QStringLiteral("Usuń"), "edit-delete");
    btnUsunWszystko = toolButton(tlbMojePliki, bar, "btnUsunWszystko",
                                 QStringLiteral("Usuń Wszystko"), "edit-clear-all");
    separator(tlbMojePliki, bar, "btn4");
    btnWlasciwosci = toolButton(tlbMojePliki, bar, "btnWlasciwosci", QStringLiteral("Właściwości"),
                                "document-edit");
    bar->addStretch();
    layout->addWidget(tlbMojePliki);

    tvMojeDokumenty = new TDocTreeView(this, this);
    tvMojeDokumenty->setObjectName(QStringLiteral("tvMojeDokumenty"));
    tvMojeDokumenty->setHeaderHidden(true);
    tvMojeDokumenty->setIndentation(19);
    // Editing in place would change only the text in the view and not m_tree; titles are changed
    // through EditProperties.
    tvMojeDokumenty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this policy the view never emits customContextMenuRequested, and the menu connected
    // below would not open.
    tvMojeDokumenty->setContextMenuPolicy(Qt::CustomContextMenu);
    tvMojeDokumenty->installEventFilter(this);
    layout->addWidget(tvMojeDokumenty, 1);

    pmMojePliki = new QMenu(this);
    pmMojePliki->setObjectName(QStringLiteral("pmMojePliki"));
    const auto addAction = [this](const char* name, const QString& text) {
        QAction* action = pmMojePliki->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    OtworzDokument1 = addAction("OtworzDokument1", QStringLiteral("Otwórz Dokument"));
    pmMojePliki->addSeparator();
    DodajDokument1 = addAction("DodajDokument1", QStringLiteral("Dodaj Dokument"));
    DodajFolder1 = addAction("DodajFolder1", QStringLiteral("Dodaj Folder"));
    pmMojePliki->addSeparator();
    DodajSubdokument = addAction("DodajSubdokument", QStringLiteral("Dodaj Subdokument"));
    DodajSubfolder = addAction("DodajSubfolder", QStringLiteral("Dodaj Subfolder"));
    pmMojePliki->addSeparator();
    Usun1 = addAction("Usun1", QStringLiteral("Usuń"));
    UsunWszystko1 = addAction("UsunWszystko1", QStringLiteral("Usuń Wszystko"));
    pmMojePliki->addSeparator();
    Wlasciwosci1 = addAction("Wlasciwosci1", QStringLiteral("Właściwości"));

    od_Dokument = NewDocumentFileDialog(this);

    // Ties a toolbar button and its menu twin to one handler, so both act alike. UpdateButtons has
    // to enable and disable them as a pair for the same reason.
    const auto bind = [this](QAbstractButton* button, QAction* action,
                             const std::function<void()>& handler) {
        core::Connect(button, &QAbstractButton::clicked, this, handler);
        core::Connect(action, &QAction::triggered, this, handler);
    };
    bind(btnOtworz, OtworzDokument1, [this] { OpenSelected(); });
    bind(btnDodajDokument, DodajDokument1, [this] { AddItem(false, false); });
    bind(btnDodajFolder, DodajFolder1, [this] { AddItem(false, true); });
    bind(btnDodajSubDokument, DodajSubdokument, [this] { AddSubDocument(); });
    bind(btnDodajSubFolder, DodajSubfolder, [this] { AddItem(true, true); });
    bind(btnUsun, Usun1, [this] { DeleteSelected(); });
    bind(btnUsunWszystko, UsunWszystko1, [this] { DeleteAll(); });
    bind(btnWlasciwosci, Wlasciwosci1, [this] { EditProperties(); });
    core::Connect(tvMojeDokumenty, &QTreeWidget::itemDoubleClicked, this,
                  [this] { OpenSelected(); });
    core::Connect(tvMojeDokumenty, &QTreeWidget::itemClicked, this, [this] { UpdateButtons(); });
    // A click alone would miss a selection moved by keyboard or set by selectByTitles, so the
    // current item is watched as well.
    core::Connect(tvMojeDokumenty, &QTreeWidget::currentItemChanged, this,
                  [this] { UpdateButtons(); });
    core::Connect(tvMojeDokumenty, &QWidget::customContextMenuRequested, this,
                  [this](const QPoint& point) {
                      // For a scrolling view the point arrives in viewport coordinates, so it is
                      // the viewport that maps it to the screen.
                      pmMojePliki->popup(tvMojeDokumenty->viewport()->mapToGlobal(point));
                  });

    // Comes last because loading fills the view created above. A load error is shown while the
    // frame is still being constructed, before CreateTreeFrame sets the chooser mode and callback.
    reportLoad(LoadTree(fullName()));
}

bool TfmMojeDokumenty::isReportsTab() const {
    // The reports sheet is known only by the object name of the direct parent, the same name
    // CreateTreeFrame tests. Renaming that sheet or placing the frame in another widget would stop
    // DeleteSelected from removing report files.
    return parentWidget() && parentWidget()->objectName() == QLatin1String("tsRaporty");
}

QString TfmMojeDokumenty::fullName() const {
    // The two parts are joined as they stand, with no separator put between them.
    return FProgramFolder + FTreeFile;
}

int TfmMojeDokumenty::ImageOf(const QTreeWidgetItem* item) {
    // No item gives -1, which is no picture number, so callers can compare the result without a
    // null test first.
    return item ? item->data(0, ImageRole).toInt() : -1;
}

QString TfmMojeDokumenty::PathOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, PathRole).toString() : QString();
}

// Reads the file into m_tree and refills the view. Returns 0 on success, -3 when the file cannot
// be read, -4 when its lines cannot be decoded and -1 on an exception. A file that does not exist
// counts as success with an empty tree, so the first entry added can start it. It shows no message
// itself; reportLoad does that.
int TfmMojeDokumenty::LoadTree(const QString& name) {
    m_tree.clear();
    m_loadedLines.clear();
    m_loadFailed = false;
    int result = 0;
    try {
        if (QFileInfo::exists(name)) {
            TextTree text;
            if (!ReadTreeFile(name, text, &m_loadedLines))
                result = -3;
            else if (!DecodeLongTree(text, m_tree))
                result = -4;
            else
                SortDocTree(m_tree);
        }
    } catch (const std::exception&) {
        result = -1;
    }
    if (result != 0) {
        // A decode that stopped halfway may have left some nodes behind; they are dropped so that
        // a partial tree is neither shown nor written over the file.
        m_tree.clear();
        m_loadFailed = true;
    }
    fillView();
    return result;
}

void TfmMojeDokumenty::reportLoad(int result) const {
    const QString name = fullName();
    if (result == -4)
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można zdekodować zawartości.") + name);
    else if (result == -3)
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można wczytać pliku ") + name);
    else if (result == -1)
        core::ShowAlert(core::AlertError, QStringLiteral("Nieznany błąd"));
}

void TfmMojeDokumenty::fillView() {
    // Painting is held back while the old items are deleted and the new ones join. Every item
    // pointer taken before this call is invalid afterwards.
    tvMojeDokumenty->setUpdatesEnabled(false);
    tvMojeDokumenty->clear();
    tvMojeDokumenty->addTopLevelItems(itemsOf(m_tree));
    tvMojeDokumenty->setUpdatesEnabled(true);
}

// Finds the list in m_tree that holds an item's node, and the item's index in it, by climbing to
// the root through nodeOf and coming back down. For the third child of the second top-level item
// it gives the Children of m_tree[1] and index 2. With a null item it returns null and leaves
// index untouched, so callers start it at -1.
LongDocTree* TfmMojeDokumenty::siblingsOf(const QTreeWidgetItem* item, int* index) {
    if (!item)
        return nullptr;
    if (!item->parent()) {
        *index = tvMojeDokumenty->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
        return &m_tree;
    }
    TreeNode<TxTreeDoc>* parent = nodeOf(item->parent());
    *index = item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item));
    return parent ? &parent->Children : nullptr;
}

// The result points into its sibling list and is good only until that list changes or the tree is
// reloaded. It is null when the item is null or its index lies outside the list.
TreeNode<TxTreeDoc>* TfmMojeDokumenty::nodeOf(const QTreeWidgetItem* item) {
    int index = -1;
    LongDocTree* list = siblingsOf(item, &index);
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

// Titles from the root down to the item. Unlike an item pointer they outlive a reload, so they are
// used to find the selection again.
QStringList TfmMojeDokumenty::titlesOf(const QTreeWidgetItem* item) const {
    QStringList titles;
    for (; item; item = item->parent())
        titles.prepend(item->text(0));
    return titles;
}

// Follows the titles down one level at a time and stops at the first that is missing, selecting
// the deepest item reached: for A, B, C with C gone, B is selected. Among siblings with equal
// titles the first one wins. An empty list selects nothing.
void TfmMojeDokumenty::selectByTitles(const QStringList& titles) {
    QTreeWidgetItem* found = nullptr;
    for (const QString& title : titles) {
        QTreeWidgetItem* next = nullptr;
        const int count = found ? found->childCount() : tvMojeDokumenty->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* item = found ? found->child(i) : tvMojeDokumenty->topLevelItem(i);
            if (item->text(0) == title)
                next = item;
        }
        if (!next)
            break;
        found = next;
    }
    if (found) {
        tvMojeDokumenty->setCurrentItem(found);
        tvMojeDokumenty->scrollToItem(found);
    }
}

bool TfmMojeDokumenty::writeTree(const QString& failure) {
    QString error;
    // The lines read at load time go along with the new tree, so m_loadedLines must still belong
    // to the last load of this same file.
    if (RewriteTreeFile(fullName(), m_loadedLines, m_tree, &error))
        return true;
    core::ShowAlert(
        core::AlertError,
        failure.isEmpty() ? QStringLiteral("Nie można zapisać pliku ") + fullName() : failure,
        error);
    return false;
}

// Rereads the file, so changes in m_tree that were not written are lost and view and data agree
// again. The buttons are updated last, once the selection is back.
bool TfmMojeDokumenty::reload(const QStringList& select) {
    const int result = LoadTree(fullName());
    reportLoad(result);
    selectByTitles(select);
    UpdateButtons();
    return result == 0;
}

bool TfmMojeDokumenty::saveAndReload(const QStringList& select, const QString& failure) {
    if (m_loadFailed)
        return false;
    const bool written = writeTree(failure);
    // reload stands first in the condition on purpose: with written in front, a failed write would
    // skip the reload and leave the unsaved change in m_tree.
    return reload(select) && written;
}

void TfmMojeDokumenty::OpenSelected() {
    QTreeWidgetItem* item = tvMojeDokumenty->currentItem();
    if (!item || ImageOf(item) != ImageDocument)
        return;
    QString path = PathOf(item);
    // Stored paths may use backslashes; they are turned into slashes before the file is looked up.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString missing = QStringLiteral("Nie znaleziono dokumentu");
    // In chooser mode the document is not opened: its path goes to the Chosen callback, and only
    // if the file exists.
    if (FChooserMode) {
        if (!QFileInfo(path).isFile())
            core::ShowAlert(core::AlertError, missing);
        else if (Chosen)
            Chosen(path);
        return;
    }
    core::OpenDocumentFile(path, missing);
}

void TfmMojeDokumenty::AddItem(bool asChild, bool isFolder) {
    if (m_loadFailed)
        return;
    QString path;
    // A folder has no file to pick and keeps an empty path. A cancelled file dialog or an empty
    // title ends the method before anything is changed.
    if (!isFolder) {
        if (platform::ui::ShowModal(od_Dokument) != QDialog::Accepted)
            return;
        const QStringList files = od_Dokument->selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return;
        path = files.first();
    }
    TfrMDTytul titleDialog(this);
    const QString title = titleDialog.Execute(isFolder, path);
    if (title.isEmpty())
        return;
    TreeNode<TxTreeDoc> node{title, TxTreeDoc(isFolder ? ImageFolder : ImageDocument, path), {}};
    QTreeWidgetItem* selected = tvMojeDokumenty->currentItem();
    // Builds the titles to select after the reload. With B inside A selected, a child gives A, B,
    // title, while a sibling drops the last step and gives A, title. With no selection the entry
    // goes to the top level.
    QStringList select = titlesOf(selected);
    LongDocTree* list = &m_tree;
    if (selected) {
        int index = -1;
        if (asChild) {
            if (TreeNode<TxTreeDoc>* parent = nodeOf(selected))
                list = &parent->Children;
        } else {
            list = siblingsOf(selected, &index);
            select.removeLast();
        }
    } else {
        select.clear();
    }
    if (!list)
        return;
    // The node joins at the end of its list; its final place is settled when the reload sorts the
    // tree.
    list->push_back(std::move(node));
    select << title;
    saveAndReload(select, QStringLiteral("Nie można dodać pozycji"));
}

void TfmMojeDokumenty::AddSubDocument() {
    QTreeWidgetItem* selected = tvMojeDokumenty->currentItem();
    const int image = ImageOf(selected);
    // Only the two plain folder pictures take a subdocument, and any other selected entry is
    // ignored. With nothing selected the call goes through, and AddItem places the document at the
    // top level.
    if (!selected || image == 1 || image == 2)
        AddItem(true, false);
}

void TfmMojeDokumenty::DeleteSelected() {
    QTreeWidgetItem* selected = tvMojeDokumenty->currentItem();
    if (!selected || m_loadFailed)
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy na pewno chcesz usunąć wybraną pozycję?")) !=
        core::AlertYes)
        return;
    int index = -1;
    LongDocTree* list = siblingsOf(selected, &index);
    if (!list || index < 0)
        return;
    // Only report files of the program's own "reports/" folder go, and only once the tree
    // no longer names them; an entry that points elsewhere loses its line and its file stays.
    QStringList reportFiles;
    if (isReportsTab()) {
        // Resolved to its canonical form, so that links and ".." steps cannot make a path look as
        // if it lay inside the folder. The result is empty when the folder does not exist.
        const QString reports =
            QFileInfo(FProgramFolder + QStringLiteral("reports")).canonicalFilePath();
        QStringList paths;
        // The paths are collected before the erase below, after which the node and its descendants
        // are gone. Deleting a folder therefore covers the reports nested in it.
        collectPaths((*list)[static_cast<size_t>(index)], paths);
        for (QString path : paths) {
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QFileInfo file(path);
            // The test for an empty reports folder matters: without it the prefix compared below
            // would be just "/", which every absolute path on a Unix system starts with.
            if (path.isEmpty() || !file.isFile() || reports.isEmpty())
                continue;
            // The added slash keeps the match to whole folder names: with /app/reports, the file
            // /app/reports/a.rtf passes and /app/reports-old/a.rtf does not.
            if (file.canonicalFilePath().startsWith(reports + QLatin1Char('/')))
                reportFiles << file.canonicalFilePath();
        }
    }
    // The parent becomes the selection, since the deleted entry cannot be found again. For a
    // top-level entry the list is empty and nothing is selected.
    const QStringList select = titlesOf(selected->parent());
    list->erase(list->begin() + index);
    // saveAndReload is not used here because the files have to go between the write and the
    // reload. If the write fails they stay, and the reload brings the entry back.
    if (writeTree()) {
        for (const QString& file : reportFiles)
            QFile::remove(file);
    }
    reload(select);
}

void TfmMojeDokumenty::DeleteAll() {
    if (m_loadFailed)
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy na pewno chcesz usunąć całą strukturę katalogów w "
                                       "drzewie?")) != core::AlertYes)
        return;
    // Only the tree file is rewritten; the documents its entries point to are not touched.
    m_tree.clear();
    saveAndReload();
}

void TfmMojeDokumenty::EditProperties() {
    QTreeWidgetItem* selected = tvMojeDokumenty->currentItem();
    TreeNode<TxTreeDoc>* node = nodeOf(selected);
    if (!node || m_loadFailed)
        return;
    const bool document = ImageOf(selected) == ImageDocument;
    QStringList result;
    {
        TfrWlasciwosci dialog(this);
        result = dialog.Execute(document, node->Text, node->Data.GetPath());
    }
    // An answer equal to what the node already holds writes nothing. For a folder only the title
    // is taken over, never the path.
    bool changed = false;
    if (result.value(0) != node->Text) {
        node->Text = result.value(0);
        changed = true;
    }
    if (document && result.value(1) != node->Data.GetPath()) {
        node->Data.SetPath(result.value(1));
        changed = true;
    }
    if (!changed)
        return;
    QStringList select = titlesOf(selected);
    // The view still shows the old title at this point, so the last step is replaced by the new
    // one; otherwise selectByTitles would stop at the parent.
    select.last() = node->Text;
    saveAndReload(select);
}

// Moves a node within m_tree and saves. OnItem makes it the last child of the target, Indent puts
// it directly before the target, and Nowhere puts it at the end of the target's list. Returns
// false when the move is refused or when saving or reloading fails.
bool TfmMojeDokumenty::DropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropSpot spot) {
    if (!dragged || !target || m_loadFailed)
        return false;
    // Onto itself or one of its own descendants: it stays.
    for (const QTreeWidgetItem* item = target; item; item = item->parent())
        if (item == dragged)
            return false;
    // A document takes no children, but a drop beside its text still places the node among the
    // document's siblings.
    if (spot == DropSpot::OnItem && ImageOf(target) == ImageDocument)
        return false;
    // Positions as index paths from the root; taking the dragged node out shifts the
    // target's position where it follows the dragged node among the same siblings.
    const auto pathOf = [this](const QTreeWidgetItem* item) {
        std::vector<int> path;
        for (; item; item = item->parent())
            path.insert(
                path.begin(),
                item->parent()
                    ? item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                    : tvMojeDokumenty->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)));
        return path;
    };
    const std::vector<int> from = pathOf(dragged);
    std::vector<int> to = pathOf(target);
    const size_t level = from.size() - 1;
    // The shift applies only when the target, or an ancestor of it, follows the dragged node in
    // the same list. From {0} to {2,1} the target becomes {1,1}, and from {1,0} to {1,3} it
    // becomes {1,2}. From {1,0} to {2,5} nothing shifts, because the paths already part at the
    // first step.
    if (to.size() > level && std::equal(from.begin(), from.begin() + level, to.begin()) &&
        to[level] > from[level])
        --to[level];
    // Follows the first depth steps of a path and returns the list reached, so a depth of one less
    // than the path's length gives the list that holds the node itself.
    const auto listAt = [this](const std::vector<int>& path, size_t depth) {
        LongDocTree* list = &m_tree;
        for (size_t i = 0; i < depth; ++i)
            list = &(*list)[static_cast<size_t>(path[i])].Children;
        return list;
    };
    LongDocTree* source = listAt(from, level);
    // The node is moved out with all its children before the emptied slot is erased; erasing first
    // would destroy the whole branch.
    TreeNode<TxTreeDoc> moving = std::move((*source)[static_cast<size_t>(from[level])]);
    source->erase(source->begin() + from[level]);
    const QString title = moving.Text;
    QStringList select = titlesOf(target);
    // Looked up only after the erase, with the corrected path. The erase shifts nodes in memory,
    // so a list pointer taken earlier could point to the wrong place.
    LongDocTree* targetList = listAt(to, to.size() - 1);
    if (spot == DropSpot::OnItem) {
        (*targetList)[static_cast<size_t>(to.back())].Children.push_back(std::move(moving));
    } else {
        select.removeLast();
        // With siblings A, B, C, D and A dropped at the indent of C, the target's index goes from
        // 2 to 1 and the order becomes B, A, C, D. The reload then passes the tree through
        // SortDocTree, which has the last word on order.
        const auto at =
            spot == DropSpot::Nowhere ? targetList->end() : targetList->begin() + to.back();
        targetList->insert(at, std::move(moving));
    }
    select << title;
    return saveAndReload(select);
}

void TfmMojeDokumenty::UpdateButtons() {
    QTreeWidgetItem* selected = tvMojeDokumenty->currentItem();
    const bool editable = !m_loadFailed;
    if (!selected) {
        for (QAbstractButton* button :
             {static_cast<QAbstractButton*>(btnOtworz), static_cast<QAbstractButton*>(btnUsun),
              static_cast<QAbstractButton*>(btnWlasciwosci)})
            button->setEnabled(false);
        for (QAction* action : {OtworzDokument1, Usun1, Wlasciwosci1})
            action->setEnabled(false);
    } else {
        // Opening depends only on the entry being a document, as it changes nothing in the tree,
        // while the other actions also need a loaded tree.
        const bool document = ImageOf(selected) == ImageDocument;
        btnDodajSubDokument->setEnabled(!document && editable);
        DodajSubdokument->setEnabled(!document && editable);
        btnDodajSubFolder->setEnabled(!document && editable);
        DodajSubfolder->setEnabled(!document && editable);
        btnOtworz->setEnabled(document);
        OtworzDokument1->setEnabled(document);
        btnUsun->setEnabled(editable);
        Usun1->setEnabled(editable);
        btnWlasciwosci->setEnabled(editable);
        Wlasciwosci1->setEnabled(editable);
    }
    // A tree that failed to load takes no change, so its file keeps what it holds.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(btnDodajDokument),
                                    static_cast<QAbstractButton*>(btnDodajFolder),
                                    static_cast<QAbstractButton*>(btnUsunWszystko)})
        button->setEnabled(editable);
    for (QAction* action : {DodajDokument1, DodajFolder1, UsunWszystko1})
        action->setEnabled(editable);
}

bool TfmMojeDokumenty::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tvMojeDokumenty && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        QTreeWidgetItem* selected = tvMojeDokumenty->currentItem();
        // Ctrl+F2 shows the picture number of the selected entry. The event is not consumed, so
        // the view still handles the key release.
        if (key->key() == Qt::Key_F2 && (key->modifiers() & Qt::ControlModifier) && selected)
            core::ShowSimpleMessage(QString::number(ImageOf(selected)));
    }
    return QWidget::eventFilter(watched, event);
}

// Makes the frame as a child of the sheet, which then owns and deletes it. A sheet without a
// layout still gets the frame, but nothing positions it.
TfmMojeDokumenty* CreateTreeFrame(QWidget* sheet, const QString& file, bool chooserMode,
                                  std::function<void(const QString& path)> chosen) {
    auto* frame = new TfmMojeDokumenty(sheet, file);
    if (sheet->layout())
        sheet->layout()->addWidget(frame);
    frame->btnDodajSubFolder->hide();
    frame->DodajSubfolder->setVisible(false);
    // On the reports sheet documents cannot be added by hand and the tree cannot be cleared in one
    // go. Each button is hidden together with its menu action, or the command would stay reachable
    // from the menu.
    if (sheet->objectName() == QLatin1String("tsRaporty")) {
        frame->btnDodajDokument->hide();
        frame->btnDodajSubDokument->hide();
        frame->btnUsunWszystko->hide();
        frame->btn3->hide();
        frame->DodajDokument1->setVisible(false);
        frame->DodajSubdokument->setVisible(false);
        frame->UsunWszystko1->setVisible(false);
    }
    frame->FChooserMode = chooserMode;
    frame->Chosen = std::move(chosen);
    frame->tvMojeDokumenty->setFocus();
    // Sets only the enabled states, so what was hidden above stays hidden.
    frame->UpdateButtons();
    return frame;
}

}  // namespace documents
