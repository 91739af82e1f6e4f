/*
 * Surrounds the rows of a table view with bands: a group-by box, a filter box, a filter row and a
 * footer, child widgets that paint from the grid model and pass clicks back to the view. The model
 * keeps filters, groups, sort keys and summaries, while the view keeps styles, visibility flags
 * and the state of a drag or a width fit. Changes that can move a band go through refreshBands,
 * which lays the bands out by updateGeometries and layoutBands and then repaints them. Layout can
 * set itself off again, so flags hold back nested runs. Columns are numbered in two ways, by model
 * column (logical) and by place in the column order; ColumnPlace and LogicalColumn convert, and
 * the two must not be mixed once a column has moved.
 */
#include "platform/grid/TxGridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

#include "platform/db/JetValue.h"
#include "platform/files/IniFile.h"
#include "platform/grid/FilterDialog.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridTexts.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace platform::grid {

namespace {

// Strips the sort mark from a column title: "Nazwa +" becomes "Nazwa". Two characters go, the sign
// and the one before it, so the mark is expected to be a blank and a sign.
QString titleWithoutMark(QString title) {
    if (title.endsWith(QLatin1Char('+')) || title.endsWith(QLatin1Char('-')))
        title.chop(2);
    return title;
}

// Builds the ini key of one column entry: key(3, "_Width") gives "Column3_Width". Storing and
// restoring both use it, and the number is the place of the column, not its model column.
QString key(int i, const char* suffix) {
    return QStringLiteral("Column") + QString::number(i) + QLatin1String(suffix);
}

// Draws a triangle seven pixels wide around c. Since y grows downwards, the ascending one has its
// base at c.y() + 2 and its tip at c.y() - 2, so it points up.
void drawSortTriangle(QPainter& p, const QPoint& c, bool ascending) {
    QPolygon triangle;
    if (ascending)
        triangle << QPoint(c.x() - 3, c.y() + 2) << QPoint(c.x() + 3, c.y() + 2)
                 << QPoint(c.x(), c.y() - 2);
    else
        triangle << QPoint(c.x() - 3, c.y() - 2) << QPoint(c.x() + 3, c.y() - 2)
                 << QPoint(c.x(), c.y() + 2);
    // The brush and the missing pen stay set on the painter, so a caller that goes on drawing must
    // set its own, as the group-by box does for each button.
    p.setBrush(QColor(64, 64, 64));
    p.setPen(Qt::NoPen);
    p.drawPolygon(triangle);
}

// The expand or collapse box of a group row.
void drawExpandBox(QPainter& p, const QRect& r, bool expanded) {
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::white);
    // An outline drawn with a pen reaches one pixel beyond the rectangle's width and height;
    // taking one off keeps the box inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    const QPoint c = r.center();
    p.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
    // The horizontal bar is drawn in both states. The vertical bar is added to a closed group,
    // which turns the minus into a plus.
    if (!expanded)
        p.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
}

}  // namespace

// Titles, group rows and group footers share one colour, and the group-by box has that of the even
// rows. Whoever changes one of them must change its partners too if they are to go on matching.
TGridViewStyles DefaultGridViewStyles() {
    TGridViewStyles s;
    s.oddRow = ui::winColor(16777215);
    s.evenRow = ui::winColor(16379885);
    s.selection = ui::winColor(14731190);
    s.selectionText = QColor(0, 0, 0);
    s.header = ui::winColor(14731962);
    s.groupRow = ui::winColor(14731962);
    s.groupFooter = ui::winColor(14731962);
    s.groupByBox = ui::winColor(16379885);
    s.indicator = ui::winColor(13609391);
    return s;
}

// The strip above the titles that groups by the titles dropped on it.
class TGroupByBox : public QWidget {
public:
    // The view is parent and data source in one, so the box keeps a plain pointer and does not own
    // it. The custom menu policy is needed for the signal that opens menu().
    explicit TGroupByBox(TxGridView* view) : QWidget(view), m_view(view) {
        setObjectName(QStringLiteral("GroupByBox"));
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, &TGroupByBox::menu);
    }
    // With a row height of 20 the box is 34 high, and buttonRect, which takes off 10, makes the
    // buttons 24 high.
    int heightHint() const { return m_view->rowHeightHint() + 14; }
    // Called for each mouse move of a drag, so it repaints only when the state really changes.
    void setDropHighlight(bool on) {
        if (m_drop != on) {
            m_drop = on;
            update();
        }
    }
    // Rectangle of the button of a group level.
    QRect buttonRect(int level) const {
        // Walks the levels from the left, because a button starts where the widths before it end.
        // For titles 40 and 60 pixels wide, the first button is at x 6 with width 64 and the
        // second at x 78 with width 84, two pixels lower. A level that is not there gives an empty
        // rectangle, which contains no point.
        int x = 6;
        // Measured in the bold font that paintEvent draws with; the plain font would make the
        // buttons too narrow. The 24 extra pixels hold the margins of 6 and 16 around the text.
        const QFontMetrics metrics(boldFont());
        const auto keys = m_view->GridModel()->groupKeys();
        for (int i = 0; i < keys.size(); ++i) {
            const int w = metrics.horizontalAdvance(title(i)) + 24;
            const QRect r(x, 4 + i * 2, w, height() - 10);
            if (i == level)
                return r;
            x += w + 8;
        }
        return QRect();
    }
    // Tests the same rectangles that are painted, so clicks and drawing cannot drift apart. The
    // result is -1 beside or between the buttons.
    int levelAt(const QPoint& pos) const {
        for (int i = 0; i < m_view->GridModel()->groupKeys().size(); ++i) {
            if (buttonRect(i).contains(pos))
                return i;
        }
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_view->m_styles.groupByBox);
        const auto keys = m_view->GridModel()->groupKeys();
        // There is no return after the hint: the drop frame at the end must be drawn on an empty
        // box as well, which is where the first title lands.
        if (keys.isEmpty()) {
            p.setPen(QColor(128, 128, 128));
            p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       GridText("scxGridGroupByBoxCaption"));
        }
        p.setFont(boldFont());
        for (int i = 0; i < keys.size(); ++i) {
            const QRect r = buttonRect(i);
            if (i > 0) {
                // The line runs from the right edge of the previous button to the left edge of
                // this one, at the middle height of the previous button. This one sits only two
                // pixels lower, so the line still meets its side.
                const QRect prev = buttonRect(i - 1);
                p.setPen(QColor(96, 96, 96));
                p.drawLine(prev.right(), prev.center().y(), r.left(), prev.center().y());
            }
            p.fillRect(r, m_view->m_styles.header);
            p.setPen(QColor(128, 128, 128));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.drawText(r.adjusted(6, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, title(i));
            drawSortTriangle(p, QPoint(r.right() - 9, r.center().y()), keys[i].ascending);
        }
        if (m_drop) {
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }
    // A left click on a button turns the direction of that level. The keys are a copy, so the
    // change takes effect only when the whole list is given back to the model.
    void mousePressEvent(QMouseEvent* event) override {
        const int level = levelAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || level < 0)
            return;
        auto keys = m_view->GridModel()->groupKeys();
        keys[level].ascending = !keys[level].ascending;
        m_view->GridModel()->setGroupKeys(keys);
        update();
    }

private:
    QFont boldFont() const {
        QFont f = font();
        f.setBold(true);
        return f;
    }
    // A group may name a field that has no column in the model; the field name then stands in for
    // the title.
    QString title(int level) const {
        const auto keys = m_view->GridModel()->groupKeys();
        const int column = m_view->GridModel()->columnOfField(keys[level].fieldName);
        return column >= 0 ? titleWithoutMark(m_view->GridModel()->columnTitle(column))
                           : keys[level].fieldName;
    }
    // popup() returns at once and nothing else holds the menu, so it deletes itself when it
    // closes.
    void menu(const QPoint& pos) {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const int level = levelAt(pos);
        if (level >= 0) {
            // The field name is kept by value instead of the level, so the action still names the
            // right group if the levels change before it runs.
            const QString field = m_view->GridModel()->groupKeys()[level].fieldName;
            menu->addAction(texts::Ungroup, m_view, [this, field] { m_view->Ungroup(field); });
            menu->addSeparator();
        }
        menu->addAction(texts::ExpandAll, m_view, &TxGridView::FullExpand);
        menu->addAction(texts::CollapseAll, m_view, &TxGridView::FullCollapse);
        menu->popup(mapToGlobal(pos));
    }

    TxGridView* m_view;
    // Set while a title is dragged over the box, by the event filter of the view; paintEvent then
    // adds the dashed frame.
    bool m_drop = false;
};

