#pragma once
// A label of fixed size whose caption always shows whole: centred, wrapped between words and, where
// one word is wider than the label, inside the word; drawn in the label's font or, where the caption
// would not fit into the label's height, in the largest smaller pixel size that fits.

#include <QLabel>

class QTextLayout;

namespace pelzot {

class FittedLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittedLabel(const QString &caption, QWidget *parent = nullptr);

    // The font the caption is drawn in at the label's present size.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the caption out in the font across the label's width; its height is returned.
    qreal layOut(QTextLayout &layout, const QFont &font) const;
};

} // namespace pelzot
