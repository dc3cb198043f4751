/*
 * Paints a scalable start picture: a blue database drum on the left, a green one on the right and
 * a sheet labelled "DBF" between them. Arrows run from the left drum to the sheet and from the
 * sheet to the right drum, with captions under the drums. All sizes derive from one unit, the
 * smaller of width/7 and height/3.6, so the picture keeps its proportions and fits either
 * dimension.
 */
#include "desktop/main/SlikaZacetka.h"

#include <QPainter>
#include <QPainterPath>

namespace zvt::desktop {

namespace {

// A database drum: a cylinder with three bands.
void baza(QPainter &p, const QRectF &r, const QColor &barva)
{
    // h is the height of the drum's end ellipses, 18% of the drum.
    const qreal h = r.height() * 0.18;
    QPainterPath telo;
    telo.moveTo(r.left(), r.top() + h / 2);
    telo.lineTo(r.left(), r.bottom() - h / 2);
    // arcTo takes degrees counter-clockwise from 3 o'clock. Start 180 with sweep 180 traces the
    // lower half of the bottom ellipse, from left to right.
    telo.arcTo(QRectF(r.left(), r.bottom() - h, r.width(), h), 180, 180);
    telo.lineTo(r.right(), r.top() + h / 2);
    // Start 0 with sweep 180 traces the upper half of the top ellipse, from right to left, back
    // towards the start.
    telo.arcTo(QRectF(r.left(), r.top(), r.width(), h), 0, 180);
    p.setPen(QPen(barva.darker(160), 2));
    p.setBrush(barva);
    p.drawPath(telo);
    p.setBrush(barva.lighter(130));
    // The whole lighter top ellipse is drawn over the body, so the drum's top face shows.
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), h));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i) {
        // The bands sit at one and two thirds of the body. drawArc takes sixteenths of a degree,
        // unlike arcTo, hence the factor 16.
        const qreal y = r.top() + (r.height() - h) * i / 3.0;
        p.drawArc(QRectF(r.left(), y, r.width(), h), 180 * 16, 180 * 16);
    }
}

// The transfer file: a sheet with a folded corner and a grid of fields.
void datoteka(QPainter &p, const QRectF &r)
{
    // The folded corner is a quarter of the sheet's width.
    const qreal z = r.width() * 0.25;
    QPainterPath list;
    list.moveTo(r.topLeft());
    list.lineTo(r.right() - z, r.top());
    list.lineTo(r.right(), r.top() + z);
    list.lineTo(r.bottomRight());
    list.lineTo(r.bottomLeft());
    list.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(QColor(250, 250, 240));
    p.drawPath(list);
    p.drawLine(QPointF(r.right() - z, r.top()), QPointF(r.right() - z, r.top() + z));
    p.drawLine(QPointF(r.right() - z, r.top() + z), QPointF(r.right(), r.top() + z));
    p.setPen(QPen(QColor(120, 150, 190), 1.5));
    for (int i = 0; i < 4; ++i) {
        // Four field lines spread between below the fold and the bottom, keeping 8 px clear at
        // each end.
        const qreal y = r.top() + z + 8 + i * (r.height() - z - 16) / 4.0;
        p.drawLine(QPointF(r.left() + 6, y), QPointF(r.right() - 6, y));
    }
    p.drawLine(QPointF(r.left() + r.width() * 0.4, r.top() + z + 4), QPointF(r.left() + r.width() * 0.4, r.bottom() - 6));
    QFont f = p.font();
    f.setBold(true);
    // Never below 6 pt, so small sheets keep a readable label.
    f.setPointSizeF(std::max<qreal>(6, r.width() / 6));
    p.setFont(f);
    p.setPen(QColor(60, 60, 60));
    // The label fits in the strip left of the fold.
    p.drawText(QRectF(r.left(), r.top() + 2, r.width() - z, z), Qt::AlignCenter, QStringLiteral("DBF"));
}

void puscica(QPainter &p, QPointF a, QPointF b, const QColor &barva)
{
    p.setPen(QPen(barva, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    // smer is the unit direction from a to b, and n is perpendicular to it.
    const QPointF smer = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-smer.y(), smer.x());
    QPolygonF konica;
    // The tip reaches 4 px past b. The base is 12 px back from b and spreads 8 px to each side.
    konica << b + smer * 4 << b - smer * 12 + n * 8 << b - smer * 12 - n * 8;
    p.setBrush(barva);
    // The head is filled only, without the 4 px round-cap outline.
    p.setPen(Qt::NoPen);
    p.drawPolygon(konica);
}

}  // namespace

SlikaZacetka::SlikaZacetka(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imZacetek"));
    setMinimumSize(240, 130);
}

void SlikaZacetka::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width(), h = height();
    // For example, 700×360 gives a unit of 100. At the minimum 240×130 it is about 34.3.
    const qreal enota = std::min(w / 7.0, h / 3.6);
    const QPointF sredina(w / 2, h / 2);
    // The two drums mirror each other, spanning -3.2 to -1.8 and 1.8 to 3.2 units from the centre.
    const QRectF leva(sredina.x() - 3.2 * enota, sredina.y() - 1.2 * enota, 1.4 * enota, 1.9 * enota);
    const QRectF desna(sredina.x() + 1.8 * enota, sredina.y() - 1.2 * enota, 1.4 * enota, 1.9 * enota);
    // The sheet is centred horizontally, from -0.5 to 0.5 units.
    const QRectF dat(sredina.x() - 0.5 * enota, sredina.y() - 0.9 * enota, 1.0 * enota, 1.3 * enota);
    baza(p, leva, QColor(70, 130, 180));
    baza(p, desna, QColor(60, 160, 110));
    datoteka(p, dat);
    const QColor barva(200, 120, 40);
    // Both arrows run 0.25 units above the centre and stop short of the shapes by 0.15 to 0.2
    // units.
    puscica(p, QPointF(leva.right() + 0.15 * enota, sredina.y() - 0.25 * enota),
            QPointF(dat.left() - 0.2 * enota, sredina.y() - 0.25 * enota), barva);
    puscica(p, QPointF(dat.right() + 0.2 * enota, sredina.y() - 0.25 * enota),
            QPointF(desna.left() - 0.15 * enota, sredina.y() - 0.25 * enota), barva);

    QFont f = font();
    // The captions never drop below 7 pt.
    f.setPointSizeF(std::max<qreal>(7, enota / 5));
    p.setFont(f);
    // The captions follow the palette's text colour, not a fixed colour.
    p.setPen(palette().color(QPalette::WindowText));
    // The caption box reaches one unit beyond the drum on each side, so a longer word stays
    // centred under it.
    p.drawText(QRectF(leva.left() - enota, leva.bottom() + 0.15 * enota, leva.width() + 2 * enota, 0.5 * enota),
               Qt::AlignCenter, QStringLiteral("Priprava"));
    p.drawText(QRectF(desna.left() - enota, desna.bottom() + 0.15 * enota, desna.width() + 2 * enota, 0.5 * enota),
               Qt::AlignCenter, QStringLiteral("Osveževanje"));
}

}  // namespace zvt::desktop