// The strip that describes the active filter, with its switch and its clear button.
class TFilterBox : public QWidget {
public:
    explicit TFilterBox(TxGridView* view) : QWidget(view), m_view(view) {
        setObjectName(QStringLiteral("FilterBox"));
    }
    // The two small squares are centred in height: in a box 26 high they start at y 7. Painting
    // and mouse handling share these functions, so a change here moves the picture and its click
    // area together.
    QRect clearRect() const { return QRect(4, (height() - 11) / 2, 11, 11); }
    QRect switchRect() const { return QRect(22, (height() - 11) / 2, 11, 11); }
    // "Dostosuj..." at the right end opens the filter dialog.
    QRect customizeRect() const {
        // The width follows the text, so a replaced or longer caption still fits. Six pixels are
        // left on either side of it and four at the right edge of the box.
        const int w = fontMetrics().horizontalAdvance(customizeText()) + 12;
        return QRect(width() - w - 4, 0, w, height());
    }
    static QString customizeText() { return GridText("scxGridFilterCustomizeButtonCaption"); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(QColor(128, 128, 128));
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
        const QRect clear = clearRect();
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(clear.topLeft() + QPoint(2, 2), clear.bottomRight() - QPoint(2, 2));
        p.drawLine(clear.topRight() + QPoint(-2, 2), clear.bottomLeft() + QPoint(2, -2));
        QStyleOptionButton box;
        box.rect = switchRect();
        // The check shows whether the filter is applied, not whether there is one. Switching it
        // off keeps the conditions, and the box stays visible so that they can be switched on
        // again.
        box.state =
            QStyle::State_Enabled | (m_view->FilterActive() ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
        const QRect customize = customizeRect();
        p.setPen(m_view->FilterActive() ? QColor(Qt::black) : QColor(128, 128, 128));
        // The text lies between 40 pixels on the left and the caption width plus 8 on the right.
        // The 48 in the elide width is the sum of both, so these numbers must change together.
        p.drawText(rect().adjusted(40, 0, -customize.width() - 8, 0),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(m_view->FilterDescription(), Qt::ElideRight,
                                            width() - 48 - customize.width()));
        p.setPen(QColor(0, 0, 160));
        p.drawText(customize, Qt::AlignCenter, customizeText());
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint pos = event->position().toPoint();
        // The dialog is opened by a queued call, so this mouse press is finished before the dialog
        // starts its own event loop. The small squares accept clicks two pixels outside their
        // outline.
        if (customizeRect().contains(pos))
            QMetaObject::invokeMethod(
                m_view, [view = m_view] { view->ShowFilterDialog(); }, Qt::QueuedConnection);
        else if (clearRect().adjusted(-2, -2, 2, 2).contains(pos))
            m_view->ClearFilter();
        else if (switchRect().adjusted(-2, -2, 2, 2).contains(pos))
            m_view->SetFilterActive(!m_view->FilterActive());
    }

private:
    TxGridView* m_view;
};

// The row under the titles where a filter is typed for each column.
class TFilterRow : public QWidget {
public:
    // One editor serves the whole row and is moved under the column being typed in, so there is at
    // most one open filter cell.
    explicit TFilterRow(TxGridView* view)
        : QWidget(view), m_view(view), m_editor(new QLineEdit(this)) {
        setObjectName(QStringLiteral("FilterRow"));
        m_editor->setObjectName(QStringLiteral("FilterRowEditor"));
        m_editor->setFrame(false);
        m_editor->hide();
        // textEdited reports typing only, not setText, so loading the present filter into the
        // editor does not filter again. Each change by the user is passed on at once.
        connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (m_logical >= 0)
                m_view->SetFilterText(m_view->GridModel()->columnFieldName(m_logical), text);
        });
        // Sent on Enter and when the editor loses the focus. The text has already reached the
        // model while it was typed, so closing has nothing left to save.
        connect(m_editor, &QLineEdit::editingFinished, this, [this] {
            m_logical = -1;
            m_editor->hide();
            update();
        });
        // Cells take their place from the header and the scroll bar, so resizing, moving and
        // scrolling must move the open editor along with the columns.
        auto* header = view->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &TFilterRow::relayout);
        connect(header, &QHeaderView::sectionMoved, this, &TFilterRow::relayout);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                &TFilterRow::relayout);
    }
    // Opens the editor under a model column.
    QLineEdit* edit(int logical) {
        // A click to the right of the last title arrives as -1 and must be caught before the
        // header is asked. A hidden column has no cell to put the editor in.
        if (logical < 0 || m_view->horizontalHeader()->isSectionHidden(logical))
            return nullptr;
        // Must be set before relayout, which moves the editor only when a column is chosen.
        m_logical = logical;
        m_editor->setText(
            m_view->GridModel()->filter(m_view->GridModel()->columnFieldName(logical)));
        relayout();
        m_editor->show();
        m_editor->setFocus();
        return m_editor;
    }
    // Header positions count from the header's own left edge, which lies to the right of the
    // indicator. With an indicator 12 wide, a column at header position 100 starts at 112 in this
    // row.
    QRect cellRect(int logical) const {
        const QHeaderView* header = m_view->horizontalHeader();
        const int left =
            m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        return QRect(left + header->sectionViewportPosition(logical), 0,
                     header->sectionSize(logical), height());
    }
    void relayout() {
        if (m_logical >= 0)
            m_editor->setGeometry(cellRect(m_logical).adjusted(1, 1, -1, -1));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        const QHeaderView* header = m_view->horizontalHeader();
        const TGridModel* model = m_view->GridModel();
        // Hidden columns count too: a filter on one of them is enough to keep the invitation text
        // away.
        bool any = false;
        for (int logical = 0; logical < model->columnCount(); ++logical)
            any = any || !model->filter(model->columnFieldName(logical)).isEmpty();
        p.setPen(QColor(160, 160, 160));
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
        if (!any && m_logical < 0) {
            // An empty filter row invites a click across its whole width.
            p.setPen(QColor(128, 128, 128));
            p.drawText(rect(), Qt::AlignCenter, GridText("scxGridFilterRowInfoText"));
            return;
        }
        for (int logical = 0; logical < model->columnCount(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const QRect r = cellRect(logical);
            p.setPen(QColor(192, 192, 192));
            p.drawLine(r.topRight(), r.bottomRight());
            const QString text = model->filter(model->columnFieldName(logical));
            if (!text.isEmpty()) {
                p.setPen(Qt::black);
                p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        }
    }
    // The inverse of cellRect: the indicator width is taken off before the header is asked which
    // column lies there.
    void mousePressEvent(QMouseEvent* event) override {
        const QHeaderView* header = m_view->horizontalHeader();
        const int left =
            m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        const int logical = header->logicalIndexAt(static_cast<int>(event->position().x()) - left);
        edit(logical);
    }

private:
    TxGridView* m_view;
    QLineEdit* m_editor;
    // Model column under the editor, or -1 while the editor is closed. Relayout, painting and the
    // typing handler depend on it.
    int m_logical = -1;
};

// The footer under the rows: the summaries of the columns over all filtered rows.
class TGridFooter : public QWidget {
public:
    // The footer keeps no texts of its own, so a moved or resized column needs only a repaint.
    // QWidget::update has several overloads, and the empty qOverload picks the one without
    // parameters.
    explicit TGridFooter(TxGridView* view) : QWidget(view), m_view(view) {
        setObjectName(QStringLiteral("Footer"));
        auto* header = view->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
        connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                qOverload<>(&QWidget::update));
    }
    // Gives the model column under x, or -1 to the right of the last column, which the caller has
    // to check.
    int logicalAt(int x) const {
        const int left =
            m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        return m_view->horizontalHeader()->logicalIndexAt(x - left);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const QHeaderView* header = m_view->horizontalHeader();
        const TGridModel* model = m_view->GridModel();
        const int left =
            m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        QFont f = font();
        f.setBold(m_view->m_styles.boldFooter);
        p.setFont(f);
        for (int logical = 0; logical < model->columnCount(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            // A column without a summary gives an empty text and gets no frame, so only filled
            // cells stand out.
            const QString text = model->footerText(logical);
            if (text.isEmpty())
                continue;
            const QRect r(left + header->sectionViewportPosition(logical), 2,
                          header->sectionSize(logical), height() - 4);
            // Grey lines at the top and left with white ones at the bottom and right make the cell
            // look sunken.
            p.setPen(QColor(128, 128, 128));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(Qt::white);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(Qt::black);
            // Three pixels are kept free on both sides, which is the 6 taken off the elide width.
            p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(text, Qt::ElideRight, r.width() - 6));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::RightButton)
            return;
        const int logical = logicalAt(static_cast<int>(event->position().x()));
        if (logical >= 0)
            m_view->footerMenu(logical, event->globalPosition().toPoint());
    }

private:
    TxGridView* m_view;
};

