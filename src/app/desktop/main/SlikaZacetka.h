// The picture of the empty start page: two installations and the transfer file that travels
// between them, drawn by the program so that nothing beside it has to ship.
#pragma once

#include <QWidget>

namespace zvt::desktop {

class SlikaZacetka : public QWidget {
    Q_OBJECT
public:
    explicit SlikaZacetka(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {420, 220}; }

protected:
    void paintEvent(QPaintEvent *e) override;
};

}  // namespace zvt::desktop
