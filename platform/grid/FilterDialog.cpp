/*
 * Builds a dialog that edits a filter as a tree of groups and conditions and turns the tree back
 * into a FilterGroup. The tree is the only store of the edited filter: combo boxes and line edits
 * sit in its cells as item widgets, and Filter reads them afresh when it is called. SetFilter goes
 * the other way, emptying the root and filling it recursively. Adding works relative to the
 * current row, while saving, applying and OK start from m_root, so the root item has to exist as
 * long as the dialog does.
 */
#include "platform/grid/FilterDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/grid/GridTexts.h"
#include "platform/ui/ModalSeam.h"

namespace platform::grid {

namespace {

// Role under which an item carries its ItemKind. The kinds start at 1, so an item without the tag,
// which reads as 0, is taken for neither kind.
constexpr int KindRole = Qt::UserRole + 1;
enum ItemKind { GroupItem = 1, ConditionItem = 2 };
constexpr int FieldColumn = 0;
constexpr int OperatorColumn = 1;
constexpr int ValueColumn = 2;
constexpr int Value2Column = 3;

// And stands first, and ClearAll relies on that when it resets the root combo to index 0.
const FilterBoolOperator kBoolOperators[] = {FilterBoolOperator::And, FilterBoolOperator::Or,
                                             FilterBoolOperator::NotAnd, FilterBoolOperator::NotOr};

// Buttons in a dialog are auto-default in Qt, so Enter could press whichever has the focus.
// Turning that off leaves Enter to the one button made default, OK.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFilterDialog::TFilterDialog(const QVector<QPair<QString, QString>>& fields, QWidget* parent)
    : QDialog(parent), m_fields(fields), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("FilterDialog"));
    setWindowTitle(GridText("cxSFilterDialogCaption"));
    auto* layout = new QVBoxLayout(this);
    auto* rows = new QLabel(GridText("cxSFilterDialogRows"), this);
    rows->setObjectName(QStringLiteral("laRows"));
    layout->addWidget(rows);
    m_tree->setObjectName(QStringLiteral("FilterTree"));
    m_tree->setColumnCount(4);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_tree, 1);
    // A null parent makes a top-level item. addGroupItem gives such an item no caption, so the
    // root gets its own here.
    m_root = addGroupItem(nullptr, FilterBoolOperator::And);
    m_root->setText(FieldColumn, GridText("cxSFilterRootGroupCaption"));

    auto* edit = new QHBoxLayout;
    QPushButton* addCondition = button(this, "btDodajWarunek", GridText("cxSFilterAddCondition"));
    QPushButton* addGroup = button(this, "btDodajGrupe", GridText("cxSFilterAddGroup"));
    QPushButton* remove = button(this, "btUsunWarunek", GridText("cxSFilterRemoveRow"));
    QPushButton* clear = button(this, "btWyczysc", GridText("cxSFilterClearAll"));
    for (QPushButton* b : {addCondition, addGroup, remove, clear})
        edit->addWidget(b);
    edit->addStretch(1);
    layout->addLayout(edit);

    auto* bottom = new QHBoxLayout;
    QPushButton* open =
        button(this, "btOtworz", GridText("cxSFilterControlDialogActionOpenCaption"));
    QPushButton* save =
        button(this, "btZapisz", GridText("cxSFilterControlDialogActionSaveCaption"));
    QPushButton* ok = button(this, "btOK", GridText("cxSFilterControlDialogActionOkCaption"));
    QPushButton* cancel =
        button(this, "btAnuluj", GridText("cxSFilterControlDialogActionCancelCaption"));
    QPushButton* apply =
        button(this, "btZastosuj", GridText("cxSFilterControlDialogActionApplyCaption"));
    bottom->addWidget(open);
    bottom->addWidget(save);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    bottom->addWidget(apply);
    layout->addLayout(bottom);
    ok->setDefault(true);

    // The lambdas drop the checked flag that clicked carries and let the default arguments apply:
    // an empty condition here, an And group in the next line.
    connect(addCondition, &QPushButton::clicked, this, [this] { AddCondition(); });
    connect(addGroup, &QPushButton::clicked, this, [this] { AddGroup(); });
    connect(remove, &QPushButton::clicked, this, &TFilterDialog::RemoveCurrent);
    connect(clear, &QPushButton::clicked, this, &TFilterDialog::ClearAll);
    connect(open, &QPushButton::clicked, this, &TFilterDialog::OpenClick);
    connect(save, &QPushButton::clicked, this, &TFilterDialog::SaveClick);
    // The tree is read at the moment of the click, so the receiver gets the rows as they stand
    // then. Without a receiver the button does nothing.
    connect(apply, &QPushButton::clicked, this, [this] {
        if (m_apply)
            m_apply(Filter());
    });
    // The filter is handed over before accept, so the receiver runs while the dialog is still
    // open. With no receiver OK just closes.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_apply)
            m_apply(Filter());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 360);
}