// The bands are created in the initialiser list because the body already calls setters that lay
// them out; layoutBands uses these pointers without a test.
TxGridView::TxGridView(QWidget* parent)
    : TGridBase(parent),
      m_styles(DefaultGridViewStyles()),
      m_groupByBox(new TGroupByBox(this)),
      m_filterBox(new TFilterBox(this)),
      m_filterRow(new TFilterRow(this)),
      m_footer(new TGridFooter(this)),
      m_cornerButton(new QToolButton(this)) {
    GridModel()->setBooleanChecks(true);
    // Must be in place before SetStyles runs below, since that looks for this header type to
    // colour it.
    auto* indicator = new TGridIndicator(this);
    setVerticalHeader(indicator);
    indicator->setDefaultSectionSize(rowHeightHint());
    indicator->show();
    SetMultiSelect(true);
    m_cornerButton->setObjectName(QStringLiteral("QuickCustomizationButton"));
    m_cornerButton->setToolTip(GridText("scxGridColumnsQuickCustomizationHint"));
    m_cornerButton->setText(QStringLiteral("…"));
    m_cornerButton->setAutoRaise(true);
    connect(m_cornerButton, &QToolButton::clicked, this, [this] {
        showColumnChooser(m_cornerButton->mapToGlobal(QPoint(0, m_cornerButton->height())));
    });
    // The header asks for the sort state whenever it needs it and keeps no copy, so a changed sort
    // order calls only for a repaint of the titles.
    Header()->setSortState([this](int logical) { return sortStateOf(logical); });
    Header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Header(), &QHeaderView::customContextMenuRequested, this, &TxGridView::headerMenu);
    // The signal carries the model column while TitleClick expects a place. It carries no modifier
    // keys either, so they are read from the application.
    connect(Header(), &QHeaderView::sectionClicked, this, [this](int logical) {
        TitleClick(ColumnPlace(logical), QApplication::keyboardModifiers());
    });
    // A width set by the user becomes the new base for fitting. Resizes made by fitAutoWidth
    // itself are left out, or the fitted widths would replace the bases; size 0 is what a column
    // reports when it is hidden.
    connect(Header(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_autoWidth && !m_fitting && size > 0)
            m_autoBase.insert(logical, size);
    });
    // Lets eventFilter follow a title drag from the header to the group-by box.
    Header()->viewport()->installEventFilter(this);
    connect(GridModel(), &TGridModel::summariesChanged, m_footer, qOverload<>(&QWidget::update));
    connect(GridModel(), &TGridModel::rowsRebuilt, this, &TxGridView::refreshBands);
    // Widths are fitted before the bands are refreshed, so footer and filter row are drawn with
    // the final column positions.
    connect(this, &TGridBase::ColumnsChanged, this, [this] {
        if (m_autoWidth)
            fitAutoWidth();
        refreshBands();
    });
    // The initialiser only stored the styles. This call hands them to the base grid, the header
    // and the indicator.
    SetStyles(m_styles);
    SetFilterRowVisible(true);
    SetFooterVisible(true);
    SetGroupFooters(GroupFooterMode::Always);
}

// The bands and the corner button are children of the view and are deleted with it, so there is
// nothing to free here.
TxGridView::~TxGridView() = default;

// Names the ini section of this grid. Grids stored in the same file need different names, because
// storing erases the section first.
QString TxGridView::UniqueName() const {
    return m_uniqueName.isEmpty() ? objectName() : m_uniqueName;
}

// The common measure for rows and bands: their heights are this value plus a few pixels, so they
// all follow the font.
int TxGridView::rowHeightHint() const {
    return GridRowHeight(font());
}

void TxGridView::SetStyles(const TGridViewStyles& styles) {
    m_styles = styles;
    SetZebra(styles.oddRow, styles.evenRow);
    SetSelectionColors(styles.selection, styles.selectionText);
    SetTitleColor(styles.header);
    QFont headerFont = font();
    headerFont.setBold(styles.boldHeader);
    Header()->setFont(headerFont);
    // A vertical header of another type fails the cast and keeps its own colour.
    if (auto* indicator = qobject_cast<TGridIndicator*>(verticalHeader()))
        indicator->setColor(styles.indicator);
    refreshBands();
}

// Layout comes first, since the filter box, for example, appears or goes with the filter. The
// explicit repaints are needed as well: a band whose place and size did not change gets no paint
// event from the layout.
void TxGridView::refreshBands() {
    updateGeometries();
    m_groupByBox->update();
    m_filterBox->update();
    m_filterRow->update();
    m_footer->update();
    viewport()->update();
}

void TxGridView::SetGroupByBoxVisible(bool on) {
    m_groupByBoxVisible = on;
    refreshBands();
}

void TxGridView::SetFilterRowVisible(bool on) {
    m_filterRowVisible = on;
    refreshBands();
}

void TxGridView::SetFooterVisible(bool on) {
    m_footerVisible = on;
    refreshBands();
}

GroupFooterMode TxGridView::GroupFooters() const {
    return GridModel()->groupFooterMode();
}

void TxGridView::SetGroupFooters(GroupFooterMode mode) {
    GridModel()->setGroupFooterMode(mode);
}

void TxGridView::SetFilterBoxVisible(bool on) {
    m_filterBoxVisible = on;
    refreshBands();
}

// Asks isHidden and not isVisible, because isVisible is also false as long as the window itself is
// not shown.
bool TxGridView::IndicatorVisible() const {
    return !verticalHeader()->isHidden();
}

void TxGridView::SetIndicatorVisible(bool on) {
    verticalHeader()->setVisible(on);
    refreshBands();
}

void TxGridView::SetQuickCustomization(bool on) {
    m_quickCustomization = on;
    refreshBands();
}

void TxGridView::SetColumnAutoWidth(bool on) {
    // More than a shortcut: a second call with true would take the already fitted widths as new
    // bases and lose the proportions the user set.
    if (m_autoWidth == on)
        return;
    m_autoWidth = on;
    // Bases are taken afresh at each switch. The lower bound of 1 keeps a hidden column, whose
    // size is 0, from entering a zero as its base.
    m_autoBase.clear();
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on) {
        for (int logical = 0; logical < GridModel()->columnCount(); ++logical)
            m_autoBase.insert(logical, std::max(Header()->sectionSize(logical), 1));
        fitAutoWidth();
    }
    refreshBands();
}

// Shares the viewport width among the shown columns in proportion to their bases. Three bases of
// 100 in 1000 pixels give 333, 333 and 334: the last column takes what is left, so rounding leaves
// no gap at the right edge.
void TxGridView::fitAutoWidth() {
    // Resizing a section sends signals that can lead back here, so m_fitting ends a nested call at
    // once.
    if (!m_autoWidth || m_fitting)
        return;
    const int available = viewport()->width();
    QList<int> shown;
    long total = 0;
    for (int place = 0; place < ColumnCount(); ++place) {
        const int logical = LogicalColumn(place);
        if (Header()->isSectionHidden(logical))
            continue;
        shown << logical;
        // Adds up the bases and not the present widths. Fitting from fitted widths would gather
        // rounding errors with each resize of the window.
        total += m_autoBase.value(logical, std::max(Header()->sectionSize(logical), 1));
    }
    if (shown.isEmpty() || total <= 0 || available <= 0)
        return;
    m_fitting = true;
    int used = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const int logical = shown[i];
        const int base = m_autoBase.value(logical, std::max(Header()->sectionSize(logical), 1));
        const int width = i + 1 == shown.size()
                              ? available - used
                              : static_cast<int>(static_cast<long>(base) * available / total);
        // The last column can be left with nothing in a very narrow view; one pixel keeps it from
        // shrinking to zero.
        Header()->resizeSection(logical, std::max(width, 1));
        used += width;
    }
    m_fitting = false;
}

// Setting margins or scroll ranges can make Qt ask for the geometry again while it is being worked
// out. A nested call only leaves a mark, and the outer one then lays out once more. Three passes
// are the limit, so a scroll bar that comes and goes with each pass cannot keep the loop running.
void TxGridView::updateGeometries() {
    if (m_inGeometries) {
        m_geometriesAgain = true;
        return;
    }
    m_inGeometries = true;
    for (int pass = 0; pass < 3; ++pass) {
        m_geometriesAgain = false;
        layoutBands();
        if (!m_geometriesAgain)
            break;
    }
    m_inGeometries = false;
}

