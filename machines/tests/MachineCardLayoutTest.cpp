// The machine card on the smallest screen the program supports: it opens within 1366×768
// less a task bar and the window's frame, its buttons on the screen, and none of its own
// captions, values and boxes lies over another, at the size it opens at and at the least
// the clerk can make it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "machines/PokazMaszynyFormUnit.h"
#include "machines/tests/MachinesGuiFixture.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/DialogFit.h"

namespace {

// 1366×768 less a task bar of 40 pixels and the title bar and frame of a window.
const QSize kRoom(1366 - 16, 768 - 40 - 40);

std::string described(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()),
             label ? label->text() : widget->objectName())
        .toStdString();
}

// Every visible widget laid out on the card itself (the pages' own are laid out and scroll
// within them): none covers another, and no caption is narrower than its text.
void expectNothingCovered(const TPokazMaszyneForm* card) {
    QList<const QWidget*> shown;
    for (const QWidget* widget : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->isVisible() && !widget->isWindow())
            shown << widget;
    }
    ASSERT_GE(shown.size(), 30);
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget* one = shown[i];
        EXPECT_TRUE(card->rect().contains(one->geometry())) << described(one);
        if (const auto* label = qobject_cast<const QLabel*>(one)) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << described(label) << " is cut";
        }
        for (int j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(one->geometry().intersects(shown[j]->geometry()))
                << described(one) << " and " << described(shown[j]);
        }
    }
}

const QLabel* label(const QWidget* card, const QString& text) {
    for (const QLabel* one : card->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (one->text() == text)
            return one;
    }
    return nullptr;
}

class MachineCardLayoutTest : public machinestest::GuiTest {};

TEST_F(MachineCardLayoutTest, FitsTheSmallestScreenWithNothingCovered) {
    const QString id =
        machine(QStringLiteral("M-1"), 0,
                QStringLiteral("nazwisko_zmiany_mas, data_zmiany_mas, cena_wyp_mas"),
                QStringLiteral("'ADMINISTRATOR', '2025-03-04 08:30:09', 123456789.5"));
    bool checked = false;
    dialogs.next([&checked](QDialog* dialog) {
        auto* card = qobject_cast<TPokazMaszyneForm*>(dialog);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->lblNazwiskoZmian->text(), QStringLiteral("ADMINISTRATOR"));
        ASSERT_EQ(card->edCenaWyp->text(), QStringLiteral("123456789,50"));
        // As it opens on 1366×768, and then as narrow and low as it can be made.
        platform::ui::FitDialog(card, kRoom);
        QApplication::processEvents();
        for (const QSize& size : {card->size(), card->minimumSize()}) {
            SCOPED_TRACE(
                QStringLiteral("%1×%2").arg(size.width()).arg(size.height()).toStdString());
            card->resize(size);
            QApplication::processEvents();
            EXPECT_LE(card->width(), kRoom.width());
            EXPECT_LE(card->height(), kRoom.height());
            for (const QPushButton* button : {card->sbOK, card->sbAnuluj}) {
                EXPECT_TRUE(button->isVisible());
                EXPECT_TRUE(card->rect().contains(
                    QRect(button->mapTo(card, QPoint(0, 0)), button->size())));
            }
            expectNothingCovered(card);
            // The price shows whole, within its frame and margins.
            const TXEdit* price = card->edCenaWyp;
            EXPECT_GE(price->width(), price->fontMetrics().horizontalAdvance(price->text()) + 8);
            // The price's unit and the caption after it read as two, with room between them.
            const QLabel* unit = label(card, QStringLiteral(" PLN/dobę"));
            const QLabel* withdrawal = label(card, QStringLiteral("Data Wycofania:"));
            ASSERT_TRUE(unit && withdrawal);
            EXPECT_FALSE(unit->geometry().intersects(withdrawal->geometry()));
            EXPECT_GE(withdrawal->x() - (unit->x() + unit->width()), 12)
                << "the unit ends at " << unit->x() + unit->width() << ", the caption begins at "
                << withdrawal->x();
        }
        checked = true;
        card->reject();
    });
    TPokazMaszyneForm card;
    card.Execute(id, 400);
    EXPECT_TRUE(checked);
}

}  // namespace
