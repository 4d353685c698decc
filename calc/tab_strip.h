#pragma once
// The tab strip under the calculator's pages: tabs on a coloured band. The band has a colour of
// its own so that the tabs keep the look of buttons and the chosen tab stays easy to tell apart.

#include <QColor>
#include <QTabBar>

namespace pelzot {

class TabStrip : public QTabBar {
    Q_OBJECT
public:
    TabStrip(QWidget *parent, const QColor &background);

    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor background_;
};

} // namespace pelzot