// Stacks, from top to bottom, the group-by box, the filter box, the titles, the filter row, the
// rows, the footer and the notice. Room is made by widening the viewport margins, and the bands
// are then placed around the viewport.
void TxGridView::layoutBands() {
    // Must run first: it resets the margins to what titles and indicator need, and these are read
    // below as the base. Without it the bands of the last pass would be counted again and the
    // margins would grow.
    TGridBase::updateGeometries();
    // A band that is switched off gets height 0. With a row height of 20, the group-by box takes
    // 34, the filter box 26, the filter row 22 and the footer 26. The filter box also needs a
    // filter to describe.
    const int rowH = rowHeightHint();
    const int gb = m_groupByBoxVisible ? m_groupByBox->heightHint() : 0;
    const int fb = m_filterBoxVisible && GridModel()->hasFilter() ? rowH + 6 : 0;
    const int fr = m_filterRowVisible ? rowH + 2 : 0;
    const int ft = m_footerVisible ? rowH + 6 : 0;
    const int nh = noticeHeight();
    const QMargins base = viewportMargins();
    const int hh = base.top();
    const int vw = base.left();
    setViewportMargins(vw, hh + gb + fb + fr, base.right(), ft + nh);
    const QRect vg = viewport()->geometry();
    // Works back from the place the viewport really got. QRect::right() is the last pixel inside,
    // hence the + 1 for the width.
    const int left = vg.left() - vw;
    const int width = vg.right() - left + 1;
    const int top = vg.top() - fr - hh - fb - gb;
    m_groupByBox->setGeometry(left, top, width, gb);
    m_groupByBox->setVisible(gb > 0);
    m_filterBox->setGeometry(left, top + gb, width, fb);
    m_filterBox->setVisible(fb > 0);
    // The base layout put the titles directly above the rows. They move up here to leave room for
    // the filter row.
    Header()->setGeometry(vg.left(), top + gb + fb, vg.width(), hh);
    const QRect corner(left, top + gb + fb, vw, hh);
    // The table's own corner button is a direct child without a member to reach it by, so it is
    // searched for and moved along with the titles. The customization button is placed on the same
    // spot and raised above it.
    for (auto* button : findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button != m_cornerButton)
            button->setGeometry(corner);
    }
    m_cornerButton->setGeometry(corner);
    m_cornerButton->setVisible(m_quickCustomization && vw > 0 && hh > 0);
    m_cornerButton->raise();
    m_filterRow->setGeometry(left, vg.top() - fr, width, fr);
    m_filterRow->setVisible(fr > 0);
    m_filterRow->relayout();
    if (vw > 0)
        verticalHeader()->setGeometry(left, vg.top(), vw, vg.height());
    // bottom() is the last pixel row of the viewport, so the footer starts one below it.
    m_footer->setGeometry(left, vg.bottom() + 1, width, ft);
    m_footer->setVisible(ft > 0);
    placeNotice(QRect(left, vg.bottom() + 1 + ft, width, nh));
    // The rows now have less room than the table computed its scrolling for.
    verticalScrollBar()->setRange(0, std::max(0, verticalHeader()->length() - vg.height()));
    verticalScrollBar()->setPageStep(vg.height());
    verticalScrollBar()->setSingleStep(rowH);
    // The ranges count pixels: titles 1500 long in a viewport 1200 wide scroll from 0 to 300. When
    // everything fits, the maximum stays at 0 and not below.
    horizontalScrollBar()->setRange(0, std::max(0, Header()->length() - vg.width()));
    horizontalScrollBar()->setPageStep(vg.width());
    // Comes last, when the viewport has its final width for this pass.
    if (m_autoWidth)
        fitAutoWidth();
}

// Gives 1 for ascending, -1 for descending and 0 for a column that is not sorted. Field names are
// compared without regard to case, as elsewhere in this class.
int TxGridView::sortStateOf(int logical) const {
    const QString field = GridModel()->columnFieldName(logical);
    for (const TGridSortKey& k : GridModel()->sortKeys()) {
        if (k.fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return k.ascending ? 1 : -1;
    }
    return 0;
}

void TxGridView::SetSortKeys(const QVector<TGridSortKey>& keys) {
    GridModel()->setSortKeys(keys);
    Header()->viewport()->update();
}

QVector<TGridSortKey> TxGridView::SortKeys() const {
    return GridModel()->sortKeys();
}

// A plain click sorts by this column alone, Shift adds the column or turns its direction, and Ctrl
// takes it out. With A and B both sorted, a plain click on A leaves A ascending, and a second one
// turns it to descending.
void TxGridView::TitleClick(int column, Qt::KeyboardModifiers modifiers) {
    const QString field = ColumnFieldName(column);
    if (field.isEmpty())
        return;
    QVector<TGridSortKey> keys = SortKeys();
    // The iterator points into the local copy of the keys and is void once that list is changed or
    // assigned.
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const TGridSortKey& k) {
        return k.fieldName.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (modifiers & Qt::ControlModifier) {
        if (it != keys.end())
            keys.erase(it);
    } else if (modifiers & Qt::ShiftModifier) {
        if (it != keys.end())
            it->ascending = !it->ascending;
        else
            keys.push_back({field, true});
    } else {
        // The new direction is worked out before the list is replaced, since the iterator still
        // reads the old one. Only a column that was the sole key is turned round.
        const bool ascending = it != keys.end() && keys.size() == 1 ? !it->ascending : true;
        keys = {TGridSortKey{field, ascending}};
    }
    SetSortKeys(keys);
}

void TxGridView::SetFilterText(const QString& fieldName, const QString& text) {
    GridModel()->setFilter(fieldName, text);
    refreshBands();  // the filter box comes or goes
}

QString TxGridView::FilterText(const QString& fieldName) const {
    return GridModel()->filter(fieldName);
}

// Texts typed in the filter row and the filter made in the dialog are kept apart in the model, so
// both have to be cleared before the filter box can go.
void TxGridView::ClearFilter() {
    GridModel()->clearFilters();
    GridModel()->setCustomFilter({});
    refreshBands();
}

void TxGridView::SetCustomFilter(const TFilterGroup& filter) {
    GridModel()->setCustomFilter(filter);
    refreshBands();
}

int TxGridView::ShowFilterDialog(const QString& fieldName) {
    QVector<QPair<QString, QString>> fields;
    for (int place = 0; place < ColumnCount(); ++place) {
        const QString field = ColumnFieldName(place);
        // A hidden column is offered only if the user may bring it back; otherwise the dialog
        // would reveal a field that the program keeps out of sight.
        if (!field.isEmpty() && (ColumnVisible(place) || ColumnCustomizable(place)))
            fields.append({field, titleWithoutMark(ColumnTitle(place))});
    }
    TFilterDialog dialog(fields, this);
    dialog.SetFilter(CustomFilter());
    // The clicked column starts a condition only when there is no filter yet, so opening the
    // dialog from a title does not add to an existing one.
    if (CustomFilter().isEmpty() && !fieldName.isEmpty())
        dialog.AddCondition(TFilterCondition{fieldName, FilterOperator::Equal, {}});
    dialog.SetOnApply([this](const TFilterGroup& filter) { SetCustomFilter(filter); });
    return ui::ShowModal(&dialog);
}

bool TxGridView::FilterActive() const {
    return GridModel()->filterActive();
}

void TxGridView::SetFilterActive(bool active) {
    GridModel()->setFilterActive(active);
    refreshBands();
}

// Writes the filters as one sentence. For a column titled "Nazwa", the text ab reads "Nazwa
// rozpoczyna się od 'ab'", while a*b has a wildcard and reads "Nazwa pasuje do 'a*b'". Parts are
// joined by "oraz" and follow the sorted field names of the map, not the column order.
QString TxGridView::FilterDescription() const {
    const QMap<QString, QString> filters = GridModel()->filters();
    if (!GridModel()->hasFilter())
        return GridText("scxGridFilterIsEmpty");
    QStringList parts;
    for (auto it = filters.constBegin(); it != filters.constEnd(); ++it) {
        const int column = GridModel()->columnOfField(it.key());
        const QString title =
            column >= 0 ? titleWithoutMark(GridModel()->columnTitle(column)) : it.key();
        const bool wildcards =
            it.value().contains(QLatin1Char('*')) || it.value().contains(QLatin1Char('?'));
        parts << title + QLatin1Char(' ') +
                     GridText(wildcards ? "cxSFilterOperatorLike" : "cxSFilterOperatorBeginsWith") +
                     QStringLiteral(" '") + it.value() + QLatin1Char('\'');
    }
    if (!CustomFilter().isEmpty()) {
        // The full name is needed because this method hides the free function of the same name.
        const QString custom =
            platform::grid::FilterDescription(CustomFilter(), [this](const QString& field) {
                const int column = GridModel()->columnOfField(field);
                return column >= 0 ? titleWithoutMark(GridModel()->columnTitle(column)) : field;
            });
        // Brackets keep the OR parts of the dialog's filter together when typed filters stand
        // before it. Alone it needs none.
        parts << (parts.isEmpty() ? custom : QLatin1Char('(') + custom + QLatin1Char(')'));
    }
    return parts.join(QLatin1Char(' ') + GridText("cxSFilterAndCaption") + QLatin1Char(' '));
}

// Adds a group or moves an existing one. The old entry goes first, so a field is never grouped
// twice, and the level counts in the list without it: with A, B, C, moving A to level 2 gives B,
// C, A. A moved group starts ascending again.
void TxGridView::GroupBy(const QString& fieldName, int level) {
    QVector<TGridSortKey> keys = GridModel()->groupKeys();
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            keys.remove(i--);
    }
    // A negative level, or one past the end, puts the group innermost.
    if (level < 0 || level > keys.size())
        level = keys.size();
    keys.insert(level, TGridSortKey{fieldName, true});
    GridModel()->setGroupKeys(keys);
    refreshBands();
    emit OptionsChanged();
}

void TxGridView::Ungroup(const QString& fieldName) {
    QVector<TGridSortKey> keys = GridModel()->groupKeys();
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            keys.remove(i--);
    }
    GridModel()->setGroupKeys(keys);
    refreshBands();
    emit OptionsChanged();
}

void TxGridView::ClearGrouping() {
    GridModel()->setGroupKeys({});
    refreshBands();
    emit OptionsChanged();
}

// The order is that of the group levels. StoreToIniFile relies on this when it saves a field's
// position as its group index.
QStringList TxGridView::GroupFields() const {
    QStringList fields;
    for (const TGridSortKey& k : GridModel()->groupKeys())
        fields << k.fieldName;
    return fields;
}

