/*
 * Builds a four-tab frame for opening documents, browsing reports and own documents, and filling
 * in forms. The document tree is read from db/db.txt and the fill-in tree comes from a table in
 * the code, both at construction; the two middle tabs get their tree frame only when selected and
 * lose it on the next tab change. Opening a document either starts it or, in chooser mode, passes
 * its path to a callback. Filling one in looks up its kind by title, asks for the matching record
 * and hands title and record id to TfrDok.
 */
#include "documents/DokumentyFrameUnit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/OpenDocument.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "documents/uDocTree.h"
#include "documents/ufmMojeDokumenty.h"
#include "documents/ufrDok.h"
#include "framework/DrawnTabs.h"
#include "framework/ListaElementowFormUnit.h"
#include "framework/ModuleFrame.h"
#include "framework/uSlowniki.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace documents {

namespace {

// The item data role that holds a node's stored path in the documents tree. A blank value marks a
// folder, both for the pictures and for opening.
constexpr int PathRole = Qt::UserRole + 1;

// The fill-in documents: folder, sub-folder, title and the kind of record each needs.
struct FillInDocument {
    const char* folder;
    const char* subFolder;
    const char* title;
    // "PRACOWNICY" asks for an employee and "ZGLOSZENIE" for a report from a list; an empty kind
    // asks for nothing. A new kind also needs a branch in FillSelectedDocument, which ignores
    // kinds it does not know.
    const char* kind;
};

// A title is more than a label: it is the key of FDocumentKinds and, with ".html" added, the name
// passed to TfrDok. Titles must therefore be unique across all folders, since a repeated one would
// overwrite the kind of the earlier row, and renaming one also changes the requested file name.
const FillInDocument kFillInDocuments[] = {
    {"Dokumentacja wózków jezdnych", "", "Upoważnienie do eksploatacji wózka", "PRACOWNICY"},
    {"Maszyny", "", "Karta stanowiska pracy", ""},
    {"Maszyny", "", "Zgłoszenie awarii maszyny urządzenia", "ZGLOSZENIE"},
    {"Urząd Dozoru Technicznego", "Druki", "Wniosek o sprawdzenie kwalifikacji", "PRACOWNICY"},
    {"Urząd Dozoru Technicznego", "Druki", "Wniosek o uznanie próby szczelności", ""},
    {"Wypadki", "", "Karta wypadku", "PRACOWNICY"},
    {"Wypadki", "", "Karta wypadku w drodze do pracy lub z pracy", "PRACOWNICY"},
    {"Wypadki", "", "Oświadczenie powypadkowe poszkodowanego", "PRACOWNICY"},
    {"Wypadki", "", "Oświadczenie świadka wypadku", "PRACOWNICY"},
    {"Wypadki", "", "Protokół powypadkowy", "PRACOWNICY"},
    {"Wypadki", "", "Protokół przesłuchania poszkodowanego", "PRACOWNICY"},
    {"Wypadki", "", "Protokół przesłuchania świadka", "PRACOWNICY"},
    {"Wypadki", "", "Protokół z oględzin miejsca wypadku przy pracy", "PRACOWNICY"},
    {"Wypadki", "", "Zawiadomienie o wypadku w drodze do pracy lub z pracy", "PRACOWNICY"},
};

// The pictures of the ready-documents tree: 1 closed folder, 2 closed folder with a sheet,
// 3 open folder, 4 open folder with a sheet, 5 a document. Each is made once and shared.
const QIcon& picture(int index) {
    // Function-local statics are created at the first call, when the application already exists,
    // and live on afterwards, so the returned references stay valid.
    static const QIcon folder = platform::ui::Icon(QStringLiteral("folder-open"));
    static const QIcon withSheet = platform::ui::Icon(QStringLiteral("document-multiple"));
    static const QIcon document = platform::ui::Icon(QStringLiteral("document-edit"));
    // Open and closed nodes share a picture, 1 with 3 and 2 with 4; any other index gives the
    // document.
    switch (index) {
        case 1:
        case 3:
            return folder;
        case 2:
        case 4:
            return withSheet;
        default:
            return document;
    }
}

// Chooses the picture from children, path and expansion. An expanded node with children and a
// blank path gets 3; with a path it gets 4; a node without children keeps 5 even if its path is
// blank. The recursion also reaches children of collapsed nodes, so they are right when they come
// into view.
void updateNodePicture(QTreeWidgetItem* item) {
    int index = 5;
    if (item->childCount() > 0) {
        const bool folder = item->data(0, PathRole).toString().trimmed().isEmpty();
        if (folder)
            index = item->isExpanded() ? 3 : 1;
        else
            index = item->isExpanded() ? 4 : 2;
    }
    item->setIcon(0, picture(index));
    for (int i = 0; i < item->childCount(); ++i)
        updateNodePicture(item->child(i));
}

// Copies the decoded nodes into the view depth first. A null parent adds top-level items to the
// view; deeper calls pass the item just created. Icons are left to UpdateTreePictures, because
// they depend on children that are added after the item itself.
void addDocumentItems(QTreeWidgetItem* parent, QTreeWidget* view, const ShortDocTree& nodes) {
    for (const auto& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
        item->setText(0, node.Text);
        item->setData(0, PathRole, node.Data.GetPath());
        addDocumentItems(item, view, node.Children);
    }
}

QTreeWidget* newTree(QWidget* parent, const char* name) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setHeaderHidden(true);
    tree->setIndentation(20);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    return tree;
}

}  // namespace

