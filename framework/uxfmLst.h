#pragma once

#include <QFrame>
#include <QString>

#include "framework/uxfmLstBaz.h"

class QPainter;
class QTabWidget;

// The divider above a list's detail area: dragging it changes the area's height.
class TDetailSplitter : public QFrame {
    Q_OBJECT
public:
    TDetailSplitter(QWidget* area, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* m_area;
    int m_pressY = 0;
    int m_pressHeight = 0;
};

// The list frame every list derives from: the base list frame with a detail area under
// the grid, a row of tabs each hosting a detail list frame that follows the current row.
// The area stays hidden in lists without details. A list with details adds its pages in
// its constructor (AddDetailPage), opens each detail list from TabChanged with
// Interface::LstDetListSimple, which places it on the page (whose layout is ready for it)
// and keeps it in Details[tab], and shows the first one from CreateDetails:
//
//     void TfmMasLst::CreateDetails() { TabChanged(pcDetails->currentIndex()); }
//     void TfmMasLst::TabChanged(int tab) {
//         core::TStringMap map{{"_@FK_FIELD", "id_mas_nap"}, {"_@FK_VALUE", "id_mas"},
//                              {"ZALEZNA", "1"}};
//         if (tab == 0) Interface::LstDetListSimple<TfmNapLst>(&map, this, tab);
//     }
//     void TfmMasLst::TabChanging(int tab) { CloseDetailQuery(tab); }
//
// A detail list's rows are read with the master's current row as the parameters of its
// statement (":ID_MAS"); its Excel export reads them with the same values. Sorting,
// editing in place, group summaries, custom filters and columns kept from customisation
// work as TxfmLstBaz describes.
class TxfmLst : public TxfmLstBaz {
    Q_OBJECT
public:
    TxfmLst(core::TStringMap* params, QWidget* owner);
    ~TxfmLst() override;

    TDetailSplitter* spDetail = nullptr;  // hidden
    QFrame* paDetIn = nullptr;            // the detail area, hidden
    QTabWidget* pcDetails = nullptr;      // hidden

    // Adds a page with a tab caption (pages 0 to 19 may hold detail frames) and shows the
    // detail area (unless "_@HIDE_DETAILS" hid it). Answers the page.
    QWidget* AddDetailPage(const QString& caption);
    // The page with that index, null when there is none.
    QWidget* DetailPage(int index) const;
    // Shows or hides the detail area with its divider and tabs.
    void ShowDetails(bool on);
    // Shows "Wybierz Kolumny" bound to the column choice (sbWidokClick).
    void ShowColumnChoice();

    // Hooks.
    // While the user leaves tab tabIndex.
    virtual void TabChanging(int tabIndex);
    // When tab tabIndex has become current.
    virtual void TabChanged(int tabIndex);
    // The id of the master record this detail list belongs to (0: none).
    virtual int MasterId();

    int AfterInit() override;
    void CreateDetails() override;

    // Closes the query of the detail frame in slot index (when there is one).
    void CloseDetailQuery(int index);

    // Handlers.
    void FrameResize();
    void pcDetailsChanging(int tabIndex);
    void pcDetailsChange(int tabIndex);
    void pcDetailsDrawTab(QPainter& painter, int tabIndex, const QRect& rect, bool active);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The size a frame gets before it is first shown reaches it without a resize event
    // while visible: the detail area takes its share on showing too.
    void showEvent(QShowEvent* event) override;
    // Detail area height: the frame's height divided by this.
    static constexpr int DetailDivisor = 2;

private:
    int m_currentTab = -1;
    bool m_hideDetails = false;
    bool m_addingPage = false;
    QMetaObject::Connection m_columnChoice;
};
