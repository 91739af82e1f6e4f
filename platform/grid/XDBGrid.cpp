/*
 * Keeps one sort column for a data grid and shows it in the titles by font, colour and an optional
 * " +" or " -" mark. Title clicks, column moves and layout loading share the same state: the sort
 * column's place, its field and the direction, which become the model's sort key when row sorting
 * is on. The mark is part of the title text, so it has to come off before the column or direction
 * changes and go back on afterwards. The rest passes key, mouse and cell painting events on to the
 * grid's users through signals and a draw callback.
 */
#include "platform/grid/XDBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/files/IniFile.h"
#include "platform/grid/GridHeader.h"
#include "platform/ui/ModalSeam.h"

namespace platform::grid {

namespace {

// The letters of the diagnostic sequence, lower, upper and lower case.
constexpr char16_t kDiagnosticSequence[3] = {u'z', u'E', u'l'};

// Builds a per-column entry name: column 0 with "_Width" gives "Column0_Width".
QString key(int i, const char* suffix) {
    return QStringLiteral("Column") + QString::number(i) + QLatin1String(suffix);
}

bool endsWithSortMark(const QString& title) {
    return title.endsWith(QLatin1Char('+')) || title.endsWith(QLatin1Char('-'));
}

}  // namespace

TXDBGrid::TXDBGrid(QWidget* parent) : TGridBase(parent) {
    const QColor window = palette().color(QPalette::Base);
    // The active and inactive looks start out equal, so the sort column's title stands out only
    // after one of them is changed.
    m_activeColumnColor = window;
    m_inactiveColumnColor = window;
    m_activeColumnFont = font();
    m_inactiveColumnFont = font();
    connect(Header(), &QHeaderView::sectionClicked, this,
            [this](int logical) { TitleClick(ColumnPlace(logical)); });
    connect(Header(), &QHeaderView::sectionMoved, this, &TXDBGrid::sectionMoved);
    // The header's mouse events arrive at its viewport, so the filter that tells a drag from a
    // move made by code has to sit there.
    Header()->viewport()->installEventFilter(this);
}

void TXDBGrid::SetSortRows(bool on) {
    m_sortRows = on;
    applySort();
}

// With row sorting off the model's keys are left as they are; with it on, an empty field name
// clears them.
void TXDBGrid::applySort() {
    if (!m_sortRows)
        return;
    if (m_fieldName.isEmpty())
        gridModel()->setSortKeys({});
    else
        gridModel()->setSortKeys({GridSortKey{m_fieldName, m_ascendingSort}});
}

// The previous column gets its inactive look back before the new place is checked, so an
// out-of-range place removes the highlight but keeps the old place and field. The field name is
// taken from the column here, which is what applySort later sorts by.
void TXDBGrid::SetSortColumn(int column) {
    if (m_columnNr >= 0 && m_columnNr < ColumnCount()) {
        gridModel()->setColumnTitleFont(LogicalColumn(m_columnNr), m_inactiveColumnFont);
        gridModel()->setColumnTitleColor(LogicalColumn(m_columnNr), m_inactiveColumnColor);
    }
    if (column < 0 || column >= ColumnCount())
        return;
    gridModel()->setColumnTitleFont(LogicalColumn(column), m_activeColumnFont);
    gridModel()->setColumnTitleColor(LogicalColumn(column), m_activeColumnColor);
    m_columnNr = column;
    m_fieldName = ColumnFieldName(column);
}

void TXDBGrid::RemoveSortMark(int index) {
    if (index < 0 || index >= ColumnCount())
        return;
    QString title = ColumnTitle(index);
    if (endsWithSortMark(title)) {
        // The mark is a space and a sign, hence two characters: "Nazwa +" becomes "Nazwa".
        title.chop(2);
        SetColumnTitle(index, title);
    }
}

// Appends without looking for a mark already there, so RemoveSortMark has to run first or the
// title would collect several.
void TXDBGrid::ShowSortMark(int index) {
    if (index < 0 || index >= ColumnCount())
        return;
    SetColumnTitle(index, ColumnTitle(index) +
                              (m_ascendingSort ? QStringLiteral(" +") : QStringLiteral(" -")));
}

// With no field sorted yet and the sort place at 0, a first click on column 0 sorts it ascending
// and a second one turns it descending. OnTitleClick goes out in every case, also after a drag or
// when title formatting is off.
void TXDBGrid::TitleClick(int column) {
    if (m_formatColumnTitles) {
        if (m_moved) {
            // The click that ends a column drag does not sort.
            m_moved = false;
        } else if (column >= 0 && column < ColumnCount()) {
            // Must come before SetSortColumn, which overwrites the place of the column that
            // carries the mark.
            RemoveSortMark(m_columnNr);
            // A column is the sort column only once a field is sorted on; before that
            // a click on the column at ColumnNr chooses it like any other.
            if (column == m_columnNr && !m_fieldName.isEmpty()) {
                m_ascendingSort = !m_ascendingSort;
            } else {
                SetSortColumn(column);
                m_ascendingSort = true;
            }
            if (m_showSortDirection)
                ShowSortMark(m_columnNr);
            applySort();
        }
    }
    emit OnTitleClick(column);
}

// Keeps the sort place on the same column while others move around it. With the sort column at 3,
// a move from 1 to 4 shifts it to 2, a move from 5 to 2 shifts it to 4, and moving column 3 itself
// takes it to the target.
void TXDBGrid::sectionMoved(int, int from, int to) {
    if (from < m_columnNr && m_columnNr <= to)
        --m_columnNr;
    else if (to <= m_columnNr && m_columnNr < from)
        ++m_columnNr;
    else if (from == m_columnNr)
        m_columnNr = to;
    m_moved = true;
    if (m_headerPressed)
        m_movedByDrag = true;
    emit OnColumnMoved(from, to);
}

bool TXDBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerPressed = true;
            m_movedByDrag = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The release that ends a drag is also a click on the title under the mouse (its
            // title click runs); the header moves the column while handling it.
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The filter sees the release before the header does. The zero timer waits until the
            // header has handled it, so m_headerPressed is still set if the column moves during
            // that handling. Using the grid as context drops the call if the grid is destroyed
            // first.
            QTimer::singleShot(0, this, [this, pos] {
                m_headerPressed = false;
                if (!m_movedByDrag)
                    return;
                m_movedByDrag = false;
                const int logical = Header()->logicalIndexAt(pos);
                if (logical >= 0 && Header()->rect().contains(pos))
                    TitleClick(ColumnPlace(logical));
            });
        }
    }
    return TGridBase::eventFilter(watched, event);
}

