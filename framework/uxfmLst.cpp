/*
 * Gives a list frame its detail area: tabs in a panel below the grid, with a draggable divider
 * above them. The constructor builds the area hidden, and adding a page reveals it. A tab change
 * runs through the currentChanged handler, which first lets the old tab close its query and then
 * lets the new one open its list. m_currentTab remembers the tab to be left, and m_addingPage
 * keeps that handler quiet while a page is being added. The area's height is set again from the
 * frame's height on each resize and showing.
 */
#include "framework/uxfmLst.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/DrawnTabs.h"
#include "platform/db/DbError.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace {

// Tabs drawn by the list: the current one light blue with white text, the others pale.
class DetailTabBar : public QTabBar {
public:
    DetailTabBar(TxfmLst* frame, QWidget* parent) : QTabBar(parent), m_frame(frame) {}

protected:
    void paintEvent(QPaintEvent*) override {
        PaintDrawnTabs(this, [this](QPainter& painter, int index, const QRect& rect, bool active) {
            m_frame->pcDetailsDrawTab(painter, index, rect, active);
        });
    }
    QSize tabSizeHint(int index) const override {
        const QSize size = QTabBar::tabSizeHint(index);
        return QSize(fontMetrics().horizontalAdvance(tabText(index)) + 16,
                     std::max(size.height(), fontMetrics().height() + 8));
    }

private:
    TxfmLst* m_frame;
};

class DetailTabs : public QTabWidget {
public:
    DetailTabs(TxfmLst* frame, QWidget* parent) : QTabWidget(parent) {
        // Qt wants the tab bar replaced before the first page is added, so this stands in the
        // constructor.
        setTabBar(new DetailTabBar(frame, this));
        setDocumentMode(true);
    }
};

bool isPositiveWholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok && value > 0;
}

}  // namespace

TDetailSplitter::TDetailSplitter(QWidget* area, QWidget* parent) : QFrame(parent), m_area(area) {
    setFixedHeight(3);
    setCursor(Qt::SplitVCursor);
}

void TDetailSplitter::mousePressEvent(QMouseEvent* event) {
    m_pressY = event->globalPosition().toPoint().y();
    m_pressHeight = m_area->height();
}

// Positions are global because the divider itself moves as the area grows. The new height is the
// height at the press less the distance moved down: pressed at 200 and dragged up 50, the area
// becomes 250. With a parent 500 high it stays within 0 to 440, and the inner max keeps the upper
// bound from falling below the lower one.
void TDetailSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int limit = parentWidget() ? parentWidget()->height() - 60 : m_pressHeight;
    const int height = std::clamp(
        m_pressHeight - (event->globalPosition().toPoint().y() - m_pressY), 0, std::max(limit, 0));
    m_area->setFixedHeight(height);
}

TxfmLst::TxfmLst(core::TStringMap* params, QWidget* owner) : TxfmLstBaz(params, owner) {
    setObjectName(QStringLiteral("TXFMLST"));
    dbMain->setShowGrid(true);
    dbMain->SetFieldName(QStringLiteral("numer"));
    // The column choice is bound again by the lists that show it (ShowColumnChoice).
    disconnect(sbKolumny, &QAbstractButton::clicked, this, nullptr);
    sbKolumny->hide();

    paDetIn = new QFrame(this);
    paDetIn->setObjectName(QStringLiteral("paDetIn"));
    platform::ui::setBackground(paDetIn, platform::ui::winColor(14005919));
    auto* detailLayout = new QVBoxLayout(paDetIn);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    pcDetails = new DetailTabs(this, paDetIn);
    pcDetails->setObjectName(QStringLiteral("pcDetails"));
    pcDetails->hide();
    detailLayout->addWidget(pcDetails);
    spDetail = new TDetailSplitter(paDetIn, this);
    spDetail->setObjectName(QStringLiteral("spDetail"));
    platform::ui::setBackground(spDetail, platform::ui::winColor(14005919));
    spDetail->hide();
    paDetIn->hide();
    FrameLayout()->addWidget(spDetail);
    FrameLayout()->addWidget(paDetIn);
    paDetIn->setFixedHeight(height() / DetailDivisor);

    // Read once here; ShowDetails tests it later, so pages can be added while the area stays
    // hidden.
    m_hideDetails =
        core::PeekMapValue(params, QStringLiteral("_@HIDE_DETAILS")) == QLatin1String("1");

    core::Connect(pcDetails, &QTabWidget::currentChanged, this, [this](int index) {
        // The first page added becomes current by itself; the list opens its detail
        // from CreateDetails, once it is initialised.
        if (m_addingPage) {
            m_currentTab = index;
            return;
        }
        try {
            // The upper bound skips an index whose page is gone. If closing the old tab throws,
            // m_currentTab still names that tab and the new one is not opened.
            if (m_currentTab >= 0 && m_currentTab != index && m_currentTab < pcDetails->count())
                pcDetailsChanging(m_currentTab);
            m_currentTab = index;
            if (index >= 0)
                pcDetailsChange(index);
        } catch (const std::exception& e) {
            core::ShowFailure(e);
        }
    });
}