// The item is constructed inside the tree because setItemWidget and setExpanded work only on an
// item that already belongs to the view. The combo keeps the operator's number as item data, so
// readers depend on the value and not on the position in the list.
QTreeWidgetItem* TFilterDialog::addGroupItem(QTreeWidgetItem* parent, FilterBoolOperator op) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setData(FieldColumn, KindRole, GroupItem);
    if (parent)
        item->setText(FieldColumn, GridText("cxSFilterGroupCaption"));
    auto* combo = new QComboBox(m_tree);
    combo->setObjectName(QStringLiteral("cbOperatorGrupy"));
    for (FilterBoolOperator b : kBoolOperators)
        combo->addItem(FilterBoolOperatorText(b), static_cast<int>(b));
    combo->setCurrentIndex(combo->findData(static_cast<int>(op)));
    m_tree->setItemWidget(item, OperatorColumn, combo);
    item->setExpanded(true);
    return item;
}

// Builds the four cell widgets from c, places them, and then lets operatorChanged decide which
// value boxes show. Titles are what the user sees in the field combo; the field name travels as
// item data and is what readGroup takes back.
QTreeWidgetItem* TFilterDialog::addConditionItem(QTreeWidgetItem* parent,
                                                 const FilterCondition& c) {
    auto* item = new QTreeWidgetItem(parent);
    item->setData(FieldColumn, KindRole, ConditionItem);
    auto* field = new QComboBox(m_tree);
    field->setObjectName(QStringLiteral("cbPole"));
    for (const auto& [name, title] : m_fields)
        field->addItem(title, name);
    // Names are matched without regard to case, and with duplicates the last one wins. A name that
    // matches nothing, such as the empty one of a new condition, selects the first field.
    int at = -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].first.compare(c.fieldName, Qt::CaseInsensitive) == 0)
            at = i;
    }
    field->setCurrentIndex(at >= 0 ? at : 0);
    auto* op = new QComboBox(m_tree);
    op->setObjectName(QStringLiteral("cbOperator"));
    for (FilterOperator o : AllFilterOperators())
        op->addItem(FilterOperatorText(o), static_cast<int>(o));
    op->setCurrentIndex(op->findData(static_cast<int>(c.op)));
    auto* value = new QLineEdit(m_tree);
    value->setObjectName(QStringLiteral("edWartosc"));
    auto* value2 = new QLineEdit(m_tree);
    value2->setObjectName(QStringLiteral("edWartosc2"));
    // A negative arity means a list of values, shown in one box: "1", "2" and "5" become "1;2;5".
    // Otherwise the first two values go to their own boxes, and value(i) yields an empty string
    // where the condition holds fewer.
    if (FilterOperatorArity(c.op) < 0) {
        value->setText(c.values.join(QLatin1Char(';')));
    } else {
        value->setText(c.values.value(0));
        value2->setText(c.values.value(1));
    }
    value->setPlaceholderText(GridText("cxSFilterControlNullString"));
    m_tree->setItemWidget(item, FieldColumn, field);
    m_tree->setItemWidget(item, OperatorColumn, op);
    m_tree->setItemWidget(item, ValueColumn, value);
    m_tree->setItemWidget(item, Value2Column, value2);
    // Connected only after the initial operator is set, so filling the combo does not fire it.
    // That is why operatorChanged is called by hand next, and it must come after setItemWidget
    // because it finds the boxes through the tree.
    connect(op, &QComboBox::currentIndexChanged, this, [this, item] { operatorChanged(item); });
    operatorChanged(item);
    parent->setExpanded(true);
    return item;
}

