/*
 * Draws the about box's pictures in code and builds the dialog around them. The constructor stacks
 * the product picture, the version line, a grid with a publisher and a maker half, and a button
 * bar. The web and mail links are ordinary labels that cannot be clicked by themselves: the dialog
 * installs itself as their event filter, and eventFilter turns a left button release into the
 * label's click method, which hands an address to ShellOpen. The button closes the dialog through
 * accept.
 */
#include "core/OProgramieFormUnit.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/uConst.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace core {

namespace {

using platform::ui::winColor;

const QString kPublisherName = QStringLiteral("Wydawnictwo Pellam Sp. z o.o.");
const QString kPublisherStreet = QStringLiteral("ul. Techniczna 12");
const QString kPublisherTown = QStringLiteral("61-001 Poznań");
const QString kMakerName = QStringLiteral("Quorv Software");

// A round logo with the initial of a firm.
QPixmap logo(const QString& initial, const QColor& color) {
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before anything is
    // drawn. The circle is 36 pixels wide in a 40 pixel square, which leaves 2 pixels on each side
    // so that its smoothed edge is not cut off.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 36, 36);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    // drawText paints with the pen, which was switched off for the circle, so it has to be set
    // again here.
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, initial);
    return pixmap;
}

// Makes a label that only looks like a link: hand cursor, blue, underlined. It carries no address
// and no handler; a new one works only once the constructor installs the event filter on it and
// eventFilter knows it.
QLabel* linkLabel(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    platform::ui::setTextColor(label, QColor(0, 0, 160));
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

// Every measure except the room for the text comes from the height, so the picture keeps its
// proportions at other sizes. For 480 x 120 the wheel's radius is 43.2, its centre lies at (72,
// 60) and the text starts at 72 + 43.2 * 1.6 = 141. The gradient covers the whole pixmap, so no
// separate clearing is needed.
QPixmap ProductPicture(const QSize& size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, winColor(12093025));
    fill.setColorAt(1, winColor(14005919));
    painter.fillRect(pixmap.rect(), fill);
    // A cog wheel, the program's sign.
    const QPointF centre(size.height() * 0.6, size.height() / 2.0);
    const double outer = size.height() * 0.36;
    QPainterPath cog;
    // Ten teeth at 36 degrees make the full turn. Each is a rectangle standing on the wheel's top,
    // from 0.75 to 1.15 of the radius, so its foot lies inside the disc added below and no gap
    // shows between them.
    for (int tooth = 0; tooth < 10; ++tooth) {
        QTransform turn;
        // The transform applies to a point in reverse order of these calls: the tooth is first
        // turned around the origin, then moved to the wheel's centre. Swapped, the teeth would
        // circle the pixmap's corner.
        turn.translate(centre.x(), centre.y());
        turn.rotate(tooth * 36.0);
        cog.addPolygon(
            turn.map(QPolygonF(QRectF(-outer * 0.16, -outer * 1.15, outer * 0.32, outer * 0.4))));
    }
    cog.addEllipse(centre, outer, outer);
    QPainterPath hole;
    hole.addEllipse(centre, outer * 0.38, outer * 0.38);
    // The hub is cut out of the path rather than painted over, so the gradient shows through it.
    // The white is partly transparent as well and takes on some of the background.
    painter.fillPath(cog.simplified().subtracted(hole), QColor(255, 255, 255, 200));
    QFont font(QStringLiteral("Tahoma"));
    // The lower bounds here and for the subtitle keep the text legible in a small picture. At a
    // height of 120 the name gets 40 pixels and the subtitle 13.
    font.setPixelSize(qMax(12, size.height() / 3));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int textLeft = static_cast<int>(centre.x() + outer * 1.6);
    // The name sits at the bottom of the upper two thirds and the subtitle at the top of the lower
    // third, so the two lines stay together whatever the height.
    painter.drawText(QRect(textLeft, 0, size.width() - textLeft, size.height() * 2 / 3),
                     Qt::AlignLeft | Qt::AlignBottom, ProductName);
    font.setPixelSize(qMax(9, size.height() / 9));
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(
        QRect(textLeft, size.height() * 2 / 3, size.width() - textLeft, size.height() / 3),
        Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Ewidencja maszyn i urządzeń"));
    return pixmap;
}

TOProgramieForm::TOProgramieForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OProgramieForm"));
    setWindowTitle(QStringLiteral("O programie"));
    // CustomizeWindowHint turns the default title bar buttons off and only the title is asked for
    // again, so the box is closed with its own button rather than from the title bar.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The dialog keeps exactly the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ProductPicture(QSize(480, 120)));
    Image1->setFixedHeight(120);
    Image1->setMinimumWidth(480);
    // The picture is drawn 480 pixels wide, but the columns below may need a wider window; scaling
    // then stretches it over the full width instead of leaving a bare strip.
    Image1->setScaledContents(true);
    layout->addWidget(Image1);

    laWersja = new QLabel(this);
    laWersja->setObjectName(QStringLiteral("laWersja"));
    laWersja->setAlignment(Qt::AlignCenter);
    laWersja->setFont(QFont(QStringLiteral("Tahoma"), 16, QFont::Bold));
    platform::ui::setTextColor(laWersja, QColor(0, 0, 128));
    // With no blur and an offset of one pixel the shadow is a sharp grey copy of the text, which
    // makes the letters look raised. The effect belongs to the label and is deleted with it.
    auto* raised = new QGraphicsDropShadowEffect(laWersja);
    raised->setBlurRadius(0);
    raised->setOffset(1, 1);
    raised->setColor(QColor(128, 128, 128));
    laWersja->setGraphicsEffect(raised);
    laWersja->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(laWersja);

    auto* columns = new QWidget(this);
    auto* grid = new QGridLayout(columns);
    grid->setContentsMargins(16, 4, 16, 12);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(2);

    // Publisher: logo, name, address, web address, support address.
    grid->addWidget(heading(QStringLiteral("Wydawca:"), columns), 0, 0, 1, 2);
    auto* publisherLogo = new QLabel(columns);
    publisherLogo->setPixmap(logo(QStringLiteral("P"), winColor(12093025)));
    // The logo spans the five text rows beside it. In one row only, its 40 pixels would push the
    // first two lines of text apart.
    grid->addWidget(publisherLogo, 1, 0, 5, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(kPublisherName, columns), 1, 1);
    grid->addWidget(new QLabel(kPublisherStreet, columns), 2, 1);
    grid->addWidget(new QLabel(kPublisherTown, columns), 3, 1);
    // Without a main form the link stays empty instead of dereferencing a null pointer.
    // Label6Click opens whatever text the label shows, so this text is also the address.
    Label6 = linkLabel(MainForm != nullptr ? MainForm->GetPublisherSite() : QString(), columns,
                       QStringLiteral("Label6"));
    grid->addWidget(Label6, 4, 1);
    Label7 = linkLabel(SupportMailAddress, columns, QStringLiteral("Label7"));
    grid->addWidget(Label7, 5, 1);

    // Maker: logo, name, web address.
    grid->addWidget(heading(QStringLiteral("Producent:"), columns), 0, 2, 1, 2);
    auto* makerLogo = new QLabel(columns);
    makerLogo->setPixmap(logo(QStringLiteral("Q"), QColor(0, 0, 128)));
    grid->addWidget(makerLogo, 1, 2, 5, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(kMakerName, columns), 1, 3);
    Label11 = linkLabel(MakerSite, columns, QStringLiteral("Label11"));
    grid->addWidget(Label11, 2, 3);
    // Row 6 holds nothing; it takes up any spare height, so the text rows stay close together at
    // the top.
    grid->setRowStretch(6, 1);
    layout->addWidget(columns);

    auto* buttons = new platform::ui::TButtonBar(winColor(9988927), 36, this);
    sbOK = buttons->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zamknij"),
                              platform::ui::Icon(QStringLiteral("window-close")));
    layout->addWidget(buttons);

    laWersja->setText(ProgramVersion);
    // All three labels must exist by now, since the loop uses the pointers at once.
    for (QLabel* link : {Label6, Label7, Label11})
        link->installEventFilter(this);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TOProgramieForm::sbOKClick);
    // The size is settled only after the version text is set, and the centring comes after that,
    // so that it works with the final size.
    adjustSize();
    platform::ui::centerWindow(this, parent);
}

// Checks the event's type before the cast, because only a mouse event may be read as QMouseEvent.
// The event is passed on in every case, so the labels still get their normal handling.
bool TOProgramieForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label6)
            Label6Click();
        else if (watched == Label7)
            Label7Click();
        else if (watched == Label11)
            Label11Click();
    }
    return QDialog::eventFilter(watched, event);
}

void TOProgramieForm::Label6Click() {
    ShellOpen(Label6->text());
}

// The label shows the bare address; the "mailto:" scheme is added here so that the shell takes it
// for mail and not for a file or a web page.
void TOProgramieForm::Label7Click() {
    ShellOpen(QStringLiteral("mailto:") + SupportMailAddress);
}

void TOProgramieForm::Label11Click() {
    ShellOpen(MakerSite);
}

void TOProgramieForm::sbOKClick() {
    accept();
}

}  // namespace core