TxfmLst::~TxfmLst() = default;

QWidget* TxfmLst::AddDetailPage(const QString& caption) {
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("tsDetail%1").arg(pcDetails->count()));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_addingPage = true;
    pcDetails->addTab(page, caption);
    m_addingPage = false;
    ShowDetails(true);
    return page;
}

QWidget* TxfmLst::DetailPage(int index) const {
    return pcDetails->widget(index);
}

void TxfmLst::ShowDetails(bool on) {
    const bool shown = on && !m_hideDetails;
    pcDetails->setVisible(shown);
    spDetail->setVisible(shown);
    paDetIn->setVisible(shown);
}

void TxfmLst::ShowColumnChoice() {
    sbKolumny->show();
    // A second connection would open the column choice twice for one click, so the first is kept.
    if (m_columnChoice)
        return;
    m_columnChoice =
        core::Connect(sbKolumny, &QAbstractButton::clicked, this, [this] { sbWidokClick(); });
}

void TxfmLst::TabChanging(int) {}

void TxfmLst::TabChanged(int) {}

// Two forms of LinkValue are told apart: "42" is the id itself, while "id_mas" names a field read
// from the master's current row. No link field, no master or an empty master gives 0.
int TxfmLst::MasterId() {
    if (LinkField.isEmpty())
        return 0;
    if (isPositiveWholeNumber(LinkValue))
        return LinkValue.toInt();
    TxDataSet* master = MasterFrame ? MasterFrame->qMain : qMain->MasterSource();
    if (!master || master->IsEmpty())
        return 0;
    return master->FieldAsInteger(LinkValue);
}

int TxfmLst::AfterInit() {
    return 1;
}

void TxfmLst::CreateDetails() {}

void TxfmLst::CloseDetailQuery(int index) {
    if (index < 0 || index >= DetailCount || !Details[static_cast<size_t>(index)])
        return;
    Details[static_cast<size_t>(index)]->qMain->Close();
}

// A hidden frame is passed over, and showEvent sets the height later. A height the user dragged
// lasts until the next resize or showing, when half the frame's height replaces it.
void TxfmLst::FrameResize() {
    if (isVisible())
        paDetIn->setFixedHeight(height() / DetailDivisor);
}

void TxfmLst::pcDetailsChanging(int tabIndex) {
    TabChanging(tabIndex);
}

void TxfmLst::pcDetailsChange(int tabIndex) {
    TabChanged(tabIndex);
}

void TxfmLst::pcDetailsDrawTab(QPainter& painter, int tabIndex, const QRect& rect, bool active) {
    core::DrawPageTab(painter, rect, pcDetails->tabText(tabIndex), active);
}

void TxfmLst::resizeEvent(QResizeEvent* event) {
    TxfmLstBaz::resizeEvent(event);
    FrameResize();
}

void TxfmLst::showEvent(QShowEvent* event) {
    TxfmLstBaz::showEvent(event);
    FrameResize();
}