// Remembers titles by upper-case field name, without sort marks, so LoadLayout can give a field
// its title in whatever column it lands. When two columns show the same field, the first one's
// title is kept.
void TXDBGrid::CaptureTitles() {
    m_titles.clear();
    for (int i = 0; i < ColumnCount(); ++i) {
        const QString name = ColumnFieldName(i).toUpper();
        QString title = ColumnTitle(i);
        if (title.isEmpty())
            title = name;
        if (endsWithSortMark(title))
            title.chop(2);
        if (!m_titles.contains(name))
            m_titles.insert(name, title);
    }
}

void TXDBGrid::SaveLayout(files::TIniFile* ini) {
    if (!ini)
        return;
    if (m_showSortDirection)
        RemoveSortMark(m_columnNr);
    const QString& section = m_uniqueName;
    for (int i = 0; i < ColumnCount(); ++i) {
        ini->WriteString(section, key(i, "_FieldName"), ColumnFieldName(i));
        ini->WriteInteger(section, key(i, "_Width"), ColumnWidth(i));
        ini->WriteBool(section, key(i, "_Visible"), ColumnVisible(i));
    }
    ini->WriteString(section, QStringLiteral("FieldName"), m_fieldName);
    ini->WriteInteger(section, QStringLiteral("ColumnNr"), m_columnNr);
    ini->WriteBool(section, QStringLiteral("AscendingSort"), m_ascendingSort);
    if (m_showSortDirection)
        ShowSortMark(m_columnNr);
}

// Titles are captured even when there is nothing to load. The stored fields are then laid over the
// existing columns by place; no column is added or removed.
void TXDBGrid::LoadLayout(files::TIniFile* ini) {
    CaptureTitles();
    if (!ini || !ini->SectionExists(m_uniqueName))
        return;
    const QString& section = m_uniqueName;
    RemoveSortMark(m_columnNr);
    for (int i = 0; i < ColumnCount(); ++i) {
        const QString name = ini->ReadString(section, key(i, "_FieldName"), QString());
        // A column without a stored field name keeps its field, width and visibility.
        if (!name.isEmpty()) {
            SetColumnFieldName(i, name);
            SetColumnWidth(i, ini->ReadInteger(section, key(i, "_Width"), 10));
            SetColumnVisible(i, ini->ReadBool(section, key(i, "_Visible"), true));
        }
        // The title follows the field: if the file puts the field of column 2 into column 0, its
        // title comes along. A field that no column had at capture gets an empty title.
        SetColumnTitle(i, m_titles.value(ColumnFieldName(i).toUpper()));
    }
    m_ascendingSort = ini->ReadBool(section, QStringLiteral("AscendingSort"), true);
    m_columnNr = ini->ReadInteger(section, QStringLiteral("ColumnNr"), 0);
    // A sort column the grid does not have (a file of another version) falls back to the
    // first column.
    if (m_columnNr < 0 || m_columnNr >= ColumnCount())
        m_columnNr = 0;
    if (ColumnCount() == 0)
        return;
    // Sets the sort field from the column now at this place; the "FieldName" entry is not read
    // back.
    SetSortColumn(m_columnNr);
    if (m_showSortDirection)
        ShowSortMark(m_columnNr);
    applySort();
}

