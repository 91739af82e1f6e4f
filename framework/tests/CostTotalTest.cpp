#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/CostTotal.h"

namespace {

// The total follows the sum of its parts until typed by hand; "Suma" makes it follow again;
// a hidden form (still being filled) keeps its loaded total.
TEST(CostTotal, FollowsThePartsUntilTypedByHand) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* parts = new QLineEdit(QStringLiteral("150"), &form);
    auto* labour = new QLineEdit(QStringLiteral("200"), &form);
    auto* total = new QLineEdit(QStringLiteral("350,50"), &form);
    auto* sum = new QPushButton(QStringLiteral("Suma"), &form);
    for (QWidget* w : {static_cast<QWidget*>(parts), static_cast<QWidget*>(labour),
                       static_cast<QWidget*>(total), static_cast<QWidget*>(sum)})
        layout->addWidget(w);
    const auto sumUp = [&] {
        total->setText(QString::number(parts->text().toInt() + labour->text().toInt()));
    };
    QObject::connect(sum, &QPushButton::clicked, sumUp);
    FollowSum(&form, total, {parts, labour}, sum, sumUp);

    labour->setText(QStringLiteral("210"));  // still loading
    EXPECT_EQ(total->text(), QStringLiteral("350,50"));
    form.show();
    labour->setText(QStringLiteral("340"));  // a performer's labour ticked
    EXPECT_EQ(total->text(), QStringLiteral("490"));

    total->selectAll();
    for (const QChar digit : QStringLiteral("600")) {  // typed by hand
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier,
                      QString(digit));
        QApplication::sendEvent(total, &key);
    }
    ASSERT_EQ(total->text(), QStringLiteral("600"));
    parts->setText(QStringLiteral("170"));
    EXPECT_EQ(total->text(), QStringLiteral("600"));
    sum->click();
    EXPECT_EQ(total->text(), QStringLiteral("510"));
    parts->setText(QStringLiteral("180"));
    EXPECT_EQ(total->text(), QStringLiteral("520"));
}

}  // namespace