// Returns the band and hands out its label and button through title and sendRemarks. Both pointers
// are written without a test, so neither may be null. The band is the label's parent and deletes
// it; callers must not.
QWidget* NewTitleBand(QWidget* parent, const char* name, const char* titleName,
                      const QString& caption, QLabel** title,
                      platform::ui::TFlatButton** sendRemarks) {
    auto* band = new QWidget(parent);
    band->setObjectName(QLatin1String(name));
    band->setAutoFillBackground(true);
    platform::ui::setBackground(band, platform::ui::winColor(0xD5B69F));
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(6, 2, 2, 2);
    *title = new QLabel(caption, band);
    (*title)->setObjectName(QLatin1String(titleName));
    QFont font = (*title)->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    (*title)->setFont(font);
    platform::ui::setTextColor(*title, Qt::white);
    *sendRemarks =
        NewToolButton(band, "sbWyslijUwagi", QStringLiteral("Wyślij uwagi"), "mail-message");
    // The stretch on the title pushes the button to the right edge.
    layout->addWidget(*title, 1);
    layout->addWidget(*sendRemarks);
    return band;
}

TDokumentyFrame::TDokumentyFrame(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TDokumentyFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(NewTitleBand(this, "pnlTitle", "Label4", QStringLiteral("DOKUMENTY"), &Label4,
                                   &sbWyslijUwagi));

    // Must exist before the first newSheet call, which uses it as parent and adds the tab to it.
    pcDokumenty = NewDrawnPageControl(this);
    pcDokumenty->setObjectName(QStringLiteral("pcDokumenty"));
    layout->addWidget(pcDokumenty, 1);

    tsDokumenty = newSheet(QStringLiteral("tsDokumenty"), QStringLiteral("Dokumenty"));
    auto* actions = new QWidget(tsDokumenty);
    actions->setObjectName(QStringLiteral("pnlAction"));
    auto* actionLayout = new QHBoxLayout(actions);
    actionLayout->setContentsMargins(2, 2, 2, 2);
    // Each entry passes the address of a button field together with its name, hint, icon and
    // action, so the fields are filled by this call.
    AddToolButtons(actions, actionLayout, this,
                   {{&sbRozwin, "sbRozwin", "Rozwiń drzewko", "zoom-in", [this] { ExpandAll(); }},
                    {&sbZwin, "sbZwin", "Zwiń drzewko", "zoom-out", [this] { CollapseAll(); }},
                    {&sbWord, "sbWord", "Otwórz Dokument", "document-open",
                     [this] { OpenSelectedDocument(); }}});
    actionLayout->addStretch();
    tsDokumenty->layout()->addWidget(actions);
    tvDokumenty = newTree(tsDokumenty, "tvDokumenty");
    tsDokumenty->layout()->addWidget(tvDokumenty);

    // These two sheets hold only their caption band for now; pcDokumentyChange puts a tree frame
    // into them when they are selected.
    tsRaporty = newSheet(QStringLiteral("tsRaporty"), QStringLiteral("Raporty"));
    tsMojeDok = newSheet(QStringLiteral("tsMojeDok"), QStringLiteral("Moje Dokumenty"));

    tsDkmWdr = newSheet(QStringLiteral("tsDkmWdr"), QStringLiteral("Wypełnianie Dokumentów"));
    auto* fillPanel = new QWidget(tsDkmWdr);
    auto* fillLayout = new QHBoxLayout(fillPanel);
    fillLayout->setContentsMargins(2, 2, 2, 2);
    sbGnrDkm = new platform::ui::TFlatButton(QStringLiteral("Wypełnij Dokument"),
                                             platform::ui::Icon(QStringLiteral("document-edit")),
                                             fillPanel);
    sbGnrDkm->setObjectName(QStringLiteral("sbGnrDkm"));
    sbGnrDkm->setToolTip(QStringLiteral("Pokaż podgląd wypełnionego dokumentu"));
    sbGnrDkm->setFixedSize(150, 30);
    fillLayout->addWidget(sbGnrDkm);
    fillLayout->addStretch();
    tsDkmWdr->layout()->addWidget(fillPanel);
    tvGenDok = newTree(tsDkmWdr, "tvGenDok");
    tsDkmWdr->layout()->addWidget(tvGenDok);

    core::Connect(tvDokumenty, &QTreeWidget::itemDoubleClicked, this,
                  [this] { OpenSelectedDocument(); });
    // An expanded or collapsed node needs another picture index, so the whole tree is gone through
    // again.
    core::Connect(tvDokumenty, &QTreeWidget::itemExpanded, this, [this] { UpdateTreePictures(); });
    core::Connect(tvDokumenty, &QTreeWidget::itemCollapsed, this, [this] { UpdateTreePictures(); });
    core::Connect(sbGnrDkm, &QAbstractButton::clicked, this, [this] { FillSelectedDocument(); });
    core::Connect(tvGenDok, &QTreeWidget::itemDoubleClicked, this,
                  [this] { FillSelectedDocument(); });
    core::Connect(sbWyslijUwagi, &QAbstractButton::clicked, this, [this] { sbWyslijUwagiClick(); });

    LoadDocumentTree(QStringLiteral("db/db.txt"));
    // Done before the tab signal is connected, because the reports tab reads the same
    // db/raporty.txt when it is selected. Without a main form the step is skipped.
    if (core::MainForm)
        core::MainForm->ConvertReportList(core::ProgramPath(QStringLiteral("db/raporty.txt")));
    FillDocumentKinds();
    pcDokumenty->setCurrentIndex(0);
    // Connected last on purpose of order: adding tabs and setting the index above can emit
    // currentChanged, and the handler should run only for later changes.
    core::Connect(pcDokumenty, &QTabWidget::currentChanged, this,
                  [this](int index) { pcDokumentyChange(index); });
}