// Arity 0 hides both value boxes, 2 shows both, and anything else, a list included, shows just the
// first. A hidden box keeps its text, so it comes back when the user returns to the former
// operator; readGroup goes by the arity and ignores it meanwhile.
void TFilterDialog::operatorChanged(QTreeWidgetItem* item) {
    auto* op = qobject_cast<QComboBox*>(m_tree->itemWidget(item, OperatorColumn));
    const int arity = FilterOperatorArity(static_cast<FilterOperator>(op->currentData().toInt()));
    m_tree->itemWidget(item, ValueColumn)->setVisible(arity != 0);
    m_tree->itemWidget(item, Value2Column)->setVisible(arity == 2);
}

// Climbs from the current row to the nearest group: a condition leads to the group that holds it,
// a group is its own target. With no current row the root is used.
QTreeWidgetItem* TFilterDialog::targetGroup() const {
    QTreeWidgetItem* item = m_tree->currentItem();
    while (item && item->data(FieldColumn, KindRole).toInt() != GroupItem)
        item = item->parent();
    return item ? item : m_root;
}

// The new row becomes current, so a second AddCondition lands in the same group, next to the
// first.
QTreeWidgetItem* TFilterDialog::AddCondition(const FilterCondition& condition) {
    QTreeWidgetItem* item = addConditionItem(targetGroup(), condition);
    m_tree->setCurrentItem(item);
    return item;
}

// The new group becomes current, so conditions added next go inside it and not beside it.
QTreeWidgetItem* TFilterDialog::AddGroup(FilterBoolOperator op) {
    QTreeWidgetItem* item = addGroupItem(targetGroup(), op);
    m_tree->setCurrentItem(item);
    return item;
}

// The root is kept because m_root is used by reading, filling and adding alike. Deleting a group
// deletes the rows inside it too.
void TFilterDialog::RemoveCurrent() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || item == m_root)
        return;
    delete item;
}

// Deleting a tree item takes it out of its parent, so childCount shrinks on each pass and child(0)
// is the next row. The root itself stays and returns to And.
void TFilterDialog::ClearAll() {
    while (m_root->childCount() > 0)
        delete m_root->child(0);
    if (auto* combo = qobject_cast<QComboBox*>(m_tree->itemWidget(m_root, OperatorColumn)))
        combo->setCurrentIndex(0);
}

// Appends the conditions first and the inner groups after them, recursing into each. The operator
// is set here again because the root, unlike an inner group, was not created with the operator of
// this filter.
void TFilterDialog::fillGroup(QTreeWidgetItem* item, const FilterGroup& group) {
    if (auto* combo = qobject_cast<QComboBox*>(m_tree->itemWidget(item, OperatorColumn)))
        combo->setCurrentIndex(combo->findData(static_cast<int>(group.op)));
    for (const FilterCondition& c : group.conditions)
        addConditionItem(item, c);
    for (const FilterGroup& g : group.groups)
        fillGroup(addGroupItem(item, g.op), g);
}

// The root has to be emptied first, since fillGroup only adds rows.
void TFilterDialog::SetFilter(const FilterGroup& filter) {
    ClearAll();
    fillGroup(m_root, filter);
}