void TxGridView::FullExpand() {
    GridModel()->setAllGroupsExpanded(true);
}

void TxGridView::FullCollapse() {
    GridModel()->setAllGroupsExpanded(false);
}

void TxGridView::SetExpandGroupsOnRefresh(bool on) {
    GridModel()->setExpandAllOnResult(on);
}

void TxGridView::SetGroupRowsCentred(bool on) {
    m_groupRowsCentred = on;
    viewport()->update();
}

// Gives the room for the text of a group row, to the right of its box. For a level 1 row without
// scrolling the box ends at x 26 and the text starts at 32; when centred, the same 32 is kept free
// on the right.
QRect TxGridView::GroupRowTextRect(int row) const {
    const QRect r(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    const QRect box = groupGlyphRect(row);
    if (!m_groupRowsCentred)
        return QRect(box.right() + 6, r.top(), r.width() - box.right() - 6, r.height());
    // Centred over the width shown, clear of the box on both sides.
    const int margin = std::max(0, box.right() + 6);
    return r.adjusted(margin, 0, -margin, 0);
}

// Names are kept in upper case, so the later look-ups need not care how the caller writes them.
void TxGridView::SetColumnFocusable(const QString& fieldName, bool on) {
    if (on)
        m_noFocusFields.remove(fieldName.toUpper());
    else
        m_noFocusFields.insert(fieldName.toUpper());
    // The current cell leaves a column that no longer takes the focus.
    const QModelIndex current = currentIndex();
    // Looks to the right first and then to the left. If no column takes the focus, the current
    // cell stays where it is. NoUpdate moves the focus without touching the selected rows.
    if (current.isValid() && !focusableColumn(current.column())) {
        int column = focusableFrom(current.column(), 1);
        if (column < 0)
            column = focusableFrom(current.column(), -1);
        if (column >= 0)
            selectionModel()->setCurrentIndex(GridModel()->index(current.row(), column),
                                              QItemSelectionModel::NoUpdate);
    }
}

bool TxGridView::ColumnFocusable(const QString& fieldName) const {
    return !m_noFocusFields.contains(fieldName.toUpper());
}

// Numbers out of range are answered with false, which callers use: the mouse handler passes -1
// when there was no current cell.
bool TxGridView::focusableColumn(int logical) const {
    if (logical < 0 || logical >= GridModel()->columnCount() || isColumnHidden(logical))
        return false;
    return m_noFocusFields.isEmpty() ||
           !m_noFocusFields.contains(GridModel()->columnFieldName(logical).toUpper());
}

// Steps through the columns by place but takes and returns model columns. The starting column is
// tested too. With Id, Name and Price in this order and Name barred, a search from Name gives
// Price for step 1 and Id for step -1; running off the end gives -1.
int TxGridView::focusableFrom(int logical, int step) const {
    for (int place = ColumnPlace(logical); place >= 0 && place < ColumnCount(); place += step) {
        if (focusableColumn(LogicalColumn(place)))
            return LogicalColumn(place);
    }
    return -1;
}

int TxGridView::homeColumn() const {
    const int first = TGridBase::homeColumn();
    if (m_noFocusFields.isEmpty())
        return first;
    const int column = focusableFrom(first, 1);
    // When no column takes the focus, the base answer is kept so that callers still get a usable
    // column.
    return column >= 0 ? column : first;
}

namespace {

// Replaces the summary of a field, so the list holds one entry for it at most. Kind None only
// removes. A new entry goes to the end, and SetGroupSummary depends on that.
void setSummary(QVector<TGridSummary>& list, const QString& fieldName, SummaryKind kind,
                int decimals) {
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            list.remove(i--);
    }
    if (kind != SummaryKind::None)
        list.push_back(TGridSummary{fieldName, kind, decimals, QString()});
}

}  // namespace

void TxGridView::SetFooterSummary(const QString& fieldName, SummaryKind kind, int decimals) {
    QVector<TGridSummary> list = GridModel()->footerSummaries();
    setSummary(list, fieldName, kind, decimals);
    GridModel()->setFooterSummaries(list);
}

void TxGridView::SetGroupSummary(const QString& fieldName, SummaryKind kind, int decimals) {
    QVector<TGridSummary> list = GridModel()->groupSummaries();
    setSummary(list, fieldName, kind, decimals);
    GridModel()->setGroupSummaries(list);
}

void TxGridView::SetGroupSummary(const TGridSummary& summary) {
    QVector<TGridSummary> list = GridModel()->groupSummaries();
    setSummary(list, summary.fieldName, summary.kind, summary.decimals);
    // setSummary has just appended the entry, so back() is the right one. For None nothing was
    // appended, and back() could be another field's entry or fail on an empty list.
    if (summary.kind != SummaryKind::None)
        list.back().format = summary.format;
    GridModel()->setGroupSummaries(list);
}

// Appends without looking for an earlier entry, so one field can show several summaries in a group
// row, unlike in the footers.
void TxGridView::AddGroupRowSummary(const TGridSummary& summary) {
    QVector<TGridSummary> list = GridModel()->groupRowSummaries();
    list.push_back(summary);
    GridModel()->setGroupRowSummaries(list);
}