// Creates a tab page with a caption band at the top of a vertical layout. Callers add their
// controls through layout() of the returned sheet, so these land below the band. Tabs appear in
// the order of the calls.
QWidget* TDokumentyFrame::newSheet(const QString& name, const QString& caption) {
    auto* sheet = new QWidget(pcDokumenty);
    sheet->setObjectName(name);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        NewCaptionBand(caption, sheet, platform::ui::winColor(0xE8D0C6), QMargins(6, 4, 6, 4)));
    pcDokumenty->addTab(sheet, caption);
    return sheet;
}

// OpenSelectedDocument reads the mode at each use, but the tree frames receive mode and callback
// when they are created. Call this before a tab is switched, or a frame already on screen keeps
// the earlier mode.
void TDokumentyFrame::SetChooserMode(std::function<void(const QString& path)> chosen) {
    FChooserMode = true;
    m_chosen = std::move(chosen);
    Label4->setText(QStringLiteral("Wybierz dokument"));
}

void TDokumentyFrame::LoadDocumentTree(const QString& file) {
    const QString path = core::ProgramPath(file);
    if (!QFileInfo::exists(path)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę znaleźć konfiguracji dokumentów!"));
        return;
    }
    TextTree text;
    QString error;
    // The file is read into a local tree first. If that fails, the method returns before clear(),
    // and the items already shown stay.
    if (!ReadTreeFile(path, text, nullptr, &error)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę wczytać dokumentów!"), error);
        return;
    }
    // Painting is off while the items are replaced, so the view does not redraw for each one.
    // There is no return between here and the line that turns it on again; keep it so, or the tree
    // stays frozen.
    tvDokumenty->setUpdatesEnabled(false);
    tvDokumenty->clear();
    addDocumentItems(nullptr, tvDokumenty, DecodeShortTree(text));
    // Runs after all items are in place, since a picture depends on whether the node has children.
    UpdateTreePictures();
    tvDokumenty->setUpdatesEnabled(true);
}

