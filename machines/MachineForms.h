#pragma once

#include <QObject>
#include <QString>
#include <QStyle>
#include <QTabWidget>

class QFrame;
class QLabel;
class QPainter;
class QPushButton;
class QTabBar;
class QTabWidget;
class QWidget;

namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

// The look shared by the machine register's hand-made dialogs and frames: the header band,
// the bottom bar with its two buttons, the tool buttons, the key filter of the edit boxes
// and the owner-drawn tabs.
namespace machines {

// Background colour of the program's panels (a colour value as the forms give it).
void paintPanel(QWidget* widget, quint32 colour);
// The header band across the top of a dialog, named "lblHeader" unless told.
QLabel* headerLabel(const QString& text, QWidget* parent,
                    const QString& name = QStringLiteral("lblHeader"));
// The bottom bar with the accept and cancel buttons (named "sbOK" and "sbAnuluj").
QFrame* okCancelBar(QWidget* parent, QPushButton*& ok, QPushButton*& cancel,
                    const QString& okText = QStringLiteral("&Zatwierdź"));
// The machine register's 28-pixel tool button with an icon and a hint.
platform::ui::TFlatButton* toolButton(QWidget* parent, const QString& name, const QString& hint,
                                      QStyle::StandardPixmap icon);
// Drops the characters # ' * [ ^ typed into the widget (an edit box or a memo).
void installKeyFilter(QWidget* widget);
// A value read as a boolean: "True"/"False" or a number, non-zero being true.
bool readsTrue(const QString& text);
// The old grid's cells painted by the program's painter.
void paintPlainCells(platform::grid::TXDBGrid* grid);

// A page control whose tabs the program draws (core::DrawPageTab) in as many rows as the
// width needs: the active one filled with 14005919 and written in white, the others with
// 15257798 in black, each caption 4 pixels from its tab's corner. A hidden sheet takes no
// place. The pages are a QTabWidget whose own tab bar stays hidden.
class TOwnDrawnTabs : public QWidget {
    Q_OBJECT
public:
    explicit TOwnDrawnTabs(QWidget* parent = nullptr);

    int addTab(QWidget* page, const QString& caption);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* page);
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    int indexOf(const QWidget* page) const;
    QString tabText(int index) const;
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;
    // The tab under a point of the tab rows, -1 for none.
    int tabAt(const QPoint& point) const;
    QWidget* tabRows() const { return m_rows; }

signals:
    void currentChanged(int index);

private:
    QTabWidget* m_pages;
    QWidget* m_rows;
};

}  // namespace machines