void TXDBGrid::SaveLayout() {
    if (LayoutFile().isEmpty())
        return;
    files::TIniFile ini(LayoutFile());
    SaveLayout(&ini);
}

void TXDBGrid::LoadLayout() {
    if (LayoutFile().isEmpty()) {
        // The null file still makes the titles get captured.
        LoadLayout(nullptr);
        return;
    }
    files::TIniFile ini(LayoutFile());
    LoadLayout(&ini);
}

void TXDBGrid::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    TGridBase::paintCell(painter, option, index);
    if (!m_onDraw)
        return;
    TGridDrawState state;
    // Here "selected" means the current row, while rowSelected reports the multiple selection.
    state.selected = currentIndex().isValid() && currentIndex().row() == index.row();
    state.focused = state.selected && hasFocus();
    state.rowSelected = MultiSelect() && (option.state & QStyle::State_Selected);
    // Pen, font or clipping changes made by the callback must not leak into the next cells.
    painter->save();
    m_onDraw(*painter, option.rect, RecNoOfRow(index.row()), ColumnPlace(index.column()), state);
    painter->restore();
}

// Answers the character typed after the full diagnostic sequence: "S" shows the SQL text, "I" the
// ID field's text, anything else is ignored. Case matters.
void TXDBGrid::diagnosticKey(QChar key) {
    QString text;
    if (key == QLatin1Char('S'))
        text = Sql();
    else if (key == QLatin1Char('I'))
        text = FieldText(QStringLiteral("ID"));
    else
        return;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, this);
    ui::ShowModal(&box);
}

namespace {
// The keys pressed on the grid and not yet released, kept as a property of the grid.
const char* const kPressedKeys = "zelmPressedKeys";
}  // namespace

void TXDBGrid::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is skipped so that a held key is listed once, matching its single real release.
    if (!event->isAutoRepeat()) {
        QVariantList pressed = property(kPressedKeys).toList();
        pressed << event->key();
        setProperty(kPressedKeys, pressed);
    }
    // Keys without text, such as Shift on its own, skip this block and so do not break off a
    // sequence that mixes cases.
    QChar key = event->text().isEmpty() ? QChar() : event->text().at(0);
    if (!key.isNull()) {
        if (m_diagnosticState == 3) {
            m_diagnosticState = 0;
            diagnosticKey(key);
        } else if (key == QChar(kDiagnosticSequence[m_diagnosticState])) {
            ++m_diagnosticState;
        } else {
            // A wrong character may itself start the sequence: in "zzEl" the second "z" sets the
            // state back to 1, and "E" and "l" still complete it.
            m_diagnosticState = key == QChar(kDiagnosticSequence[0]) ? 1 : 0;
        }
        emit OnKeyPress(key);
        // A handler of OnKeyPress that sets the character to null swallows the key, and the base
        // grid does not get it.
        if (key.isNull())
            return;
    }
    TGridBase::keyPressEvent(event);
}

void TXDBGrid::keyReleaseEvent(QKeyEvent* event) {
    TGridBase::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    // A key pressed elsewhere (Enter confirming a dialog that closed over the list) and
    // released here is none of the grid's.
    QVariantList pressed = property(kPressedKeys).toList();
    if (!pressed.removeOne(event->key()))
        return;
    setProperty(kPressedKeys, pressed);
    emit OnKeyUp(event->key(), event->modifiers());
}

// OnCellClick needs the left button released over a cell; OnMouseUp follows for any button, also
// over empty space. The base class handles the release first, so handlers run after it.
void TXDBGrid::mouseReleaseEvent(QMouseEvent* event) {
    TGridBase::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit OnCellClick(ColumnPlace(index.column()));
    emit OnMouseUp(event->button(), event->modifiers());
}

void TXDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    TGridBase::mouseDoubleClickEvent(event);
    emit OnDblClick();
}

}  // namespace platform::grid