void TDokumentyFrame::UpdateTreePictures() {
    for (int i = 0; i < tvDokumenty->topLevelItemCount(); ++i)
        updateNodePicture(tvDokumenty->topLevelItem(i));
}

void TDokumentyFrame::ExpandAll() {
    setAllExpanded(true);
}

void TDokumentyFrame::CollapseAll() {
    setAllExpanded(false);
}

void TDokumentyFrame::setAllExpanded(bool expanded) {
    if (tvDokumenty->topLevelItemCount() == 0)
        return;
    tvDokumenty->setUpdatesEnabled(false);
    if (expanded)
        tvDokumenty->expandAll();
    else
        tvDokumenty->collapseAll();
    // One pass after the change brings all pictures up to date, whether or not the view signalled
    // each node.
    UpdateTreePictures();
    tvDokumenty->setUpdatesEnabled(true);
}

// Serves the toolbar button and the double click. Folders and entries without a file extension are
// passed over silently; a path that names no existing file gives an alert.
void TDokumentyFrame::OpenSelectedDocument() {
    QTreeWidgetItem* item = tvDokumenty->currentItem();
    if (!item)
        return;
    QString stored = item->data(0, PathRole).toString();
    if (stored.trimmed().isEmpty())
        return;
    // Stored paths may use backslashes. For example "druki\karta.doc" becomes "druki/karta.doc"
    // with the suffix "doc" and goes on, while "druki" has no suffix and ends here.
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(stored).suffix().isEmpty())
        return;
    // The two parts are simply joined, so the separator between them has to come from one of them.
    const QString full = core::ProgramFolder() + stored;
    const QString missing = QStringLiteral("Nie mogę odnależć wybranego dokumentu!");
    try {
        // isFile is false for a folder as well as for a missing path, so a folder with a dot in
        // its name is not opened.
        if (!QFileInfo(full).isFile()) {
            core::ShowAlert(core::AlertError, missing);
            return;
        }
        // In chooser mode the full path goes to the callback and the document is not opened, even
        // when no callback was set.
        if (FChooserMode) {
            if (m_chosen)
                m_chosen(full);
            return;
        }
        core::OpenDocumentFile(full, missing);
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę otworzyć wskazanego dokumentu!"),
                        QString::fromUtf8(e.what()));
    }
}

void TDokumentyFrame::pcDokumentyChange(int index) {
    // The previous frame is deleted before another is made, so at most one exists and a tab starts
    // afresh each time it is selected. Pointer and flag are reset together, which prevents a
    // second delete.
    if (FHasTreeFrame) {
        delete m_treeFrame;
        m_treeFrame = nullptr;
        FHasTreeFrame = false;
    }
    // widget() returns null for an index out of range, such as -1 when no tab is current; null
    // matches neither sheet and no frame is made.
    QWidget* sheet = pcDokumenty->widget(index);
    if (sheet == tsRaporty)
        m_treeFrame =
            CreateTreeFrame(tsRaporty, QStringLiteral("db/raporty.txt"), FChooserMode, m_chosen);
    else if (sheet == tsMojeDok)
        m_treeFrame =
            CreateTreeFrame(tsMojeDok, QStringLiteral("db/docs.txt"), FChooserMode, m_chosen);
    // The flag follows the pointer: false on the other two tabs and when no frame was returned.
    FHasTreeFrame = m_treeFrame != nullptr;
}