// Conditions and inner groups go to separate lists, so their order relative to one another is not
// kept. Rows A, group G, B read as conditions A, B and group G; after SetFilter the tree shows A,
// B, G.
FilterGroup TFilterDialog::readGroup(QTreeWidgetItem* item) const {
    FilterGroup group;
    if (auto* combo = qobject_cast<QComboBox*>(m_tree->itemWidget(item, OperatorColumn)))
        group.op = static_cast<FilterBoolOperator>(combo->currentData().toInt());
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->data(FieldColumn, KindRole).toInt() == GroupItem) {
            group.groups.push_back(readGroup(child));
            continue;
        }
        FilterCondition c;
        c.fieldName = qobject_cast<QComboBox*>(m_tree->itemWidget(child, FieldColumn))
                          ->currentData()
                          .toString();
        c.op = static_cast<FilterOperator>(
            qobject_cast<QComboBox*>(m_tree->itemWidget(child, OperatorColumn))
                ->currentData()
                .toInt());
        const QString v1 = qobject_cast<QLineEdit*>(m_tree->itemWidget(child, ValueColumn))->text();
        const QString v2 =
            qobject_cast<QLineEdit*>(m_tree->itemWidget(child, Value2Column))->text();
        const int arity = FilterOperatorArity(c.op);
        // A list is cut at the semicolons, empty parts are dropped and the rest trimmed: "1; 2;;5"
        // gives "1", "2", "5". Single and paired values are taken exactly as typed, even when
        // empty. An operator of arity 0 yields no values, whatever the hidden boxes hold.
        if (arity < 0) {
            for (const QString& v : v1.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                c.values << v.trimmed();
        } else if (arity >= 1) {
            c.values << v1;
            if (arity == 2)
                c.values << v2;
        }
        // With no fields to offer, the combo is empty and its data reads as an empty name; such a
        // row is left out of the filter.
        if (!c.fieldName.isEmpty())
            group.conditions.push_back(c);
    }
    return group;
}

FilterGroup TFilterDialog::Filter() const {
    return readGroup(m_root);
}

// Saves what the tree shows now, whether or not it has been applied.
bool TFilterDialog::SaveToFile(const QString& path) const {
    return SaveFilterFile(Filter(), path);
}

// The tree is replaced only after the file has been read successfully; on failure the message
// appears and the rows being edited stay as they were.
bool TFilterDialog::LoadFromFile(const QString& path) {
    const auto filter = LoadFilterFile(path);
    if (!filter) {
        QMessageBox box(QMessageBox::Warning, GridText("cxSFilterControlDialogCaption"),
                        GridText("cxSFilterErrorBuilding"), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("FilterError"));
        ui::ShowModal(&box);
        return false;
    }
    SetFilter(*filter);
    return true;
}

QString TFilterDialog::nameFilter() {
    // "Filtry (*.flt)|*.flt": the description before the bar names the pattern already.
    return GridText("cxSFilterControlDialogFileFilter").section(QLatin1Char('|'), 0, 0);
}

// Loading changes only the tree. The grid gets the loaded filter when Apply or OK is pressed.
void TFilterDialog::OpenClick() {
    QFileDialog dialog(this, GridText("cxSFilterControlDialogOpenDialogCaption"));
    dialog.setObjectName(QStringLiteral("odFiltr"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    LoadFromFile(dialog.selectedFiles().constFirst());
}

void TFilterDialog::SaveClick() {
    QFileDialog dialog(this, GridText("cxSFilterControlDialogSaveDialogCaption"));
    dialog.setObjectName(QStringLiteral("sdFiltr"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter());
    dialog.setDefaultSuffix(GridText("cxSFilterControlDialogFileExt"));
    dialog.selectFile(GridText("cxSFilterControlDialogNewFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().constFirst();
    // A name without a suffix gets the standard one: with the extension "flt", "raport" becomes
    // "raport.flt", while "raport.txt" keeps its own.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + GridText("cxSFilterControlDialogFileExt");
    SaveToFile(path);
}

}  // namespace platform::grid