SummaryKind TxGridView::FooterSummary(const QString& fieldName) const {
    for (const TGridSummary& s : GridModel()->footerSummaries()) {
        if (s.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return s.kind;
    }
    return SummaryKind::None;
}

QString TxGridView::FooterText(int column) const {
    return GridModel()->footerText(LogicalColumn(column));
}

// Takes the widest of title, visible cells and footer text. A title of 60, cells with texts of 50
// and 70 and a footer text of 62 give 60, 58, 78 and 74, so the column becomes 78 wide.
void TxGridView::BestFit(int column) {
    const int logical = LogicalColumn(column);
    if (logical < 0)
        return;
    const QFontMetrics metrics(font());
    int width = Header()->titleWidth(logical);
    // The rows on screen and the footer decide with the title.
    const int first = std::max(0, rowAt(0));
    // rowAt gives -1 when the rows end above the lower edge; the last row of the model then closes
    // the range. In an empty grid this is -1, and the loop does not run.
    const int last =
        rowAt(viewport()->height()) < 0 ? GridModel()->rowCount() - 1 : rowAt(viewport()->height());
    for (int row = first; row <= last && row < GridModel()->rowCount(); ++row) {
        // Group rows and group footers have no say, as they do not show this column's record
        // values.
        if (GridModel()->rowKind(row) != RowKind::Data)
            continue;
        width = std::max(
            width,
            metrics.horizontalAdvance(GridModel()->index(row, logical).data().toString()) + 8);
    }
    width = std::max(width, metrics.horizontalAdvance(GridModel()->footerText(logical)) + 12);
    // Set here directly because resizing to the width the column already has sends no signal, and
    // the base would keep its old value.
    if (m_autoWidth)
        m_autoBase.insert(logical, width);
    SetColumnWidth(column, width);
}

void TxGridView::BestFitAll() {
    for (int i = 0; i < ColumnCount(); ++i)
        BestFit(i);
}

// Values come from the selected records, one for each. A field without a column in the grid gives
// an empty list even if the rows contain it, while a hidden column is enough.
QStringList TxGridView::SelectedValues(const QString& fieldName) const {
    QStringList values;
    bool shown = false;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (ColumnFieldName(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            shown = true;
    }
    const int field = GridModel()->fieldIndex(fieldName);
    if (!shown || field < 0)
        return values;
    for (int source : SelectedSourceRows())
        values << GridModel()->sourceText(source, field);
    return values;
}

// Writes layout, grouping, sort order and, if asked for, filters and footer summaries. The writes
// are chained by ok, so after the first failure no further one is tried and the result is false.
bool TxGridView::StoreToIniFile(const QString& path, const TGridStoreOptions& options) {
    files::TIniFile ini(path);
    const QString section = UniqueName();
    // The section is written anew, so no keys of a wider layout stay behind.
    if (!ini.EraseSection(section))
        return false;
    bool ok = ini.WriteInteger(section, QStringLiteral("ColumnCount"), ColumnCount());
    const QStringList groups = GroupFields();
    for (int i = 0; i < ColumnCount(); ++i) {
        const QString field = ColumnFieldName(i);
        ok = ok && ini.WriteString(section, key(i, "_FieldName"), field) &&
             ini.WriteInteger(section, key(i, "_Width"), ColumnWidth(i)) &&
             ini.WriteBool(section, key(i, "_Visible"), ColumnVisible(i));
        // Position of the field among the groups, which is its level, or -1 when the column is not
        // grouped.
        int groupIndex = -1;
        for (int g = 0; g < groups.size(); ++g) {
            if (groups[g].compare(field, Qt::CaseInsensitive) == 0)
                groupIndex = g;
        }
        ok = ok && ini.WriteInteger(section, key(i, "_GroupIndex"), groupIndex);
        if (groupIndex >= 0)
            ok = ok && ini.WriteBool(section, key(i, "_GroupAscending"),
                                     GridModel()->groupKeys()[groupIndex].ascending);
        if (options.filter && !FilterText(field).isEmpty())
            ok = ok && ini.WriteString(section, key(i, "_Filter"), FilterText(field));
        if (options.summaries) {
            for (const TGridSummary& s : GridModel()->footerSummaries()) {
                if (s.fieldName.compare(field, Qt::CaseInsensitive) == 0)
                    ok = ok &&
                         ini.WriteInteger(section, key(i, "_Summary"), static_cast<int>(s.kind)) &&
                         ini.WriteInteger(section, key(i, "_SummaryDecimals"), s.decimals);
            }
        }
    }
    // The sort order is one line such as "NAME +,PRICE -". Restoring splits it at the commas and
    // cuts two characters from the end, so blank and sign must keep this form.
    QStringList sort;
    for (const TGridSortKey& k : SortKeys())
        sort << k.fieldName + (k.ascending ? QStringLiteral(" +") : QStringLiteral(" -"));
    ok = ok && ini.WriteString(section, QStringLiteral("Sort"), sort.join(QLatin1Char(',')));
    return ok;
}

// Returns false and changes nothing when the section is missing, so a first start keeps the layout
// set by the program.
bool TxGridView::RestoreFromIniFile(const QString& path) {
    const files::TIniFile ini(path);
    const QString section = UniqueName();
    if (!ini.SectionExists(section))
        return false;
    const int count = ini.ReadInteger(section, QStringLiteral("ColumnCount"), 0);
    // Columns are read in place order, but groups need level order. The map sorts by group index:
    // if column 0 has index 1 and column 2 has index 0, column 2 becomes the outer group.
    QMap<int, TGridSortKey> groups;
    // Starts from the present summaries, so a field without a saved one keeps what the program
    // gave it.
    QVector<TGridSummary> summaries = GridModel()->footerSummaries();
    for (int i = 0; i < count; ++i) {
        const QString field = ini.ReadString(section, key(i, "_FieldName"), QString());
        if (field.isEmpty())
            continue;
        // A saved field that has no column now gets one, with the field name as its title.
        int place = ColumnIndex(field);
        if (place < 0)
            place = AddColumn(field, field);
        // Works from left to right, so the places before i are already settled when column i is
        // moved.
        if (i < ColumnCount())
            MoveColumn(place, i);
        // Moving has changed the place, so it must be looked up again before width and visibility
        // are set.
        const int at = ColumnIndex(field);
        SetColumnWidth(at, ini.ReadInteger(section, key(i, "_Width"), ColumnWidth(at)));
        SetColumnVisible(at, ini.ReadBool(section, key(i, "_Visible"), true));
        const int groupIndex = ini.ReadInteger(section, key(i, "_GroupIndex"), -1);
        if (groupIndex >= 0)
            groups.insert(groupIndex,
                          {field, ini.ReadBool(section, key(i, "_GroupAscending"), true)});
        // Without a saved filter the present one stays; a missing key does not clear it.
        if (ini.ValueExists(section, key(i, "_Filter")))
            GridModel()->setFilter(field, ini.ReadString(section, key(i, "_Filter"), QString()));
        // The kind is stored as a number, so the order of SummaryKind is part of the file format.
        // Numbers outside the range are pulled to its ends: anything above Average is read as
        // Average.
        if (ini.ValueExists(section, key(i, "_Summary")))
            setSummary(
                summaries, field,
                static_cast<SummaryKind>(std::clamp(ini.ReadInteger(section, key(i, "_Summary"), 0),
                                                    0, static_cast<int>(SummaryKind::Average))),
                ini.ReadInteger(section, key(i, "_SummaryDecimals"), -1));
    }
    // Summaries and groups are handed over after the loop, when the columns are complete and the
    // full lists are known.
    GridModel()->setFooterSummaries(summaries);
    GridModel()->setGroupKeys(QVector<TGridSortKey>(groups.begin(), groups.end()));
    QVector<TGridSortKey> sort;
    for (const QString& item : ini.ReadString(section, QStringLiteral("Sort"), QString())
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "NAME +" loses its last two characters and leaves "NAME". Anything that does not end in
        // a minus is read as ascending.
        const QString field = item.left(item.size() - 2);
        if (!field.isEmpty())
            sort.push_back({field, !item.endsWith(QLatin1Char('-'))});
    }
    SetSortKeys(sort);
    refreshBands();
    return true;
}

QColor TxGridView::rowBackground(int row) const {
    const RowKind kind = GridModel()->rowKind(row);
    if (kind == RowKind::Group)
        return m_styles.groupRow;
    if (kind == RowKind::GroupFooter)
        return m_styles.groupFooter;
    // Zebra by record within the rows shown, so group rows do not shift the stripes.
    const int recNo = RecNoOfRow(row);
    // Records 1 and 3 get the odd colour and record 2 the even one, whatever group rows stand
    // between them.
    return recNo % 2 == 1 ? m_styles.oddRow : m_styles.evenRow;
}

// Sends record cells to the radio painter or to the base grid and paints group footers itself.
void TxGridView::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const RowKind kind = GridModel()->rowKind(index.row());
    if (kind == RowKind::Data) {
        const TColumnEditor editor = GridModel()->columnEditor(index.column());
        if (editor.kind == ColumnEditorKind::RadioGroup)
            paintRadioCell(painter, option, index, editor);
        else
            TGridBase::paintCell(painter, option, index);
        return;
    }
    // A group row gets no more than its colour here: its text spans the columns and is drawn by
    // paintEvent once the cells are done.
    painter->fillRect(option.rect, rowBackground(index.row()));
    if (kind == RowKind::GroupFooter) {
        const QString text = index.data().toString();
        if (!text.isEmpty()) {
            QFont f = option.font;
            f.setBold(m_styles.boldFooter);
            painter->setFont(f);
            painter->setPen(Qt::black);
            const QRect r = option.rect.adjusted(3, 0, -3, 0);
            painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter,
                              QFontMetrics(f).elidedText(text, Qt::ElideRight, r.width()));
        }
    }
}

// The box moves right by 14 pixels for each level and follows horizontal scrolling. At level 2,
// unscrolled, in a row 20 high at y 40, it is at x 32 and y 45. Painting, clicking and
// GroupRowTextRect all use this rectangle.
QRect TxGridView::groupGlyphRect(int row) const {
    const int level = std::max(0, GridModel()->groupLevel(row));
    const int y = rowViewportPosition(row);
    const int h = rowHeight(row);
    return QRect(4 + level * 14 - horizontalOffset(), y + (h - 9) / 2, 9, 9);
}

void TxGridView::paintEvent(QPaintEvent* event) {
    // The cells must be painted first, since the group rows below are drawn over them.
    TGridBase::paintEvent(event);
    QPainter p(viewport());
    if (GridModel()->rowCount() == 0) {
        // A list not read is not a list without rows: its notice says so.
        if (!Notice().isEmpty())
            return;
        p.setPen(QColor(128, 128, 128));
        p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   GridText("scxGridNoDataInfoText"));
        return;
    }
    // Group rows span the whole width: the box to open or close them and their text.
    const int first = std::max(0, rowAt(event->rect().top()));
    // Below the last row rowAt gives -1, which would end the loop before it began; the last row is
    // meant then.
    int last = rowAt(event->rect().bottom());
    if (last < 0)
        last = GridModel()->rowCount() - 1;
    QFont bold = font();
    bold.setBold(true);
    for (int row = first; row <= last; ++row) {
        if (GridModel()->rowKind(row) != RowKind::Group)
            continue;
        // Starts at 0 and takes the full viewport width, so the band stays unbroken however far
        // the columns are scrolled.
        const QRect r(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        // A group row is not painted as a selected cell by paintCell, so the current one gets the
        // selection colour here.
        const bool current = currentIndex().isValid() && currentIndex().row() == row;
        p.fillRect(r, current ? m_styles.selection : m_styles.groupRow);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        const QRect box = groupGlyphRect(row);
        drawExpandBox(p, box, GridModel()->isGroupExpanded(row));
        p.setFont(bold);
        p.setPen(Qt::black);
        // The group text is followed by the number of records in brackets and, after four blanks,
        // by the summaries if there are any. What does not fit is cut with an ellipsis.
        QString text = GridModel()->groupText(row) + QStringLiteral(" (") +
                       QString::number(GridModel()->groupRecordCount(row)) + QLatin1Char(')');
        const QString summaries = GridModel()->groupRowSummaryText(row);
        if (!summaries.isEmpty())
            text += QStringLiteral("    ") + summaries;
        const QRect textRect = GroupRowTextRect(row);
        p.drawText(textRect,
                   (m_groupRowsCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                   QFontMetrics(bold).elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

void TxGridView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // The box takes clicks up to three pixels outside its outline. The event ends here, so opening
    // a group does not change the current row or the selection.
    if (index.isValid() && GridModel()->rowKind(index.row()) == RowKind::Group &&
        groupGlyphRect(index.row()).adjusted(-3, -3, 3, 3).contains(pos)) {
        GridModel()->setGroupExpanded(index.row(), !GridModel()->isGroupExpanded(index.row()));
        return;
    }
    if (index.isValid() && !m_noFocusFields.isEmpty() && !focusableColumn(index.column())) {
        // The row becomes current, the focus stays in its column.
        const int previous = currentIndex().isValid() ? currentIndex().column() : -1;
        // The previous column was noted before this call, because the base handler makes the
        // clicked cell current. The focus is then put back in the new row, or in the home column
        // if the old one cannot take it.
        TGridBase::mousePressEvent(event);
        const int column = focusableColumn(previous) ? previous : homeColumn();
        if (currentIndex().isValid() && column != currentIndex().column())
            selectionModel()->setCurrentIndex(GridModel()->index(currentIndex().row(), column),
                                              QItemSelectionModel::NoUpdate);
        // Leaves before editClick, so a check box or radio button in a column without the focus
        // does not react to the mouse.
        return;
    }
    // The base handler runs first, so the clicked row is already current when editClick writes a
    // value.
    TGridBase::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid())
        editClick(index, pos);
}

void TxGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && GridModel()->rowKind(index.row()) == RowKind::Group) {
        // Anywhere on the group row will do here, while a single click has to hit the box.
        GridModel()->setGroupExpanded(index.row(), !GridModel()->isGroupExpanded(index.row()));
        return;
    }
    // A double click on an editable cell edits it, not the row.
    if (index.isValid() &&
        GridModel()->columnEditor(index.column()).kind != ColumnEditorKind::None &&
        GridModel()->hasValueWriter()) {
        // A cell with an editor that is read-only at the moment still ends the double click here,
        // so it does not open the row by surprise.
        if (index.flags() & Qt::ItemIsEditable)
            edit(index);
        return;
    }
    TGridBase::mouseDoubleClickEvent(event);
    // Group footers do not report a double click, as there is no record behind them.
    if (index.isValid() && GridModel()->rowKind(index.row()) == RowKind::Data)
        emit OnDblClick();
}