// Builds the tree and the title-to-kind map in one pass, so every document item has an entry in
// the map. Folder items get none, and FillSelectedDocument relies on that to ignore them.
void TDokumentyFrame::FillDocumentKinds() {
    FDocumentKinds.clear();
    tvGenDok->clear();
    std::map<QString, QTreeWidgetItem*> folders;
    const auto folderItem = [&](const QString& key, const QString& title, QTreeWidgetItem* parent) {
        // operator[] inserts a null pointer for a new key, and the reference writes the new item
        // straight into the map. A later row with the same key finds it and reuses the folder.
        QTreeWidgetItem*& item = folders[key];
        if (!item) {
            item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvGenDok);
            item->setText(0, title);
            item->setIcon(0, picture(1));
        }
        return item;
    };
    for (const FillInDocument& document : kFillInDocuments) {
        const QString folder = QString::fromUtf8(document.folder);
        const QString subFolder = QString::fromUtf8(document.subFolder);
        QTreeWidgetItem* parent = folderItem(folder, folder, nullptr);
        // The key of a sub-folder includes its parent. Both "Druki" rows give "Urząd Dozoru
        // Technicznego/Druki" and share one item titled "Druki", while a "Druki" under another
        // folder would get its own.
        if (!subFolder.isEmpty())
            parent = folderItem(folder + QLatin1Char('/') + subFolder, subFolder, parent);
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, QString::fromUtf8(document.title));
        item->setIcon(0, picture(5));
        FDocumentKinds[item->text(0)] = QString::fromUtf8(document.kind);
    }
    // Sorting by title means the order of the table rows does not show in the tree.
    tvGenDok->sortItems(0, Qt::AscendingOrder);
}

void TDokumentyFrame::FillSelectedDocument() {
    QTreeWidgetItem* item = tvGenDok->currentItem();
    if (!item || item->text(0).isEmpty())
        return;
    // A folder row has no entry in the map, so pressing the button on one does nothing.
    const auto kind = FDocumentKinds.find(item->text(0));
    if (kind == FDocumentKinds.end())
        return;
    QString recordId;
    if (kind->second == QLatin1String("PRACOWNICY")) {
        core::TStringMap employee;
        // Less than 1 means no employee was picked, and the document is dropped without a message.
        if (PickEmployee(&employee, this) < 1)
            return;
        recordId = core::GetMapValue(&employee, QStringLiteral("ID_PRA"));
    } else if (kind->second == QLatin1String("ZGLOSZENIE")) {
        TListaElementowForm picker(this);
        const QStringList answer =
            picker.Execute(QStringLiteral("id_zgl"), QStringLiteral("data_biezaca_zgl"),
                           QStringLiteral("opis_zgl"), QStringLiteral("ZGLOSZENIE"), QString(),
                           QStringLiteral("Data zgłoszenia"), QStringLiteral("Treść zgłoszenia"),
                           QStringLiteral("Wybierz zgłoszenie"), false);
        // The answer is used only if it has at least four entries and the one at index 3 is "OK";
        // the record id is the first entry. The size test also covers an empty answer, on which
        // first() must not be called.
        if (answer.size() < 4 || answer.value(3) != QLatin1String("OK"))
            return;
        recordId = answer.first();
    } else if (kind->second.isEmpty()) {
        // A document without a record still needs an id that GenerateDocument lets through: it
        // refuses empty and "0", but "-1" passes.
        recordId = QStringLiteral("-1");
    } else {
        return;
    }
    GenerateDocument(item->text(0), recordId);
}

// Empty or "0" for either argument means nothing to generate and returns silently. Otherwise
// "Karta wypadku" is requested as "Karta wypadku.html". A false result from Execute gives an
// alert.
void TDokumentyFrame::GenerateDocument(const QString& title, const QString& recordId) {
    if (title.isEmpty() || title == QLatin1String("0") || recordId.isEmpty() ||
        recordId == QLatin1String("0"))
        return;
    try {
        // The window is a local without a parent, so it is destroyed on leaving the block, also
        // when Execute throws.
        TfrDok window(nullptr);
        if (!window.Execute(title + QStringLiteral(".html"), recordId))
            core::ShowAlert(core::AlertError, QStringLiteral("Nie można wygenerować dokumentu!"));
    } catch (const std::exception&) {
        // Any other failure of the window ends it without a message.
    }
}

void TDokumentyFrame::sbWyslijUwagiClick() {
    // Without a main form the button does nothing.
    if (core::MainForm)
        core::MainForm->SendRemarks();
}

}  // namespace documents