// On a group row, plus and Right open it while minus and Left close it. Setting the state instead
// of turning it makes a repeated key harmless. Other keys go to the base grid.
void TxGridView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && GridModel()->rowKind(current.row()) == RowKind::Group) {
        const int key = event->key();
        if (key == Qt::Key_Plus || key == Qt::Key_Right || key == Qt::Key_Minus ||
            key == Qt::Key_Left) {
            GridModel()->setGroupExpanded(current.row(),
                                          key == Qt::Key_Plus || key == Qt::Key_Right);
            return;
        }
    }
    TGridBase::keyPressEvent(event);
}

QModelIndex TxGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // The base grid picks the target first; the rest only corrects a target in a column that does
    // not take the focus.
    const QModelIndex next = TGridBase::moveCursor(action, modifiers);
    if (m_noFocusFields.isEmpty() || !next.isValid() || focusableColumn(next.column()))
        return next;
    // Decides in which direction to look on. Up counts as backwards, so it tries the columns to
    // the left first and Down those to the right.
    const bool backwards =
        action == MoveLeft || action == MovePrevious || action == MoveHome || action == MoveUp;
    const int step = backwards ? -1 : 1;
    int column = focusableFrom(next.column(), step);
    if (column >= 0)
        return GridModel()->index(next.row(), column);
    if (action == MoveNext || action == MovePrevious) {
        // Tab past the last column that takes the focus goes on to the next row's first
        // (Shift+Tab to the previous row's last).
        const int row = next.row() + (next.row() == currentIndex().row() ? step : 0);
        // The base move may already have changed the row, and then no further step is added. With
        // the last column barred, Tab from the last allowed cell of row 4 finds nothing to the
        // right and goes to the first allowed cell of row 5.
        const int from = LogicalColumn(backwards ? ColumnCount() - 1 : 0);
        column = focusableFrom(from, step);
        // Before the first row and after the last one the cursor stays where it is.
        if (row >= 0 && row < GridModel()->rowCount() && column >= 0)
            return GridModel()->index(row, column);
        return currentIndex();
    }
    // Left and Right stay in their row, so with no allowed column ahead the cursor does not move.
    if (action == MoveLeft || action == MoveRight)
        return currentIndex();
    // Up, down, page or end moves out of a column without the focus: the nearest one.
    column = focusableFrom(next.column(), -step);
    return column >= 0 ? GridModel()->index(next.row(), column) : next;
}

// Stops editing however it was started, by key, by click or by the double click handler above.
bool TxGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (index.isValid() && !m_noFocusFields.isEmpty() && !focusableColumn(index.column()))
        return false;
    return TGridBase::edit(index, trigger, event);
}

// Follows a drag in three steps: the press notes the title, moves test whether the mouse is over
// the box, and the release groups. Without a visible box there is no target, and the header
// handles its events alone.
bool TxGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Header()->viewport() && m_groupByBoxVisible) {
        // A title dragged onto the group-by box groups by its column.
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* e = static_cast<QMouseEvent*>(event);
                m_pressPos = e->position().toPoint();
                // A press with another button, or outside the titles, leaves -1, which keeps the
                // later steps from starting.
                m_pressedSection =
                    e->button() == Qt::LeftButton ? Header()->logicalIndexAt(m_pressPos) : -1;
                m_overGroupBox = false;
                break;
            }
            case QEvent::MouseMove: {
                auto* e = static_cast<QMouseEvent*>(event);
                if (m_pressedSection < 0 || !(e->buttons() & Qt::LeftButton))
                    break;
                // The event comes from the header, so the position has to go through global
                // coordinates to be compared with the box.
                const QPoint inBox = m_groupByBox->mapFromGlobal(e->globalPosition().toPoint());
                m_overGroupBox = m_groupByBox->rect().contains(inBox);
                m_groupByBox->setDropHighlight(m_overGroupBox);
                if (m_overGroupBox)
                    return true;  // the column stays where it was while over the box
                break;
            }
            case QEvent::MouseButtonRelease: {
                if (!m_overGroupBox || m_pressedSection < 0)
                    break;
                // Put the header's drag back on its own title before it ends, so the
                // release moves nothing.
                QMouseEvent back(QEvent::MouseMove, QPointF(m_pressPos),
                                 Header()->viewport()->mapToGlobal(QPointF(m_pressPos)),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                m_overGroupBox = false;
                // This move passes through the filter too. Its position is on the title and not
                // over the box, so it is let through and reaches the header.
                QApplication::sendEvent(Header()->viewport(), &back);
                const QString field = GridModel()->columnFieldName(m_pressedSection);
                m_pressedSection = -1;
                m_groupByBox->setDropHighlight(false);
                // Grouping rebuilds the rows, so it waits until the header has dealt with the
                // release that follows this code.
                QMetaObject::invokeMethod(
                    this, [this, field] { GroupBy(field); }, Qt::QueuedConnection);
                break;
            }
            default:
                break;
        }
    }
    return TGridBase::eventFilter(watched, event);
}

// To the right of the last title the column number is -1. The entries that need a column are then
// left out, and those for the whole grid remain.
void TxGridView::headerMenu(const QPoint& pos) {
    const int logical = Header()->logicalIndexAt(pos);
    const int place = ColumnPlace(logical);
    const QString field = GridModel()->columnFieldName(logical);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("HeaderMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (logical >= 0) {
        // Replaces the whole sort order, unlike a Shift click, which adds to it.
        menu->addAction(texts::SortAscending, this, [this, field] {
            SetSortKeys({TGridSortKey{field, true}});
        });
        menu->addAction(texts::SortDescending, this, [this, field] {
            SetSortKeys({TGridSortKey{field, false}});
        });
        menu->addAction(texts::ClearSorting, this, [this] { SetSortKeys({}); });
        menu->addSeparator();
        if (GroupFields().contains(field, Qt::CaseInsensitive))
            menu->addAction(texts::Ungroup, this, [this, field] { Ungroup(field); });
        else
            menu->addAction(texts::GroupByThisColumn, this, [this, field] { GroupBy(field); });
        menu->addAction(GridText("cxSFilterBoxCustomCaption"), this,
                        [this, field] { ShowFilterDialog(field); });
    }
    // The setter sends no signal of its own. OptionsChanged is sent from the menu, so it reports a
    // choice of the user and not a call by the program.
    QAction* box = menu->addAction(texts::GroupByBox, this, [this] {
        SetGroupByBoxVisible(!m_groupByBoxVisible);
        emit OptionsChanged();
    });
    box->setCheckable(true);
    box->setChecked(m_groupByBoxVisible);
    QAction* footer = menu->addAction(texts::Footer, this, [this] {
        SetFooterVisible(!m_footerVisible);
        emit OptionsChanged();
    });
    footer->setCheckable(true);
    footer->setChecked(m_footerVisible);
    menu->addSeparator();
    // Hiding is offered only together with the column chooser, which is where the user gets the
    // column back.
    if (logical >= 0 && m_quickCustomization && GridModel()->columnCustomizable(logical))
        menu->addAction(texts::HideColumn, this, [this, place] { SetColumnVisible(place, false); });
    if (m_quickCustomization)
        menu->addAction(GridText("scxGridColumnsQuickCustomizationHint"), this,
                        [this, pos] { showColumnChooser(Header()->mapToGlobal(pos)); });
    menu->addSeparator();
    if (logical >= 0)
        menu->addAction(texts::BestFit, this, [this, place] { BestFit(place); });
    menu->addAction(texts::BestFitAll, this, &TxGridView::BestFitAll);
    if (!GroupFields().isEmpty()) {
        menu->addSeparator();
        menu->addAction(texts::ExpandAll, this, &TxGridView::FullExpand);
        menu->addAction(texts::CollapseAll, this, &TxGridView::FullCollapse);
    }
    menu->popup(Header()->mapToGlobal(pos));
}

void TxGridView::footerMenu(int logical, const QPoint& globalPos) {
    const QString field = GridModel()->columnFieldName(logical);
    const int fieldIndex = GridModel()->fieldIndex(field);
    const db::ColumnKind kind = GridModel()->fieldKind(fieldIndex);
    // A field of unknown kind is treated as a number, so Sum and Average stay available for it.
    const bool numeric = kind == db::ColumnKind::Number || kind == db::ColumnKind::Unknown;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("FooterMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const SummaryKind current = FooterSummary(field);
    const std::pair<QString, SummaryKind> items[] = {
        {texts::SummarySum, SummaryKind::Sum},         {texts::SummaryMin, SummaryKind::Min},
        {texts::SummaryMax, SummaryKind::Max},         {texts::SummaryCount, SummaryKind::Count},
        {texts::SummaryAverage, SummaryKind::Average}, {texts::SummaryNone, SummaryKind::None}};
    for (const auto& [text, summary] : items) {
        // The summary is copied into the lambda under its own name because a structured binding
        // could not be captured directly before C++20.
        QAction* action = menu->addAction(
            text, this, [this, field, summary = summary] { SetFooterSummary(field, summary); });
        action->setCheckable(true);
        action->setChecked(current == summary);
        // These entries are greyed and not left out, so the menu keeps the same shape for every
        // column.
        if (!numeric && (summary == SummaryKind::Sum || summary == SummaryKind::Average))
            action->setEnabled(false);
    }
    menu->popup(globalPos);
}

void TxGridView::showColumnChooser(const QPoint& globalPos) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ColumnChooser"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Built as a child of the menu, so the panel and its list go when the closed menu deletes
    // itself.
    auto* panel = new QWidget(menu);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* caption = new QLabel(GridText("scxGridCustomizationFormCaption"), panel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    auto* list = new QListWidget(panel);
    list->setObjectName(QStringLiteral("ColumnList"));
    int offered = 0;
    for (int place = 0; place < ColumnCount(); ++place) {
        if (!ColumnCustomizable(place))
            continue;
        ++offered;
        auto* item = new QListWidgetItem(titleWithoutMark(ColumnTitle(place)), list);
        // Leaving out the selectable flag means a row reacts through its check box only and is not
        // highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(ColumnVisible(place) ? Qt::Checked : Qt::Unchecked);
        // The model column is stored because places can shift while the list is open; the handler
        // below looks the place up when a box is clicked.
        item->setData(Qt::UserRole, LogicalColumn(place));
    }
    // Tall enough for the offered columns but for no more than 16 of them. Five columns at a row
    // height of 20 ask for 106 pixels.
    list->setMinimumHeight(std::min(offered, 16) * rowHeightHint() + 6);
    // Connected after the list is filled. Earlier, setting the first check states would already
    // have called SetColumnVisible.
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        SetColumnVisible(ColumnPlace(item->data(Qt::UserRole).toInt()),
                         item->checkState() == Qt::Checked);
    });
    layout->addWidget(list);
    // A widget inside a menu takes its own clicks, so the menu stays open and several columns can
    // be switched in one go.
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(panel);
    menu->addAction(action);
    menu->popup(globalPos);
}

// Sets the editor on each column that shows the field; a field without a column changes nothing.
void TxGridView::SetColumnEditor(const QString& fieldName, const TColumnEditor& editor) {
    for (int logical = 0; logical < GridModel()->columnCount(); ++logical) {
        if (GridModel()->columnFieldName(logical).compare(fieldName, Qt::CaseInsensitive) == 0)
            GridModel()->setColumnEditor(logical, editor);
    }
}

void TxGridView::SetValueWriter(TGridModel::ValueWriter writer) {
    GridModel()->setValueWriter(std::move(writer));
    // Asks the model, since the writer has been moved away by now. Passing an empty writer makes
    // the grid read-only again.
    setEditTriggers(GridModel()->hasValueWriter()
                        ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
}

// Saves a cell still being typed in, for callers that need the value now. Without an open editor
// it does nothing.
void TxGridView::PostEdit() {
    if (state() != EditingState)
        return;
    // The cell editors are the viewport's own children.
    const auto editors = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* editor : editors) {
        if (!editor->isVisible())
            continue;
        // The value must be committed before the editor is closed, because closing alone throws
        // the typed text away.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Cuts a cell into equal parts, one for each caption. A cell 100 wide with three items gives parts
// of 33 at 0, 33 and 66, and the last pixel belongs to none. Painting and clicking both rely on
// it.
QVector<QRect> TxGridView::RadioRects(const QRect& cell, int itemCount) const {
    QVector<QRect> rects;
    if (itemCount <= 0)
        return rects;
    const int width = cell.width() / itemCount;
    for (int i = 0; i < itemCount; ++i)
        rects << QRect(cell.left() + i * width, cell.top(), width, cell.height());
    return rects;
}

void TxGridView::paintRadioCell(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index, const TColumnEditor& editor) const {
    // The background and selection as any cell, then one button per caption.
    QStyleOptionViewItem empty = option;
    TGridBase::paintCell(painter, empty, GridModel()->index(index.row(), index.column()));
    const int source = GridModel()->sourceRow(index.row());
    // The chosen item is found by comparing texts, so the value of an item must read exactly as
    // the field's text does.
    const QString value = GridModel()->sourceText(source, GridModel()->columnField(index.column()));
    const QVector<QRect> rects = RadioRects(option.rect, editor.items.size());
    // The painter is shared with the cells that follow, so font and pen are put back at the end.
    painter->save();
    painter->setFont(option.font);
    for (int i = 0; i < editor.items.size(); ++i) {
        const QRect r = rects[i];
        QStyleOptionButton radio;
        const bool on = editor.items[i].value.toString() == value;
        radio.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        // The button is at most 13 pixels and keeps two pixels free in a low row: 13 in a row of
        // 20, 10 in a row of 12.
        const int side = std::min(r.height() - 2, 13);
        radio.rect = QRect(r.left() + 3, r.center().y() - side / 2, side, side);
        style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, painter, this);
        painter->setPen(palette().color(QPalette::Text));
        const QRect text = r.adjusted(side + 6, 0, 0, 0);
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(editor.items[i].caption, Qt::ElideRight, text.width()));
    }
    painter->restore();
}

// Handles a click that changes a value without opening an editor. The result is true when the
// click hit a check box cell or a radio item, even if nothing had to be written.
bool TxGridView::editClick(const QModelIndex& index, const QPoint& pos) {
    if (!GridModel()->hasValueWriter() || GridModel()->rowKind(index.row()) != RowKind::Data)
        return false;
    const TColumnEditor editor = GridModel()->columnEditor(index.column());
    const int source = GridModel()->sourceRow(index.row());
    const int field = GridModel()->columnField(index.column());
    if (editor.kind == ColumnEditorKind::Check) {
        const bool on = db::jetTruth(GridModel()->sourceValue(source, field));
        // Turns the value round: a set cell becomes 0 and a cleared one -1, the way Jet databases
        // store yes and no.
        GridModel()->writeValue(index.row(), index.column(), on ? 0 : -1);
        return true;
    }
    if (editor.kind != ColumnEditorKind::RadioGroup)
        return false;
    // visualRect is the area the cell was painted in, so the parts tested here match the buttons
    // on screen.
    const QVector<QRect> rects = RadioRects(visualRect(index), editor.items.size());
    for (int i = 0; i < rects.size(); ++i) {
        if (!rects[i].contains(pos))
            continue;
        // A click on the chosen caption writes nothing.
        if (editor.items[i].value.toString() != GridModel()->sourceText(source, field))
            GridModel()->writeValue(index.row(), index.column(), editor.items[i].value);
        return true;
    }
    return false;
}

// Lets a program choose a radio item by record number, field and item number. It ends in
// editClick, so the same checks and the same writing apply as for a real click. False means that
// record, column or item was not found, or that the grid has no writer.
bool TxGridView::ClickRadio(int recNo, const QString& fieldName, int item) {
    const int row = RowOfRecNo(recNo);
    const int place = ColumnIndex(fieldName);
    if (row < 0 || place < 0)
        return false;
    const QModelIndex index = GridModel()->index(row, LogicalColumn(place));
    // The row has to be scrolled into view first, because the click point is worked out from the
    // cell's place on screen.
    scrollTo(index);
    const QVector<QRect> rects =
        RadioRects(visualRect(index), GridModel()->columnEditor(index.column()).items.size());
    // A column without items gives no rectangles, so any item number is refused here.
    if (item < 0 || item >= rects.size())
        return false;
    return editClick(index, rects[item].center());
}

}  // namespace platform::grid
